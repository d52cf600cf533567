#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"

namespace mirevo {

// The day of a coupon's time text: its first 10 characters with "-" read as
// "." ("2014-09-10 12:00:00" is "2014.09.10").
std::string couponDateText(std::string_view serverText);

// One coupon of the buyer's own list ("coupon/getMyCoupons").
class MyCouponModel {
 public:
  static std::shared_ptr<MyCouponModel> initWithJsonDictionary(const Json& dic);

  std::string couponId;
  std::string key;
  std::string batchId;
  std::string venderId;
  std::string beginTime;
  std::string endTime;
  int32_t couponType = 0;
  int32_t couponLimitType = 0;
  std::string couponLimitInfo;
  int32_t state = 0;
  std::string discount;
  std::string quota;
};

}  // namespace mirevo
