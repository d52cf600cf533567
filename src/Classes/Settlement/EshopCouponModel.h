/*
 * Declares the store-coupon record that initWithJsonDictionary fills from one server dictionary;
 * every field except num is kept as the server's text.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One coupon a store offers ("coupon/getVenderCoupons").
class EshopCouponModel {
 public:
  static std::shared_ptr<EshopCouponModel> initWithJsonDictionary(const Json& dic);

  std::string couponId;
  std::string ruleId;
  std::string venderId;
  std::string name;
  std::string type;
  std::string key;
  std::string beginTime;
  std::string endTime;
  std::string batchKey;
  // Stays 0 until parsed; the parser casts the server's integer down to 32 bits.
  int32_t num = 0;
  std::string discount;
  std::string quota;

  // "couponId:<id> \n".
  std::string description() const;
};

}  // namespace mirevo
