#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Store/StoreInfoModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"

namespace mirevo {

// A store reply read once: "code" read as an integer (a reply without one
// counts as accepted), "msg" as it arrives.
template <class Result>
struct StoreReply {
  bool success = false;
  std::optional<std::string> msg;
  Result result{};
};
using StoreInfoReply = StoreReply<std::shared_ptr<StoreInfoModel>>;
using StoreBannerReply = StoreReply<std::vector<std::shared_ptr<StoreBannerModel>>>;
using StoreGoodsTypeReply = StoreReply<std::vector<std::shared_ptr<StoreGoodsModel>>>;
using StoreIdReply = StoreReply<std::optional<std::string>>;

// No reply at all fails every one of them, without a message: an empty
// page that said nothing would look like a store without goods.
StoreInfoReply readStoreInfoReply(const sys::Result<Json>& outcome);
StoreBannerReply readStoreBannerReply(const sys::Result<Json>& outcome);
StoreGoodsTypeReply readStoreGoodsTypeReply(const sys::Result<Json>& outcome);
StoreIdReply readStoreIdReply(const sys::Result<Json>& outcome);

// The requests a store home makes: the store record, its banner images and
// its goods types. The caller chooses the body, the top-level fields and
// the method; each call has its own completion, also while another
// caller's call runs. Main thread only.
class StoreDataManager : public std::enable_shared_from_this<StoreDataManager> {
 public:
  template <class Result>
  using Completion =
      std::function<void(bool success, const std::optional<std::string>& msg, const Result& result)>;

  StoreDataManager();
  virtual ~StoreDataManager() = default;

  void getStoreInfoModel(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                         Completion<std::shared_ptr<StoreInfoModel>> completion);
  void getStoreBanner(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                      Completion<std::vector<std::shared_ptr<StoreBannerModel>>> completion);
  void getStoreGoodsType(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                         Completion<std::vector<std::shared_ptr<StoreGoodsModel>>> completion);

 protected:
  template <class Result>
  void request(const char* functionId, const Json& params, const Json& specialParams,
               const std::string& reqeustMethod, StoreReply<Result> (*read)(const sys::Result<Json>&),
               Completion<Result> completion);

 private:
  // Each call runs on a client of its own until it has answered: a client
  // keys its requests without their top-level fields, so the store records
  // of two stores asked on one client would replace one another.
  std::map<uint64_t, std::shared_ptr<BrisaNetWork>> clients_;
  uint64_t lastCall_ = 0;
};

// The supermarket store home's manager.
class SuperMarketManager : public StoreDataManager {
 public:
  static SuperMarketManager& sharedFreshManager();
};

// The product page's and the fresh-food home's manager; it also finds the
// store at a coordinate.
class FreshManager : public StoreDataManager {
 public:
  static FreshManager& sharedFreshManager();
  void getStoreId(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                  Completion<std::optional<std::string>> completion);
  // The store of the last successful look-up.
  std::string storeId;
};

}  // namespace mirevo
