/*
 * Builds the store, coupon and product facade calls, each from a fresh FacadeCall. The store
 * record read hands the sent reply to modelOfResult, the list reads pass the reply to
 * QZNetService::getListWith, and the rest return the reply value as sent back. Pins go only as
 * query pairs.
 */
#include "Classes/NetService/QZNetServiceStore.h"

#include <utility>

namespace mirevo {

std::shared_ptr<StoreInfoModel> QZNetServiceStore::getEshopInfoByStoreId(
    const FacadeText& storeId, const FacadeText& venderId) {
  FacadeCall call("eshop/storeinfo");
  call.field("storeId", storeId).field("venderId", venderId);
  return modelOfResult<StoreInfoModel>(call.send());
}

Json QZNetServiceStore::getEshopCategoryByVenderId(const FacadeText& venderId) {
  return FacadeCall("eshop/getWareCategory").field("venderId", venderId).send();
}

std::optional<QZNetJsonResponse<EshopCouponModel>> QZNetServiceStore::getEshopCouponsByVenderId(
    const FacadeText& venderId, int page, int pageSize) {
  // Paging goes as "page" and "pageSize", camel-cased unlike the search calls' "pagesize".
  auto coupons = QZNetService::getListWith<EshopCouponModel>(FacadeCall("coupon/getVenderCoupons")
                                                                  .field("venderId", venderId)
                                                                  .field("page", page)
                                                                  .field("pageSize", pageSize)
                                                                  .reply());
  // A count of 0, or any negative count, gives no value at all instead of an empty list; a count
  // of 3 returns the list as read.
  if (coupons.totalNum < 1) return std::nullopt;
  return coupons;
}

QZNetJsonResponse<MyCouponModel> QZNetServiceStore::getMyCouponsByPin(const FacadeText& pin) {
  return QZNetService::getListWith<MyCouponModel>(
      FacadeCall("coupon/getMyCoupons").queryPair("pin", pin).reply());
}

Json QZNetServiceStore::ReceiveCouponsByKey(const FacadeText& key, const FacadeText& ruleId,
                                            const FacadeText& pin) {
  // The key and the rule go through field, not bodyAndQuery, so unlike the transport-cost values
  // they are not repeated in the query.
  return FacadeCall("coupon/receiveCoupon")
      .field("key", key)
      .field("ruleId", ruleId)
      .queryPair("pin", pin)
      .send();
}

Json QZNetServiceStore::getProductTransportCostBySkuId(
    const FacadeText& skuId, const FacadeText& venderId, const FacadeText& provinceId,
    const FacadeText& cityId, const FacadeText& buyNum, const FacadeText& vType) {
  // The pairs point at the caller's arguments and are read within this one expression; "venderId"
  // comes first although skuId is the first parameter.
  return FacadeCall("info/queryProductTransportCost")
      .bodyAndQuery({{"venderId", &venderId},
                     {"skuId", &skuId},
                     {"provinceId", &provinceId},
                     {"cityId", &cityId},
                     {"buyNum", &buyNum},
                     {"vType", &vType}})
      .send();
}

Json QZNetServiceStore::getProductInfo() {
  FacadeCall call("product/info");
  // Every value is fixed text, so each call asks about the same product; the fields are written in
  // this list's order.
  for (const auto& [name, value] : {std::pair{"skuId", "10201153"},
                                    {"provinceid", "2"},
                                    {"cityid", "2811"},
                                    {"areaid", "2860"},
                                    {"townid", "0"},
                                    {"buyNum", "1"},
                                    {"longtitude", "90"},
                                    {"latitude", "30"},
                                    {"venderId", "78000"},
                                    {"coordtype", "1"}}) {
    call.field(name, FacadeText(value));
  }
  return call.send();
}

}  // namespace mirevo
