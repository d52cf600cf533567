// The takeaway records as the finder, the menu and the pricing call read
// them, and the menu and pricing requests and replies.
#include <gtest/gtest.h>

#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Classes/Takeaway/TakeOrderDataManage.h"
#include "Classes/Takeaway/TakewayModel.h"

namespace mirevo::testing {
namespace {

// Each case reads one key and compares a field, picked by member pointer, as text. A missing key
// or null gives "0", and "77x" keeps its leading digits, giving 77. 4294967297, which is 2^32 + 1,
// reads as "1". Money and place fields print with six decimals, so 39.9 shows as "39.900002" and
// 1e300 shows as "inf". Times drop fractions, so 1700.9 becomes "1700". true gives "1".
TEST(TakeawayRecords, RestaurantFieldsAreConvertedByTheirTable) {
  struct Case {
    const char* dic;
    std::string TakewayModel::*field;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"restaurantID": 1024})", &TakewayModel::RestaurantID, "1024"},
      {R"({})", &TakewayModel::RestaurantID, "0"},
      {R"({"restaurantID": "77x"})", &TakewayModel::RestaurantID, "77"},
      {R"({"restaurantID": 4294967297})", &TakewayModel::RestaurantID, "1"},
      {R"({"minConsumption": 20})", &TakewayModel::MinConsumption, "20.000000"},
      {R"({})", &TakewayModel::MinConsumption, "0.000000"},
      {R"({"packagingParameter": 0.5})", &TakewayModel::PackagingParameter, "0.500000"},
      {R"({"packagingParameter": "1.25"})", &TakewayModel::PackagingParameter, "1.250000"},
      {R"({"latitude": 39.9})", &TakewayModel::Latitude, "39.900002"},
      {R"({"longitude": 1e300})", &TakewayModel::Longitude, "inf"},
      {R"({"amstartTime": 930})", &TakewayModel::AmstartTime, "930"},
      {R"({"amendTime": "1400"})", &TakewayModel::amendTime, "1400"},
      {R"({"pmstartTime": 1700.9})", &TakewayModel::PMStartTime, "1700"},
      {R"({"pmendTime": null})", &TakewayModel::PMEndTime, "0"},
      {R"({"supportInvoice": true})", &TakewayModel::SupportInvoice, "1"},
      {R"({"packagingCostPolicy": 2})", &TakewayModel::PackagingCostPolicy, "2"},
  };
  for (const auto& c : cases) {
    const auto model = TakewayModel::initModelWithJsonDictionary(Json::parse(c.dic));
    EXPECT_EQ((*model).*c.field, c.expected) << c.dic;
  }
}

TEST(TakeawayRecords, UnchangedFieldsKeepTheServersValue) {
  const auto model = TakewayModel::initModelWithJsonDictionary(Json::parse(
      R"({"name": "川味馆", "perCapitaConsumption": 35, "openingHours": ["10:00"], "phone": 5550,
          "Remark": "r", "remark": "ignored", "status": 1})"));
  // Name is kept as JSON, and nameText turns it into a string.
  EXPECT_EQ(model->Name, "川味馆");
  EXPECT_EQ(model->nameText(), "川味馆");
  EXPECT_EQ(model->PerCapitaConsumption, 35);
  EXPECT_EQ(model->OpeningHours, Json::parse(R"(["10:00"])"));
  EXPECT_EQ(model->phone, 5550);
  // Of the two keys, only "Remark" with a capital R is read.
  EXPECT_EQ(model->Remark, "r") << "the capital-R key, not the lower one";
  EXPECT_TRUE(model->Status);

  // A key that is present keeps its null, while an absent one reads as an empty string. Name is
  // the exception and stays null, so nameText gives "".
  const auto bare = TakewayModel::initModelWithJsonDictionary(Json::parse(R"({"perCapitaConsumption": null})"));
  EXPECT_TRUE(bare->PerCapitaConsumption.is_null()) << "a present key is kept, even null";
  const auto none = TakewayModel::initModelWithJsonDictionary(Json::object());
  EXPECT_EQ(none->PerCapitaConsumption, "");
  EXPECT_FALSE(none->Status);
  EXPECT_TRUE(none->Name.is_null());
  EXPECT_EQ(none->nameText(), "");
  // The fee and the delay are optional and stay unset when absent.
  EXPECT_FALSE(none->freightPrice);
  EXPECT_FALSE(none->delayTime);
  EXPECT_EQ(none->cityId, "");

  // A JSON array in place of a dictionary is read as an empty dictionary.
  const auto fromList = TakewayModel::initModelWithJsonDictionary(Json::parse("[1, 2]"));
  EXPECT_EQ(fromList->RestaurantID, "0") << "no dictionary reads as an empty one";
}

