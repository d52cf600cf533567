// Reading a settlement result: every block, its missing and malformed
// forms, and the takeaway line readers.
#include "Classes/Settlement/SettlementInfoModel.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

// Parses the result text and fills a fresh, default-built model with setDataWithDic.
SettlementInfoModel read(const char* result) {
  SettlementInfoModel model;
  model.setDataWithDic(Json::parse(result));
  return model;
}

// Text and numbers are accepted either way: id "1001" reads as 1001, latitude 39.9 as the text
// "39.9", payment code "4" as 4, num "2" as 2 and goodsPrice "25.00" as 25. The second cart line
// has no mainSku yet still becomes a line, with skuId 0 and an empty name. unique 42 stays the
// JSON value 42.
TEST(SettlementInfoModel, AFullResultFillsEveryBlock) {
  const auto model = read(R"({
    "addressVO": {"id": "1001", "name": "张三", "mobile": "13912345678", "fullAddress": "朝阳区国贸大厦A座",
                  "latitude": 39.9, "longitude": "116.46"},
    "paymentVO": {"paymentTypeList": [{"code": 1, "name": "货到付款"}, {"code": "4", "name": "在线支付"}], "checkedCode": "4"},
    "cartVO": {"productVOList": [
      {"num": "2", "mainSku": {"skuId": 3000000001, "skuName": "[Korvo快点]苹果", "imgUrl": "http://p/1.png", "marketPrice": 12.5}},
      {"num": 1}]},
    "deliveryVO": {"deliveryTypeList": [{"code": 1, "name": "送货上门"}], "checkedCode": 1},
    "feeVO": {"freight": 5, "goodsPrice": "25.00", "pay": 20.5, "discountAmount": 9.5, "serviceCode": "9", "serviceMsg": "优惠码使用成功"},
    "unique": 42})");
  ASSERT_TRUE(model.addressModel);
  EXPECT_EQ(model.addressModel->addressID, 1001);
  EXPECT_EQ(model.addressModel->name, "张三");
  EXPECT_EQ(model.addressModel->latitude, "39.9");
  EXPECT_EQ(model.addressModel->longitude, "116.46");
  ASSERT_TRUE(model.payTypeDic && model.payTypeDic->list);
  EXPECT_EQ(model.payTypeDic->list->size(), 2u);
  EXPECT_EQ((*model.payTypeDic->list)[1]->payID, 4);
  EXPECT_EQ(model.payTypeDic->checkedCode, 4);
  ASSERT_EQ(model.wareList.size(), 2u);
  EXPECT_EQ(model.wareList[0]->skuId, 3000000001LL) << "ids past 2^31 keep every digit";
  EXPECT_EQ(model.wareList[0]->buyNum, 2) << "the quantity is the cart line's";
  EXPECT_DOUBLE_EQ(model.wareList[0]->marketPrice, 12.5);
  EXPECT_EQ(model.wareList[1]->skuId, 0) << "a line without its SKU still counts";
  EXPECT_EQ(model.wareList[1]->buyNum, 1);
  EXPECT_EQ(model.wareList[1]->skuName, "");
  ASSERT_TRUE(model.deliveryDic && model.deliveryDic->list);
  EXPECT_EQ((*model.deliveryDic->list)[0]->deliveryName, "送货上门");
  EXPECT_DOUBLE_EQ(model.freightPrice, 5);
  EXPECT_DOUBLE_EQ(model.goodsPrice, 25);
  EXPECT_DOUBLE_EQ(model.payPrice, 20.5);
  EXPECT_DOUBLE_EQ(model.discountPrice, 9.5);
  EXPECT_EQ(model.serviceCode, 9);
  EXPECT_EQ(model.serviceMsg, "优惠码使用成功");
  EXPECT_EQ(model.unique, Json(42)) << "the token goes back as it came";
  EXPECT_FALSE(model.wareList[0]->isRemark);
  EXPECT_FALSE(model.wareList[0]->remarkText);
}

// Each case lists what should be present. Blocks of the wrong type (address as text, payment as an
// array, the product list as an object) leave their fields unset. An empty address object still
// makes a model, and an empty payment type list gives the block with no list. A list of null and 5
// gives two lines, so each entry counts whatever its type.
TEST(SettlementInfoModel, MissingAndMalformedBlocksLeaveTheirFieldsEmpty) {
  struct Case {
    const char* result;
    bool address;
    bool payTypes;
    bool payList;
    size_t lines;
  };
  const Case cases[] = {
      {R"({})", false, false, false, 0},
      {R"({"addressVO": "国贸", "paymentVO": [], "cartVO": {"productVOList": []}})", false, false, false, 0},
      {R"({"addressVO": {}, "paymentVO": {"paymentTypeList": []}})", true, true, false, 0},
      {R"({"cartVO": {"productVOList": {"num": 1}}})", false, false, false, 0},
      {R"({"cartVO": {"productVOList": [null, 5]}})", false, false, false, 2},
  };
  for (const auto& c : cases) {
    const auto model = read(c.result);
    EXPECT_EQ(model.addressModel != nullptr, c.address) << c.result;
    EXPECT_EQ(model.payTypeDic.has_value(), c.payTypes) << c.result;
    EXPECT_EQ(model.payTypeDic && model.payTypeDic->list, c.payList) << c.result;
    // Whenever the payment block exists without checkedCode, the code reads as 0.
    if (model.payTypeDic) {
      EXPECT_EQ(model.payTypeDic->checkedCode, 0) << c.result;
    }
    EXPECT_EQ(model.wareList.size(), c.lines) << c.result;
    EXPECT_EQ(model.serviceCode, 0) << c.result;
    EXPECT_TRUE(model.unique.is_null()) << c.result;
  }
  // A present address with id 0 and no latitude reads as id 0 with an empty latitude text.
  const auto empty = read(R"({"addressVO": {"id": 0, "name": "张三"}})");
  ASSERT_TRUE(empty.addressModel);
  EXPECT_EQ(empty.addressModel->latitude, "") << "a missing latitude is the empty text";
  EXPECT_EQ(empty.addressModel->addressID, 0);
}

// marketPrice is read in hundredths with the fraction cut: 1250.9 becomes 1250 hundredths, 12.5.
// The food reader takes foodPrice "2.5" as 2.5 unscaled, and the quoted skuId "5000000000" keeps
// all its digits in a 64-bit value.
TEST(SettlementWareInfoModel, TakeawayRecordsReadHundredthsAndFoods) {
  SettlementWareInfoModel line;
  line.setDataWithDic(Json::parse(R"({"skuId": "5000000000", "skuName": "宫保鸡丁", "marketPrice": 1250.9, "buyNum": "3"})"));
  EXPECT_EQ(line.skuId, 5000000000LL);
  EXPECT_DOUBLE_EQ(line.marketPrice, 12.5) << "hundredths, the fraction of a hundredth dropped";
  EXPECT_EQ(line.buyNum, 3);
  SettlementWareInfoModel food;
  food.setDataWithFoodsDic(Json::parse(R"({"foodId": 77, "foodName": "米饭", "foodPrice": "2.5", "foodQuantity": 2})"));
  EXPECT_EQ(food.skuId, 77);
  EXPECT_EQ(food.skuName, "米饭");
  EXPECT_DOUBLE_EQ(food.marketPrice, 2.5);
  EXPECT_EQ(food.buyNum, 2);
}

}  // namespace
}  // namespace mirevo
