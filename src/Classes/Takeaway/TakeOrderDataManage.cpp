/*
 * Builds the request parameters for the takeaway menu and order-pricing calls, sends them through
 * one BrisaNetWork per call kind, and reduces each reply to an error, a message and a payload.
 * getFoodList and takeOrderCommit each create their network object on first use and reuse it
 * afterwards. start fills a setup model and passes the raw outcome to readReply, whose result goes
 * to the caller's completion. Text fields of the restaurant record are converted to numbers on the
 * way out.
 */
#include "Classes/Takeaway/TakeOrderDataManage.h"

#include <cmath>

#include "Classes/Takeaway/ChooseEatTimeRules.h"
#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Classes/Takeaway/TakewayModel.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

namespace {

// Restaurant fields are text. They go through integerOfValue so the server receives numbers.
int32_t int32Of(const std::string& text) { return static_cast<int32_t>(integerOfValue(Json(text))); }
long long integerOf(const std::string& text) { return integerOfValue(Json(text)); }
// A value the record lacks leaves its key out rather than sending null.
void putPresent(Json& object, const char* key, const Json& value) {
  // A null value leaves its key out rather than sending null.
  if (!value.is_null()) object[key] = value;
}

// A value beyond float's range (about 3.4e38) is sent as 0 rather than as an infinite float.
float floatOf(const std::string& text) {
  const double value = doubleOfValue(Json(text));
  return std::fabs(value) <= 3.4e38 ? static_cast<float>(value) : 0.0f;
}

}  // namespace

TakeOrderDataManage& TakeOrderDataManage::sharedTakeOrderDataManage() {
  return sys::Singleton<TakeOrderDataManage>::get();
}

Json TakeOrderDataManage::foodListParams(const TakewayModel& restaurant) {
  return Json{{"cityId", integerOf(restaurant.cityId)},
              {"areaId", integerOf(restaurant.areaId)},
              {"restaurantId", int32Of(restaurant.RestaurantID)}};
}

Json TakeOrderDataManage::takeOrderParams(const Json& foodItemList, const TakewayModel& restaurant) {
  Json params = Json::object();
  params["foodItemList"] = foodItemList;
  params["restaurantId"] = int32Of(restaurant.RestaurantID);
  params["cityId"] = integerOf(restaurant.cityId);
  params["areaId"] = integerOf(restaurant.areaId);
  // freightPrice and delayTime are optional and are sent only when the record has them.
  if (restaurant.freightPrice) params["freightPrice"] = *restaurant.freightPrice;
  params["packagingCostPolicy"] = integerOf(restaurant.PackagingCostPolicy);
  params["packagingParameter"] = floatOf(restaurant.PackagingParameter);
  params["amStartTime"] = int32Of(restaurant.AmstartTime);
  params["amEndTime"] = int32Of(restaurant.amendTime);
  params["pmStartTime"] = int32Of(restaurant.PMStartTime);
  params["pmEndTime"] = int32Of(restaurant.PMEndTime);
  if (restaurant.delayTime) params["delayTime"] = *restaurant.delayTime;
  return params;
}

Json TakeOrderDataManage::foodItemList(const std::vector<std::shared_ptr<FoodCatagoryModel>>& categories) {
  Json list = Json::array();
  for (const auto& category : categories) {
    if (!category) continue;
    for (const auto& dish : category->foodItems) {
      // Null dishes and dishes with a count under 1 are skipped. Two dishes counted 2 and 0 give
      // one entry, with quantity 2.
      if (!dish || dish->checkNum() < 1) continue;
      Json item = Json::object();
      putPresent(item, "foodId", dish->foodId);
      item["quantity"] = dish->checkNum();
      putPresent(item, "price", dish->price);
      putPresent(item, "subFoodId", dish->packagingBoxID);
      list.push_back(std::move(item));
    }
  }
  return list;
}

std::string TakeOrderDataManage::codeText(const Json& reply) {
  return eat_time::objectText(valueForKey(reply, "code"));
}

TakeOrderDataManage::Reply TakeOrderDataManage::readReply(const sys::Result<Json>& outcome, Call call) {
  // A transport failure carries only its error; message and payload stay empty.
  if (!outcome) return {outcome.error(), std::nullopt, std::nullopt};
  const Json& reply = *outcome;
  // A reply that is not an object yields an empty Reply: no error, no message and no payload.
  if (!reply.is_object()) return {};
  Reply answer;
  const Json& msg = valueForKey(reply, "msg");
  if (!msg.is_null()) answer.message = textOfValue(msg);
  // The message is kept whatever the code; the payload is kept only when "code" reads "0".
  if (codeText(reply) != "0") return answer;
  const Json& result = valueForKey(reply, "result");
  // The menu call digs two levels into result; the order call hands back result whole.
  const Json& payload = call == Call::kFoodList
                            ? valueForKey(valueForKey(result, "body"), "foodCatagoryItems")
                            : result;
  // A null payload stays absent, so callers see success only as a present payload.
  if (!payload.is_null()) answer.payload = payload;
  return answer;
}

void TakeOrderDataManage::getFoodList(const TakewayModel& restaurant, Completion completion) {
  // Created once and reused by later menu requests.
  if (!foodlistNet_) foodlistNet_ = std::make_shared<BrisaNetWork>();
  start(foodlistNet_, "ovrameishi/address/foodlist", foodListParams(restaurant), Call::kFoodList,
        std::move(completion));
}

void TakeOrderDataManage::takeOrderCommit(const Json& foodItemList, const TakewayModel& restaurant,
                                          Completion completion) {
  if (!takeOrderNet_) takeOrderNet_ = std::make_shared<BrisaNetWork>();
  start(takeOrderNet_, "ovrameishi/order/account", takeOrderParams(foodItemList, restaurant), Call::kTakeOrder,
        std::move(completion));
}

void TakeOrderDataManage::start(const std::shared_ptr<BrisaNetWork>& net, const char* functionId, Json params,
                                Call call, Completion completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->params = std::move(params);
  net->startWithSetup(
      setup,
      [call, completion = std::move(completion)](const sys::Result<Json>& outcome) {
        const Reply answer = readReply(outcome, call);
        // The completion gets the three parts of the reduced reply; an empty completion is
        // skipped.
        if (completion) completion(answer.error, answer.message, answer.payload);
      },
      [] {});
}

}  // namespace mirevo
