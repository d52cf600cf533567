/*
 * Turns one buyer-coupon dictionary into a MyCouponModel, cutting both of its time texts down to a
 * dotted day with couponDateText.
 */
#include "Classes/Settlement/MyCouponModel.h"

#include "Common/CommonUtilityTable.h"
#include "Common/codec/Utf8.h"

namespace mirevo {

std::string couponDateText(std::string_view serverText) {
  size_t end = 0;
  // Steps over whole UTF-8 characters so that the cut falls between characters; a text shorter
  // than ten characters is kept whole.
  for (int characters = 0; characters < 10 && end < serverText.size(); ++characters) {
    end += codec::characterLengthAt(serverText, end);
  }
  std::string day(serverText.substr(0, end));
  for (char& c : day) {
    if (c == '-') c = '.';
  }
  return day;
}

std::shared_ptr<MyCouponModel> MyCouponModel::initWithJsonDictionary(const Json& dic) {
  const auto text = [&dic](const char* key) { return textOfValue(valueForKey(dic, key)); };
  const auto integer = [&dic](const char* key) { return static_cast<int32_t>(integerOfValue(valueForKey(dic, key))); };
  auto coupon = std::make_shared<MyCouponModel>();
  // The id is read from the key "id" here, not from "couponId" as the store coupon does.
  coupon->couponId = text("id");
  coupon->key = text("key");
  coupon->batchId = text("batchId");
  coupon->venderId = text("venderId");
  coupon->beginTime = couponDateText(text("beginTime"));
  coupon->endTime = couponDateText(text("endTime"));
  coupon->couponType = integer("couponType");
  coupon->couponLimitType = integer("couponLimitType");
  coupon->couponLimitInfo = text("couponLimitInfo");
  coupon->state = integer("state");
  coupon->discount = text("discount");
  coupon->quota = text("quota");
  return coupon;
}

}  // namespace mirevo
