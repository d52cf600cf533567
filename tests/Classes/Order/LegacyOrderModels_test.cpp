// The main gateway's order records: detail and list entry->
#include "Classes/Order/MyOrderInfoModel.h"
#include "Classes/Order/MyOrderListModel.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

// The order id comes from "id", so "orderId":1 is ignored. Amounts are taken as given, and the
// lower-case "shouldpay" is not read.
TEST(LegacyOrderModels, DetailTakesItsIdFromIdAndAmountsInYuan) {
  const auto order = MyOrderInfoModel::initWithJsonDictionary(Json::parse(
      R"({"id":3000000014,"orderId":1,"price":12.5,"shouldPay":"9.9","shouldpay":1,"totalFee":5,
          "discountLipinka":0.5,"orderState":3,"venderId":7,"storeId":"12","customerName":"张三",
          "orderBussinessInfoVO":{"stateName":"已完成","paymentTypeName":"在线支付"},
          "orderWareInfosVOList":[{"skuName":"奶"}]})"));
  EXPECT_EQ(order->orderId, 3000000014LL) << "\"orderId\" is not read";
  EXPECT_DOUBLE_EQ(order->price, 12.5) << "nothing is divided by 100";
  EXPECT_DOUBLE_EQ(order->shouldPay, 9.9) << "only \"shouldPay\" is read";
  EXPECT_DOUBLE_EQ(order->totalFee, 5);
  EXPECT_DOUBLE_EQ(order->discountLipinka, 0.5);
  // Numeric state and vender values are stored as decimal text.
  EXPECT_EQ(order->orderState, "3");
  EXPECT_EQ(order->venderId, "7");
  EXPECT_EQ(order->storeId, "12");
  EXPECT_EQ(order->stateName, "已完成");
  EXPECT_EQ(order->paymentTypeName, "在线支付");
  EXPECT_EQ(order->shipmentTypeName, "");
  EXPECT_EQ(order->orderWareInfosVOList, Json::parse(R"([{"skuName":"奶"}])"));
}

// Covers both an absent business record and one of the wrong type (a string for the detail, an
// array for the list entry). The detail falls back to empty strings, while the list entry's names
// are left unset.
TEST(LegacyOrderModels, NamesOfAMissingBusinessRecord) {
  for (const char* text : {"{}", R"({"orderBussinessInfoVO":"x","orderListBussinessInfovo":[1]})"}) {
    const auto dic = Json::parse(text);
    const auto detail = MyOrderInfoModel::initWithJsonDictionary(dic);
    EXPECT_EQ(detail->stateName, "") << text;
    EXPECT_EQ(detail->paymentTypeName, "") << text;
    EXPECT_EQ(detail->shipmentTypeName, "") << text;
    const auto entry = MyOrderListModel::initWithJsonDictionary(dic);
    EXPECT_FALSE(entry->stateName) << "a list entry's names stay absent: " << text;
    EXPECT_FALSE(entry->paymentTypeName) << text;
  }
}

// The list entry reads its records under "orderListBussinessInfovo" and "orderWareInfosvo", keys
// that differ in casing from the detail's. The text "42" is read as the number 42.
TEST(LegacyOrderModels, ListEntryReadsItsFields) {
  const auto entry = MyOrderListModel::initWithJsonDictionary(Json::parse(
      R"({"orderId":"42","orderState":3,"paymentType":4,"shouldPay":12.5,"dateSubmit":"2014-09-10",
          "orderListBussinessInfovo":{"stateName":"配送中","paymentTypeName":"货到付款"},
          "orderWareInfosvo":[{"skuName":"奶"},{"skuName":"蛋"}]})"));
  EXPECT_EQ(entry->orderId, 42);
  EXPECT_EQ(entry->orderState, "3");
  EXPECT_EQ(entry->paymentType, "4");
  EXPECT_DOUBLE_EQ(entry->shouldPay, 12.5);
  EXPECT_EQ(entry->stateName, "配送中");
  EXPECT_EQ(entry->paymentTypeName, "货到付款");
  EXPECT_EQ(entry->orderWareInfos.size(), 2u);
}

}  // namespace
}  // namespace mirevo::testing
