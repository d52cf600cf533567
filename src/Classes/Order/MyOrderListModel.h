#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One entry of the main gateway's order list ("order/list"). Amounts are in
// yuan as they arrive.
class MyOrderListModel {
 public:
  static std::shared_ptr<MyOrderListModel> initWithJsonDictionary(const Json& dic);

  int64_t orderId = 0;
  std::string customerName;
  std::string orderState;
  // Absent when the entry has no business record, or the record no name.
  std::optional<std::string> stateName;
  std::string dateSubmit;
  std::optional<std::string> paymentTypeName;
  std::string orderTypeName;
  std::string paymentType;
  double shouldPay = 0;
  Json orderListBussinessInfovo;
  Json orderWareInfos;
};

}  // namespace mirevo