TEST(TakeawayRecords, AreasAndMenusAreReadFromTheirDictionaries) {
  const auto area = TakeAddressModel::initModelWithJsonDictionary(
      Json::parse(R"({"address": "国贸大厦A座", "areaID": 12})"));
  EXPECT_EQ(area->Address, "国贸大厦A座");
  // The numeric areaID becomes the string "12". cityId is not read from the dictionary and stays
  // empty.
  EXPECT_EQ(area->AreaID, "12");
  EXPECT_EQ(area->cityId, "");

  const auto category = FoodCatagoryModel::initWithJsonDictionary(Json::parse(
      R"({"name": "热菜", "foodCatagoryID": "3", "foodItems": [
           {"foodID": 11, "name": "宫保鸡丁", "price": 12.5, "unit": "份", "packagingBoxID": 2},
           {"foodID": 12, "name": "米饭", "price": "8"}]})"));
  EXPECT_EQ(category->name, "热菜");
  EXPECT_EQ(category->foodCatagoryID, "3");
  ASSERT_EQ(category->foodItems.size(), 2u);
  EXPECT_EQ(category->foodItems[0]->foodId, 11);
  EXPECT_EQ(category->foodItems[0]->packagingBoxID, 2);
  // priceValue reads a number or a numeric string, so "8" gives 8.0. Every new dish starts at a
  // count of 0.
  EXPECT_DOUBLE_EQ(category->foodItems[0]->priceValue(), 12.5);
  EXPECT_DOUBLE_EQ(category->foodItems[1]->priceValue(), 8.0);
  for (const auto& dish : category->foodItems) EXPECT_EQ(dish->checkNum(), 0);

  // A missing foodItems key, a non-array value, or a null dictionary all give an empty dish list.
  for (const char* dic : {R"({"name": "空"})", R"({"foodItems": "none"})", "null"}) {
    EXPECT_TRUE(FoodCatagoryModel::initWithJsonDictionary(Json::parse(dic))->foodItems.empty()) << dic;
  }
}

TEST(TakeawayRecords, TheLocalCountNeverGoesBelowZero) {
  FoodItemModel dish;
  // Negative counts are stored as 0, and other counts are stored as given.
  for (const auto& [set, held] : std::vector<std::pair<int64_t, int64_t>>{{3, 3}, {0, 0}, {-1, 0}, {-40, 0}}) {
    dish.setCheckNum(set);
    EXPECT_EQ(dish.checkNum(), held) << set;
  }
}

std::shared_ptr<TakewayModel> sampleRestaurant() {
  auto restaurant = TakewayModel::initModelWithJsonDictionary(Json::parse(
      R"({"restaurantID": 31, "packagingCostPolicy": 1, "packagingParameter": 0.5, "amstartTime": 1030,
          "amendTime": 1400, "pmstartTime": 1700, "pmendTime": 2100})"));
  // cityId and areaId are set after reading because the dictionary does not fill them.
  restaurant->cityId = "1";
  restaurant->areaId = "12";
  return restaurant;
}

TEST(TakeawayRequests, MenuAndPricingParametersAreNumbersInTheirOrder) {
  auto restaurant = sampleRestaurant();
  // String ids go out as numbers, in a fixed key order.
  EXPECT_EQ(TakeOrderDataManage::foodListParams(*restaurant).dump(),
            R"({"cityId":1,"areaId":12,"restaurantId":31})");

  restaurant->freightPrice = 5.5;
  restaurant->delayTime = 30.0;
  const Json dishes = Json::parse(R"([{"foodId":11,"quantity":3,"price":12.5,"subFoodId":2}])");
  // The dish list comes first, then the ids, fee, packaging, both time windows and the delay, with
  // the key order shown.
  EXPECT_EQ(TakeOrderDataManage::takeOrderParams(dishes, *restaurant).dump(),
            R"({"foodItemList":[{"foodId":11,"quantity":3,"price":12.5,"subFoodId":2}],"restaurantId":31,)"
            R"("cityId":1,"areaId":12,"freightPrice":5.5,"packagingCostPolicy":1,"packagingParameter":0.5,)"
            R"("amStartTime":1030,"amEndTime":1400,"pmStartTime":1700,"pmEndTime":2100,"delayTime":30.0})");

  TakewayModel unset;
  const Json params = TakeOrderDataManage::takeOrderParams(Json::array(), unset);
  // With nothing set, the fee and delay keys are absent, while the ids become 0.
  EXPECT_FALSE(params.contains("freightPrice")) << "an unset fee is left out, not sent as 0";
  EXPECT_FALSE(params.contains("delayTime"));
  EXPECT_EQ(params["cityId"], 0);
  EXPECT_EQ(params["restaurantId"], 0);
  EXPECT_EQ(TakeOrderDataManage::foodListParams(unset).dump(), R"({"cityId":0,"areaId":0,"restaurantId":0})");
}

