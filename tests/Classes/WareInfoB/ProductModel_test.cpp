// The product model read from "product/info" and the recommended goods
// read from their list reply.
#include <gtest/gtest.h>

#include "Classes/WareInfoB/PopularGoodsModel.h"
#include "Classes/WareInfoB/ProductModel.h"
#include "Classes/WareInfoB/WareRecommendView.h"

namespace mirevo {
namespace {

// setDataWithDic reads from "result", so each fixture reply is wrapped under it.
std::shared_ptr<ProductModel> modelOf(const char* result) {
  auto model = std::make_shared<ProductModel>();
  model->setDataWithDic(Json{{"result", Json::parse(result)}});
  return model;
}

TEST(ProductModel, ReadsTheNestedReply) {
  const auto model = modelOf(R"({
    "productBasicInfo": {"basicInfo": {"wareId": "100001", "name": "[Korvo快点]红富士[Korvo快点]"},
                         "jprice": {"value": 12.5}, "mprice": {"value": "15.00"},
                         "picUrl": "http://p/1.png", "image": [{"big": "http://p/1.png"}, "http://p/2.png"],
                         "proTitle": "苹果", "skuSize": [], "skuColor": [{"skuId": "7", "color": "红色"}, {"skuId": "", "size": "大"}]},
    "productExtInfo": {"basicInfo": {"adword": "", "service": "售后", "proInfo": "产地"}},
    "promise": {"ir": [{"iconCode": "x"}, {"iconCode": "rvk_onehour", "iconTip": "first"},
                       {"iconCode": "rvk_onehour", "iconTip": "second"}]},
    "stock": {"StockState": "33", "StockStateName": "现货"}})");
  EXPECT_EQ(model->wareId, "100001");
  // Only a leading tag is stripped from the name; the same tag at the end stays.
  EXPECT_EQ(model->productName, "红富士[Korvo快点]") << "only the leading tag goes";
  EXPECT_EQ(model->price, Json(12.5)) << "the price keeps the reply's form";
  EXPECT_EQ(model->mprice, "15.00");
  EXPECT_EQ(model->firstImageUrl(), "http://p/1.png");
  EXPECT_EQ(model->adword, "");
  EXPECT_EQ(model->service, "售后");
  EXPECT_FALSE(model->skuSize) << "an empty option list stays absent";
  ASSERT_TRUE(model->skuColor);
  ASSERT_EQ(model->skuColor->size(), 2u);
  // The colour option has no size, so its colour becomes its label. The option with an empty skuId
  // keeps no ID.
  EXPECT_EQ((*model->skuColor)[0]->size, "红色") << "a colour option's label is its colour";
  EXPECT_FALSE((*model->skuColor)[1]->skuId) << "an empty id stays absent";
  // The first "rvk_onehour" icon sets the flag and supplies the tip; the later one is ignored, and
  // other icon codes do not count.
  EXPECT_TRUE(model->isOneHour);
  EXPECT_EQ(model->oneHourTip, "first");
  // State "33" always reads "有货", whatever name the reply sends.
  EXPECT_EQ(model->stockStateName, "有货");
  EXPECT_TRUE(model->isInStock());
}

// Stock state "34" keeps the reply's name, and without one the name stays absent. A type-1 freight
// entry with dtype 0 gives a flat note, and one with dtype 1 gives a note with the order minimum;
// types may come as numbers or text. When both kinds appear, the dtype 1 note with its own cash
// (6) is kept. Type 2 gives the one-hour freight as a number, and a type-1 entry with dtype 3
// gives no note.
TEST(ProductModel, StockNamesAndFreightNotes) {
  struct Case {
    const char* result;
    OptionalText stockStateName;
    OptionalText normalFreightTip;
    Json oneHourFreight;
  } cases[] = {
      {R"({"stock": {"StockState": "34", "StockStateName": "无货"}})", "无货", std::nullopt, nullptr},
      {R"({"stock": {"StockState": "33", "StockStateName": "x"}})", "有货", std::nullopt, nullptr},
      {R"({"stock": {"StockState": "34"}})", std::nullopt, std::nullopt, nullptr},
      {R"({"transportCost": [{"freihtType": 1, "dtype": 0, "dcash": 5}]})", std::nullopt, "店铺单笔运费￥5元", nullptr},
      {R"({"transportCost": [{"freihtType": "1", "dtype": 1, "ordermin": 49, "dcash": 5.5}]})", std::nullopt,
       "店铺单笔运费不满￥49元另收运费￥5.5元", nullptr},
      {R"({"transportCost": [{"freihtType": 1, "dtype": 0, "dcash": 5}, {"freihtType": 1, "dtype": 1, "ordermin": "49", "dcash": "6"}]})",
       std::nullopt, "店铺单笔运费不满￥49元另收运费￥6元", nullptr},
      {R"({"transportCost": [{"freihtType": 2, "dcash": 8}, {"freihtType": 1, "dtype": 3, "dcash": 1}]})", std::nullopt,
       std::nullopt, 8},
  };
  for (const auto& c : cases) {
    const auto model = modelOf(c.result);
    EXPECT_EQ(model->stockStateName, c.stockStateName) << c.result;
    EXPECT_EQ(model->normalFreightTip, c.normalFreightTip) << c.result;
    EXPECT_EQ(model->oneHourFreight, c.oneHourFreight) << c.result;
  }
}

TEST(ProductModel, FillsNothingWithoutADictionaryResult) {
  // A null reply, an array, a text result or a missing result each leave the model empty and not
  // in stock.
  for (const Json& dic : {Json(nullptr), Json::array(), Json{{"result", "x"}}, Json{{"other", Json::object()}}}) {
    ProductModel model;
    model.setDataWithDic(dic);
    EXPECT_FALSE(model.wareId);
    EXPECT_FALSE(model.stockState);
    EXPECT_FALSE(model.isInStock());
  }
}

TEST(PopularGoods, NewerNamesFillTheOlderOnesAndTheTagGoes) {
  const auto older = PopularGoodsModel::initWithJsonDictionary(Json::parse(
      R"({"wareid": "1", "warename": "[Korvo快点]苹果", "imageurl": "http://a", "dredisprice": "3.5", "skuId": "1"})"));
  EXPECT_EQ(older->wareid, "1");
  EXPECT_EQ(older->warename, "苹果");
  EXPECT_EQ(older->imageurl, "http://a");
  EXPECT_DOUBLE_EQ(older->dredisprice, 3.5);
  // The newer keys fill the older fields: the numeric skuId 2 becomes wareid "2", the leading tag
  // goes, and a missing price reads 0.
  const auto newer = PopularGoodsModel::initWithJsonDictionary(
      Json::parse(R"({"skuId": 2, "skuName": "[Korvo快点]香蕉", "imgUrl": "http://b"})"));
  EXPECT_EQ(newer->wareid, "2");
  EXPECT_EQ(newer->warename, "香蕉");
  EXPECT_EQ(newer->imageurl, "http://b");
  EXPECT_EQ(newer->dredisprice, 0);
  // A tag that only trails the name stays in place.
  EXPECT_EQ(PopularGoodsModel::initWithJsonDictionary(Json::parse(R"({"warename": "梨[Korvo快点]"})"))->warename,
            "梨[Korvo快点]");
}

TEST(PopularGoods, TheProductOnShowNeverRecommendsItself) {
  PopularGoodsList items;
  for (int i = 0; i < 20; ++i) {
    items.push_back(PopularGoodsModel::initWithJsonDictionary(Json{{"skuId", std::to_string(i)}}));
  }
  // Of skus 0 to 19, only "3" is dropped and order is kept, so the fifth kept item (0, 1, 2, 4, 5)
  // is "5".
  const auto kept = recommendableGoods(items, std::string("3"));
  ASSERT_EQ(kept.size(), 19u);
  EXPECT_EQ(kept[4]->skuId, "5") << "the fifth of the other 19";
  // A list holding only the shown product yields nothing.
  EXPECT_TRUE(recommendableGoods({items[3]}, std::string("3")).empty());
}

}  // namespace
}  // namespace mirevo
