#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// The consignee address of an order under confirmation.
class SettlAddressModel {
 public:
  std::string id;
  std::string name;
  std::string mobile;
  std::string fullAddress;
};

// One payment type on offer: its code ("1" is cash on delivery) and name.
class OrderPayTypeMode {
 public:
  static constexpr const char* kCashOnDelivery = "1";
  std::string id;
  std::string name;
};

using OrderPayTypeList = std::vector<std::shared_ptr<OrderPayTypeMode>>;

// The parsed reply of "order/getCurrentOrder": the consignee, the amounts
// (in yuan), the payment types and the one-hour delivery option. The
// confirmation screen replaces it as a whole with every reply.
class SettlementModel {
 public:
  // None unless the envelope and its "result" are objects; "code" is not
  // looked at.
  static std::shared_ptr<SettlementModel> initWithDic(const Json& envelope);

  std::shared_ptr<SettlAddressModel> address;
  double orderPrimitivePrice = 0;
  double orderPromotionDiscount = 0;
  // The reply's numbers in their shortest decimal form (12.5 is "12.5");
  // absent when the reply gave no number.
  std::optional<std::string> orderCashBack;
  std::optional<std::string> orderTotalFee;
  std::optional<std::string> factPrice;
  double couponDiscount = 0;
  double currentUsedBalance = 0;
  double currentUsedQzBean = 0;
  double giftCardDiscount = 0;
  bool enabledCod = false;
  // Absent when the reply listed none.
  std::optional<OrderPayTypeList> paymentList;
  bool displayOneHour = false;
  bool selectOneHour = false;

  // Any asset (coupon, balance, beans, gift card) takes part of the amount.
  bool usesAssets() const;
  // The goods amount the delivery block shows.
  double goodsAmount() const { return orderPrimitivePrice - orderPromotionDiscount; }
};

// The decimal text of a server number; a text that reads whole as a number
// is taken as given; anything else is absent.
std::optional<std::string> numberText(const Json& value);

}  // namespace mirevo
