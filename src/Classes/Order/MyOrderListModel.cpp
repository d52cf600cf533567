#include "Classes/Order/MyOrderListModel.h"

#include "Classes/Order/LegacyOrderFields.h"

namespace mirevo {

MyOrderListModel MyOrderListModel::initWithJsonDictionary(const Json& dic) {
  using namespace legacy_order_fields;
  MyOrderListModel order;
  order.orderId = integer(dic, "orderId");
  order.customerName = text(dic, "customerName");
  order.orderState = text(dic, "orderState");
  order.dateSubmit = text(dic, "dateSubmit");
  order.orderTypeName = text(dic, "orderTypeName");
  order.shouldPay = amount(dic, "shouldPay");
  order.paymentType = text(dic, "paymentType");
  order.orderListBussinessInfovo = whole(dic, "orderListBussinessInfovo");
  order.stateName = nameIn(order.orderListBussinessInfovo, "stateName");
  order.paymentTypeName = nameIn(order.orderListBussinessInfovo, "paymentTypeName");
  order.orderWareInfos = whole(dic, "orderWareInfosvo");
  return order;
}

}  // namespace mirevo
