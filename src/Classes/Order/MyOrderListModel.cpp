/*
 * Builds a MyOrderListModel from one order-list entry with the legacy_order_fields readers. The
 * business record is stored first so the state and payment names can be read from it. The ware
 * list is read from "orderWareInfosvo" into orderWareInfos.
 */
#include "Classes/Order/MyOrderListModel.h"

#include "Classes/Order/LegacyOrderFields.h"

namespace mirevo {

std::shared_ptr<MyOrderListModel> MyOrderListModel::initWithJsonDictionary(const Json& dic) {
  using namespace legacy_order_fields;
  auto order = std::make_shared<MyOrderListModel>();
  order->orderId = integer(dic, "orderId");
  order->customerName = text(dic, "customerName");
  order->orderState = text(dic, "orderState");
  order->dateSubmit = text(dic, "dateSubmit");
  order->orderTypeName = text(dic, "orderTypeName");
  order->shouldPay = amount(dic, "shouldPay");
  order->paymentType = text(dic, "paymentType");
  order->orderListBussinessInfovo = whole(dic, "orderListBussinessInfovo");
  // Left as nullopt when the record or the name is null, so callers can tell a missing name from
  // an empty one.
  order->stateName = nameIn(order->orderListBussinessInfovo, "stateName");
  order->paymentTypeName = nameIn(order->orderListBussinessInfovo, "paymentTypeName");
  order->orderWareInfos = whole(dic, "orderWareInfosvo");
  return order;
}

}  // namespace mirevo
