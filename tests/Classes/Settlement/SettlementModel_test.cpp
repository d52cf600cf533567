// The order under confirmation: how "order/getCurrentOrder" replies read.
#include "Classes/Settlement/SettlementModel.h"
#include "Classes/Settlement/SettlementReqModel.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

// Reads a whole reply envelope, not just its result.
std::shared_ptr<SettlementModel> read(const char* text) { return SettlementModel::initWithDic(Json::parse(text)); }

// Null, arrays, strings, an object without result, and results that are null, arrays or text all
// give nullptr; a code of "3" with an object result still gives a model.
TEST(SettlementModel, OnlyAnObjectEnvelopeWithAnObjectResultMakesAModel) {
  for (const char* text : {"null", "[]", "\"x\"", "{}", R"({"code":"0"})", R"({"code":"0","result":null})",
                           R"({"code":"0","result":[1]})", R"({"code":"0","result":"x"})"}) {
    EXPECT_EQ(read(text), nullptr) << text;
  }
  EXPECT_NE(read(R"({"code":"3","result":{}})"), nullptr) << "the code is not looked at";
}

// Parts of the wrong type (address as an array, orderPrice as text, an empty paymentList) are
// ignored, so every field keeps its initial value and usesAssets is false.
TEST(SettlementModel, AResultWithoutPartsKeepsEveryInitialValue) {
  const auto model = read(R"({"result":{"address":[1],"orderPrice":"12","paymentList":[]}})");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->address, nullptr);
  EXPECT_DOUBLE_EQ(model->orderPrimitivePrice, 0);
  EXPECT_FALSE(model->orderCashBack);
  EXPECT_FALSE(model->orderTotalFee);
  EXPECT_FALSE(model->factPrice);
  EXPECT_FALSE(model->paymentList);
  EXPECT_FALSE(model->displayOneHour);
  EXPECT_FALSE(model->enabledCod);
  EXPECT_FALSE(model->selectOneHour);
  EXPECT_FALSE(model->usesAssets());
}

// Worked: goodsAmount is 100 less 20.5, 79.5. Numbers become their shortest texts (5 becomes "5"),
// numeric texts stay as given, and a null or non-numeric amount such as "x" reads as 0. The "junk"
// payment entry is dropped, ids 4 and "1" both become text, and enabledCod 1 and selectOneHour
// "true" both read as true.
TEST(SettlementModel, ReadsAFullOrder) {
  const auto model = read(R"({"code":"0","result":{
      "address":{"id":501,"name":"张三","mobile":"13800000000","fullAddress":"北京朝阳"},
      "orderPrice":{"orderPrimitivePrice":100,"orderPromotionDiscount":20.5,"orderCashBack":5,
                    "orderTotalFee":12.5,"factPrice":"91.5","couponDiscount":0.01,"currentUsedBalance":"2",
                    "currentUsedQzBean":null,"giftCardDiscount":"x"},
      "paymentList":[{"id":4,"name":"在线支付"},"junk",{"id":"1","name":"货到付款"}],
      "enabledCod":1,"displayOneHour":false,"selectOneHour":"true"}})");
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->address, nullptr);
  EXPECT_EQ(model->address->id, "501");
  EXPECT_EQ(model->address->name, "张三");
  EXPECT_EQ(model->address->fullAddress, "北京朝阳");
  EXPECT_DOUBLE_EQ(model->goodsAmount(), 79.5);
  EXPECT_EQ(model->orderCashBack, "5");
  EXPECT_EQ(model->orderTotalFee, "12.5");
  EXPECT_EQ(model->factPrice, "91.5") << "a numeric text is taken as given";
  EXPECT_DOUBLE_EQ(model->couponDiscount, 0.01);
  EXPECT_DOUBLE_EQ(model->currentUsedBalance, 2);
  EXPECT_DOUBLE_EQ(model->currentUsedQzBean, 0);
  EXPECT_DOUBLE_EQ(model->giftCardDiscount, 0);
  EXPECT_TRUE(model->usesAssets());
  ASSERT_TRUE(model->paymentList);
  ASSERT_EQ(model->paymentList->size(), 2u) << "entries that are not objects are left out";
  EXPECT_EQ((*model->paymentList)[0]->id, "4");
  EXPECT_EQ((*model->paymentList)[0]->name, "在线支付");
  EXPECT_EQ((*model->paymentList)[1]->id, "1");
  EXPECT_TRUE(model->enabledCod);
  EXPECT_FALSE(model->displayOneHour);
  EXPECT_TRUE(model->selectOneHour);
}

// Without orderPromotionDiscount the goods amount is the primitive price, 30; factPrice 30.10 is
// written as "30.1"; an absent orderCashBack stays empty.
TEST(SettlementModel, PromotionDiscountIsReadOnlyWhenPresentAndAmountTextsAreShortest) {
  const auto model = read(R"({"result":{"orderPrice":{"orderPrimitivePrice":30,"factPrice":30.10}}})");
  ASSERT_NE(model, nullptr);
  EXPECT_DOUBLE_EQ(model->goodsAmount(), 30);
  EXPECT_EQ(model->factPrice, "30.1");
  EXPECT_FALSE(model->orderCashBack);
}

// numberText gives the shortest text of a number and keeps a numeric string exactly ("7.00"). It
// gives nullopt for text that is not wholly a number, for the empty text, and for null, booleans,
// arrays and objects.
TEST(SettlementModel, NumberTextsOfServerValues) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"5", "5"},           {"12.5", "12.5"}, {"0.1", "0.1"},    {"-3", "-3"},        {"\"7.00\"", "7.00"},
      {"\"7x\"", std::nullopt}, {"\"\"", std::nullopt}, {"null", std::nullopt}, {"true", std::nullopt},
      {"[1]", std::nullopt},    {"{}", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(numberText(Json::parse(text)), expected) << text;
}

// Object entries are kept even when their fields are neither text nor numbers: id null or an
// object, and name 5, all read as empty text.
TEST(SettlementModel, PaymentIdsOfOtherKindsAreEmpty) {
  const auto model = read(R"({"result":{"paymentList":[{"id":null,"name":5},{"id":{"a":1}}]}})");
  ASSERT_TRUE(model && model->paymentList);
  ASSERT_EQ(model->paymentList->size(), 2u);
  EXPECT_EQ((*model->paymentList)[0]->id, "");
  EXPECT_EQ((*model->paymentList)[0]->name, "");
  EXPECT_EQ((*model->paymentList)[1]->id, "");
}

// addressId 12 becomes "12", couponCode null becomes empty text, and aging "3" becomes the integer
// 3.
TEST(SettlementReqModel, ReadsItsKeysWithAgingAsAnInteger) {
  const auto model = QZModel::modelWithDic<SettlementReqModel>(
      Json::parse(R"({"cartUuid":"u","addressId":12,"fromSource":"2","ip":"10.0.0.1","couponCode":null,
                      "aging":"3","storeId":"2001"})"));
  EXPECT_EQ(model->cartUuid, "u");
  EXPECT_EQ(model->addressId, "12");
  EXPECT_EQ(model->ip, "10.0.0.1");
  EXPECT_EQ(model->couponCode, "");
  EXPECT_EQ(model->aging, 3);
  EXPECT_EQ(model->storeId, "2001");
}

}  // namespace
}  // namespace mirevo::testing