TEST(TakeawayRequests, ThePricingListTakesCountedDishesInMenuOrder) {
  auto hot = FoodCatagoryModel::initWithJsonDictionary(Json::parse(
      R"({"foodItems": [{"foodID": 11, "price": 12.5, "packagingBoxID": 2}, {"foodID": 13, "price": 20}]})"));
  auto rice = FoodCatagoryModel::initWithJsonDictionary(
      Json::parse(R"({"foodItems": [{"foodID": 12, "price": 8}, {"foodID": null, "packagingBoxID": null}]})"));
  // Only dishes with a count above 0 go in, so 13, at a count of 0, is left out. The categories
  // keep their order, and the empty middle category adds nothing.
  hot->foodItems[0]->setCheckNum(3);
  rice->foodItems[0]->setCheckNum(1);
  rice->foodItems[1]->setCheckNum(2);
  // A missing value leaves its key out.
  EXPECT_EQ(TakeOrderDataManage::foodItemList({hot, std::make_shared<FoodCatagoryModel>(), rice}).dump(),
            R"([{"foodId":11,"quantity":3,"price":12.5,"subFoodId":2},)"
            R"({"foodId":12,"quantity":1,"price":8},{"quantity":2}])");
  EXPECT_EQ(TakeOrderDataManage::foodItemList({}), Json::array());
}

TEST(TakeawayRequests, RepliesGiveErrorMessageAndPayload) {
  using Call = TakeOrderDataManage::Call;
  struct Case {
    const char* reply;
    Call call;
    std::optional<std::string> message;
    std::optional<Json> payload;
  };
  // The cases show a code of 0, "0" and 0.0 treated alike. A failed code gives only its msg, and a
  // numeric msg 7 becomes "7". A menu reply without foodCatagoryItems gives no payload. Neither a
  // code of "00" nor an array reply gives a message or a payload. No reply here yields an error.
  const Case cases[] = {
      {R"({"code": 0, "msg": "ok", "result": {"body": {"foodCatagoryItems": [{"name": "热菜"}]}}})", Call::kFoodList,
       "ok", Json::parse(R"([{"name": "热菜"}])")},
      {R"({"code": "0", "result": {"body": {}}})", Call::kFoodList, std::nullopt, std::nullopt},
      {R"({"code": 0.0, "result": {"goodPrice": 45.5}})", Call::kTakeOrder, std::nullopt,
       Json::parse(R"({"goodPrice": 45.5})")},
      {R"({"code": "2", "msg": "餐厅休息"})", Call::kTakeOrder, "餐厅休息", std::nullopt},
      {R"({"code": "00", "result": {}})", Call::kTakeOrder, std::nullopt, std::nullopt},
      {R"({"msg": 7, "result": {}})", Call::kTakeOrder, "7", std::nullopt},
      {R"([{"code": 0}])", Call::kTakeOrder, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto answer = TakeOrderDataManage::readReply(Json::parse(c.reply), c.call);
    EXPECT_FALSE(answer.error) << c.reply;
    EXPECT_EQ(answer.message, c.message) << c.reply;
    EXPECT_EQ(answer.payload, c.payload) << c.reply;
  }
  const sys::Error lost{"NSURLErrorDomain", -1009, "offline"};
  // A transport error is handed on alone, with no message and no payload.
  const auto failed = TakeOrderDataManage::readReply(lost, Call::kFoodList);
  EXPECT_EQ(failed.error, lost);
  EXPECT_FALSE(failed.message);
  EXPECT_FALSE(failed.payload);
}

}  // namespace
}  // namespace mirevo::testing
