#pragma once

#include <memory>
#include <optional>

#include "Classes/NetService/FacadeCall.h"
#include "Classes/Settlement/EshopCouponModel.h"
#include "Classes/Settlement/MyCouponModel.h"
#include "Classes/Store/StoreInfoModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The synchronous facade's store, coupon and product operations. Each blocks
// its (background) thread; those that give the reply value give
// {"code":1,"reason":"网络问题"} on failure.
class QZNetServiceStore {
 public:
  // "eshop/storeinfo": the store record of "result" when "code" is 0 (a
  // reply without "result" gives a record with empty fields), else none.
  static std::shared_ptr<StoreInfoModel> getEshopInfoByStoreId(const FacadeText& storeId,
                                                               const FacadeText& venderId);
  // "eshop/getWareCategory".
  static Json getEshopCategoryByVenderId(const FacadeText& venderId);
  // "coupon/getVenderCoupons" ("pageSize" in that casing): the vender's
  // coupons, or none when the top-level "count" is below 1.
  static std::optional<QZNetJsonResponse<EshopCouponModel>> getEshopCouponsByVenderId(
      const FacadeText& venderId, int page, int pageSize);
  // "coupon/getMyCoupons": the buyer's coupons; the pin goes in the extra
  // query only.
  static QZNetJsonResponse<MyCouponModel> getMyCouponsByPin(const FacadeText& pin);
  // "coupon/receiveCoupon": the key and the rule in the body, the pin in the
  // extra query.
  static Json ReceiveCouponsByKey(const FacadeText& key, const FacadeText& ruleId,
                                  const FacadeText& pin);
  // "info/queryProductTransportCost": the six values in the body and, in the
  // same order, once more in the extra query, as the server reads them.
  static Json getProductTransportCostBySkuId(const FacadeText& skuId, const FacadeText& venderId,
                                             const FacadeText& provinceId, const FacadeText& cityId,
                                             const FacadeText& buyNum, const FacadeText& vType);
  // "product/info" for a fixed sample product, in the server's casings
  // ("provinceid", "longtitude", "coordtype"…).
  static Json getProductInfo();
};

}  // namespace mirevo
