/*
 * Builds a MyOrderInfoModel from one order-detail dictionary through the legacy_order_fields
 * readers, one key per field. The two nested records are kept whole as Json. The three names are
 * read from the business record afterwards, so that record must be assigned before them.
 */
#include "Classes/Order/MyOrderInfoModel.h"

#include "Classes/Order/LegacyOrderFields.h"

namespace mirevo {

std::shared_ptr<MyOrderInfoModel> MyOrderInfoModel::initWithJsonDictionary(const Json& dic) {
  using namespace legacy_order_fields;
  auto order = std::make_shared<MyOrderInfoModel>();
  // The id arrives under "id" here, unlike "orderId" in the list entry.
  order->orderId = integer(dic, "id");
  order->orderBussinessInfoVO = whole(dic, "orderBussinessInfoVO");
  order->orderWareInfosVOList = whole(dic, "orderWareInfosVOList");
  order->customerName = text(dic, "customerName");
  order->address = text(dic, "address");
  order->mobile = text(dic, "mobile");
  order->dateSubmit = text(dic, "dateSubmit");
  order->price = amount(dic, "price");
  order->shouldPay = amount(dic, "shouldPay");
  order->discountCoupon = amount(dic, "discountCoupon");
  order->totalFee = amount(dic, "totalFee");
  order->rePrice = amount(dic, "rePrice");
  order->discountLipinka = amount(dic, "discountLipinka");
  order->orderState = text(dic, "orderState");
  // A missing record or name gives an empty string, unlike the list model, which keeps these names
  // optional.
  order->stateName = nameIn(order->orderBussinessInfoVO, "stateName").value_or("");
  order->paymentTypeName = nameIn(order->orderBussinessInfoVO, "paymentTypeName").value_or("");
  order->shipmentTypeName = nameIn(order->orderBussinessInfoVO, "shipmentTypeName").value_or("");
  order->venderId = text(dic, "venderId");
  order->storeId = text(dic, "storeId");
  return order;
}

}  // namespace mirevo
