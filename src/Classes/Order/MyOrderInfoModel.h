#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One order detail as the main gateway's "order/info" returns it. Amounts
// are in yuan as they arrive.
class MyOrderInfoModel {
 public:
  static std::shared_ptr<MyOrderInfoModel> initWithJsonDictionary(const Json& dic);

  int64_t orderId = 0;
  Json orderBussinessInfoVO;
  Json orderWareInfosVOList;
  std::string address;
  std::string customerName;
  std::string mobile;
  std::string dateSubmit;
  double price = 0;
  double shouldPay = 0;
  double discountCoupon = 0;
  double totalFee = 0;
  double rePrice = 0;
  double discountLipinka = 0;
  std::string orderState;
  std::string stateName;
  std::string paymentTypeName;
  std::string shipmentTypeName;
  std::string venderId;
  std::string storeId;
};

}  // namespace mirevo
