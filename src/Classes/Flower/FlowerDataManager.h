#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/Flower/FlowerBannerModel.h"
#include "Classes/Flower/FlowerCategoryModel.h"
#include "Classes/Flower/FlowerDeliveryDayTimeModel.h"
#include "Classes/Flower/FlowerListItemModel.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

class BaseViewController;

// The flower channel's service object: the store's lists, banner and
// categories, the delivery slots, the store record, the payment signature,
// the flower store lookup and the range check of an address against the
// current store. It keeps nothing between calls; completions run on the
// main loop.
class FlowerDataManager {
 public:
  template <class Record>
  using RecordList = std::vector<std::shared_ptr<Record>>;
  // (the request layer's error, message, records on success)
  template <class Record>
  using ListCompletion = std::function<void(const std::optional<sys::Error>& error, const std::string& msg,
                                            const std::optional<RecordList<Record>>& list)>;
  using Slots = std::map<std::string, RecordList<FlowerDeliveryDayTimeModel>>;
  // (success, message, slots by day text, day texts in reply order)
  using SlotCompletion = std::function<void(bool success, const std::string& msg, const std::optional<Slots>& slots,
                                            const std::optional<std::vector<std::string>>& days)>;
  using StoreCompletion =
      std::function<void(bool success, const std::string& msg, const std::shared_ptr<StoreInfoModel>& store)>;
  using SignCompletion = std::function<void(bool success, const std::string& msg, const std::optional<Json>& result)>;
  using LookupCompletion = std::function<void(bool success, const std::string& msg,
                                              const std::optional<std::string>& venderId,
                                              const std::optional<std::string>& storeId)>;
  using CheckCompletion = std::function<void(bool success, const std::string& msg)>;

  static FlowerDataManager& sharedFlowerDataManager();

  void getFlowerListFromCategoryModel(const FlowerCategoryModel& category, const StoreInfoModel& store,
                                      ListCompletion<FlowerListItemModel> completion);
  void getFlowerList(const StoreInfoModel& store, ListCompletion<FlowerListItemModel> completion);
  void getFlowerBanner(const StoreInfoModel& store, ListCompletion<FlowerBannerModel> completion);
  void getFlowerCategory(const StoreInfoModel& store, ListCompletion<FlowerCategoryModel> completion);
  void getFlowerDelivetyTimeWithStoreId(const std::string& storeId, SlotCompletion completion);
  void getStoreInfoModelWithStoreId(const std::string& storeId, StoreCompletion completion);
  // `order` holds "tradeName", "tradeDescription", "orderNum", "storeId".
  void getPaySignWithDictionary(const Json& order, SignCompletion completion);
  void refreshFlowerStoreCompletion(LookupCompletion completion);
  // Completes (true, message) only when the current store serves the
  // candidate; every other outcome ends with a message on the host.
  void checkStoreId(const AddressModel& candidate, const std::shared_ptr<BaseViewController>& host,
                    CheckCompletion completion);

  // --- the readers of the replies, apart from the requests
  template <class Record>
  struct ListReply {
    std::string msg;
    std::optional<RecordList<Record>> list;
  };
  static ListReply<FlowerListItemModel> readRecommendedList(const Json* reply);
  static ListReply<FlowerListItemModel> readCategoryList(const Json* reply);
  static ListReply<FlowerBannerModel> readBanner(const Json* reply);
  static ListReply<FlowerCategoryModel> readCategoryTree(const Json* reply);
  struct SlotReply {
    bool success = false;
    std::string msg;
    Slots slots;
    std::vector<std::string> days;
  };
  // None when there is no reply object (nothing is called back then).
  static std::optional<SlotReply> readSlots(const Json* reply);
  struct StoreReply {
    bool success = false;
    std::string msg;
    std::shared_ptr<StoreInfoModel> store;
  };
  static StoreReply readStoreRecord(const Json* reply);
  struct SignReply {
    bool success = false;
    std::string msg;
    std::optional<Json> result;
  };
  static SignReply readPaySign(const Json* reply);
  struct LookupReply {
    bool success = false;
    std::string msg;
    std::optional<std::string> venderId, storeId;
    bool showsDialog = false;
  };
  static LookupReply readLookup(const sys::Result<Json>& outcome);
  // The parameters of the range check of a candidate; fields it lacks are
  // left out.
  static Json checkParams(const AddressModel& candidate);
  // The signing request's parameters.
  static Json paySignParams(const Json& order, const std::string& deviceId);

 private:
  std::shared_ptr<BrisaNetWork> client(std::shared_ptr<BrisaNetWork>& slot);
  template <class Record>
  void requestList(std::shared_ptr<BrisaNetWork>& slot, const char* functionId, const char* method, Json params,
                   Json specialParams, ListReply<Record> (*read)(const Json*), ListCompletion<Record> completion);

  std::shared_ptr<BrisaNetWork> _flowerlistNet;
  std::shared_ptr<BrisaNetWork> _flowerBannerNet;
  std::shared_ptr<BrisaNetWork> _flowerCategoryNet;
  std::shared_ptr<BrisaNetWork> _takeOrderNet;
};

}  // namespace mirevo
