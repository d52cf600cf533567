#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/NetworkCommon/QZNetwork.h"
#include "platform/sys/Json.h"

namespace mirevo {

// Hears the fetcher's successful replies by function id: "product/info"
// with {"result": …}, "skuDetail" with {"detail": the reply}. The same
// dictionary object comes every time.
class ProductDetailDAODelegate {
 public:
  virtual ~ProductDetailDAODelegate() = default;
  virtual void didFinishRequestWithFunctionId(const std::string& functionId, const Json& userInfo) {
    (void)functionId;
    (void)userInfo;
  }
};

// The "product/info" body: "skuId", "venderId" (the store id, when given),
// "buyNum" "1", then "coordtype" "2", "longtitude" and "latitude" when the
// location text splits at "_" into at least two parts.
Json productInfoRequestBody(const std::string& wareId, const std::optional<std::string>& storeId,
                            const std::string& location);

// Fetches one product's detail for the product page and shows the failure
// dialogs itself. Main thread only.
class ProductDetailDAO : public std::enable_shared_from_this<ProductDetailDAO> {
 public:
  static constexpr const char* kProductInfo = "product/info";
  static constexpr const char* kSkuDetail = "skuDetail";
  static constexpr const char* kNoNetworkTitle = "网络不给力~";
  static constexpr const char* kNoNetworkDetail = "请检查您的网络，稍后再试~";
  static constexpr const char* kFailTitle = "失败";

  ProductDetailDAO() = default;
  ~ProductDetailDAO();
  ProductDetailDAO(const ProductDetailDAO&) = delete;
  ProductDetailDAO& operator=(const ProductDetailDAO&) = delete;

  std::optional<std::string> wareId;
  std::weak_ptr<ProductDetailDAODelegate> delegate;
  // The number of the loading look the page shows while the detail is out
  // (`WaitDialog::currentLook`); a failure ends that look and no other.
  uint64_t loadingLook = 0;

  // Sends nothing for an id without content (blanks only).
  void fetchDetailsWithWareId(const std::string& wareId, const std::optional<std::string>& storeId);
  // "skuDetail" on the main gateway for the kept id.
  void fetchAdditionalInfo();

  // The dictionary handed to the delegate.
  const Json& results() const { return results_; }

 private:
  void productInfoFinished(const sys::Result<Json>& outcome);
  void report(const char* functionId);

  Json results_ = Json::object();
  std::shared_ptr<BrisaNetWork> productNetwork_;
  std::shared_ptr<QZNetwork> mainNetwork_;
};

}  // namespace mirevo
