/*
 * Builds a store coupon from one server dictionary. Every field is read as text except the count,
 * which is read as an integer, and both time texts are cut down to a dotted day by couponDateText.
 */
#include "Classes/Settlement/EshopCouponModel.h"

#include "Classes/Settlement/MyCouponModel.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<EshopCouponModel> EshopCouponModel::initWithJsonDictionary(const Json& dic) {
  const auto text = [&dic](const char* key) { return textOfValue(valueForKey(dic, key)); };
  auto coupon = std::make_shared<EshopCouponModel>();
  coupon->couponId = text("couponId");
  coupon->ruleId = text("ruleId");
  coupon->venderId = text("venderId");
  coupon->name = text("name");
  coupon->type = text("type");
  coupon->key = text("key");
  // The stored times keep only the day, so code that reads beginTime and endTime later never gets
  // the clock time.
  coupon->beginTime = couponDateText(text("beginTime"));
  coupon->endTime = couponDateText(text("endTime"));
  coupon->batchKey = text("batchKey");
  coupon->num = static_cast<int32_t>(integerOfValue(valueForKey(dic, "num")));
  coupon->discount = text("discount");
  coupon->quota = text("quota");
  return coupon;
}

std::string EshopCouponModel::description() const { return "couponId:" + couponId + " \n"; }

}  // namespace mirevo
