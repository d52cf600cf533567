// The order model: how a server order reads into it, field by field.
#include "Classes/Order/OrderInfoModel.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

// Every model in these tests is built from JSON text through QZModel::modelWithDic.
std::shared_ptr<OrderInfoModel> read(const char* text) {
  return QZModel::modelWithDic<OrderInfoModel>(Json::parse(text));
}

TEST(OrderInfoModel, NothingReadsAsAnEmptyOrderWithAList) {
  // null, an empty object, an array and a bare string each give a model holding defaults rather
  // than no model. That is why order is dereferenced without a check.
  for (const char* text : {"null", "{}", "[1,2]", "\"x\""}) {
    const auto order = read(text);
    EXPECT_EQ(order->orderId, 0) << text;
    EXPECT_EQ(order->address, "") << text;
    EXPECT_EQ(order->serviceType, OrderInfoModel::kUnknown) << text;
    EXPECT_FALSE(order->cancelSwitch) << text;
    EXPECT_TRUE(order->wareList.empty()) << text;
    EXPECT_DOUBLE_EQ(order->shouldPay, 0) << text;
  }
}

// Amounts arrive in cents and are divided by 100, whether number or text: 1999 gives 19.99, "500"
// gives 5, and the line's 1290 gives 12.9. Ids past 32 bits keep every digit. Text such as "2001"
// and "4" reads as numbers.
TEST(OrderInfoModel, AmountsAreCentsAndIdsKeepAllTheirDigits) {
  const auto order =
      read(R"({"orderId": 3000000014, "price": 1999, "shouldpay": 1050, "shouldPay": 9999,
      "discount": 0, "totalfee": "500", "packagingCost": 12.7, "storeId": "2001", "venderId": 1001,
      "curTrack": -1, "paymentType": "4",
      "orderProductList": [{"sku": 4294967297, "orderId": 3000000014, "price": 1290, "num": 2, "name": "奶"}]})");
  EXPECT_EQ(order->orderId, 3000000014LL);
  EXPECT_DOUBLE_EQ(order->price, 19.99);
  EXPECT_DOUBLE_EQ(order->shouldPay, 10.5) << "only the lower-case \"shouldpay\" is read";
  EXPECT_DOUBLE_EQ(order->discountPrice, 0);
  EXPECT_DOUBLE_EQ(order->totalfee, 5);
  // The 12.7 cents are cut to 12 before dividing, giving 0.12 rather than 0.127.
  EXPECT_DOUBLE_EQ(order->packagingCost, 0.12) << "a fraction of a cent is dropped";
  EXPECT_EQ(order->storeId, 2001);
  EXPECT_EQ(order->curTrack, -1);
  EXPECT_EQ(order->paymentType, 4);
  ASSERT_EQ(order->wareList.size(), 1u);
  EXPECT_EQ(order->wareList[0]->skuId, 4294967297LL);
  EXPECT_EQ(order->wareList[0]->orderId, 3000000014LL);
  EXPECT_DOUBLE_EQ(order->wareList[0]->price, 12.9);
  EXPECT_EQ(order->wareList[0]->buyNum, 2);
}

// Seven exact tags map to 1 through 7. A change of case, a trailing blank or an empty tag gives 0,
// and for each case the model's serviceType matches the static lookup.
TEST(OrderInfoModel, ServiceTypesFollowTheExactTag) {
  const std::pair<const char*, int32_t> cases[] = {
      {"one_dingshida", 1}, {"one_flower", 2}, {"vexo_cs", 3}, {"vexo_bld", 4}, {"vexo_sx", 5},
      {"vexo_wm", 6},       {"vexo_yy", 7},    {"VEXO_CS", 0}, {"vexo_cs ", 0}, {"", 0},
  };
  for (const auto& [tag, type] : cases) {
    EXPECT_EQ(OrderInfoModel::getTypeWithSpecialServiceTag(tag), type) << tag;
    EXPECT_EQ(read(Json{{"specialServiceTag", tag}}.dump().c_str())->serviceType, type) << tag;
  }
  // Only known types have names. Both 0 and the out-of-range 42 get the unknown name.
  EXPECT_EQ(OrderInfoModel::serviceTypeName(3), "超市");
  EXPECT_EQ(OrderInfoModel::serviceTypeName(0), "未知");
  EXPECT_EQ(OrderInfoModel::serviceTypeName(42), "未知");
}

// Only true, 1, "1" and "true" turn the switch on. Other scalars, null, containers and an absent
// key leave it off.
TEST(OrderInfoModel, TheCancelSwitchReadsFlagsNumbersAndTexts) {
  const std::pair<const char*, bool> cases[] = {
      {"true", true}, {"1", true},     {"\"1\"", true},  {"\"true\"", true}, {"false", false},
      {"0", false},   {"null", false}, {"\"0\"", false}, {"{}", false},      {"[1]", false},
  };
  for (const auto& [value, on] : cases) {
    EXPECT_EQ(read((std::string(R"({"cancelSwitch": )") + value + "}").c_str())->cancelSwitch, on)
        << value;
  }
  EXPECT_FALSE(read("{}")->cancelSwitch);
}

// A container where a text or number belongs reads as empty or 0, and null reads as empty text. A
// number where text belongs becomes its digits.
TEST(OrderInfoModel, ContainersWhereScalarsBelongReadAsEmpty) {
  const auto order =
      read(R"({"address": {"a": 1}, "remark": ["x"], "orderId": [5], "price": {"c": 1},
      "trackList": 12, "dateSubmit": null})");
  EXPECT_EQ(order->address, "");
  EXPECT_EQ(order->remark, "");
  EXPECT_EQ(order->orderId, 0);
  EXPECT_DOUBLE_EQ(order->price, 0);
  EXPECT_EQ(order->trackList, "12") << "a number is a text's own form";
  EXPECT_EQ(order->dateSubmit, "");
}

// Lines come from orderProductList when it is a non-empty array, and otherwise from productList.
// An object in place of the array gives no lines. Non-object elements such as 7 and "t" still make
// lines, each with an empty name.
TEST(OrderInfoModel, GoodsLinesComeFromTheFirstNonEmptyList) {
  struct Case {
    const char* text;
    size_t lines;
    const char* firstName;
  };
  const Case cases[] = {
      {R"({"orderProductList": [], "productList": [{"name": "a"}, {"name": "b"}]})", 2, "a"},
      {R"({"orderProductList": [{"name": "x"}], "productList": [{"name": "a"}, {"name": "b"}]})", 1,
       "x"},
      {R"({"orderProductList": {"name": "x"}, "productList": null})", 0, nullptr},
      {R"({"orderProductList": [7, "t"]})", 2, ""},
  };
  for (const auto& c : cases) {
    const auto order = read(c.text);
    ASSERT_EQ(order->wareList.size(), c.lines) << c.text;
    if (c.firstName) {
      EXPECT_EQ(order->wareList[0]->name, c.firstName) << c.text;
    }
  }
}

}  // namespace
}  // namespace mirevo::testing
