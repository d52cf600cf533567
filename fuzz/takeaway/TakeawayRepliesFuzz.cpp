// Any reply body through the takeaway readers: the menu and pricing
// replies, the records built from them, the checkout's dish lines, fees,
// meal-time window and order body, and the order-create reply.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Classes/Takeaway/ChooseEatTimeRules.h"
#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Classes/Takeaway/FoodsSettlementWareModel.h"
#include "Classes/Takeaway/TakeOrderDataManage.h"
#include "Classes/Takeaway/TakewayModel.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  // The fuzz input is the raw reply body. A body the shared parser cannot turn into JSON ends the
  // run without any check.
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(body, error);
  if (!value) return 0;
  // The parsed body is wrapped as a successful outcome, so the same reply can be read as each kind
  // of call.
  const sys::Result<Json> outcome{*value};

  const auto menu = TakeOrderDataManage::readReply(outcome, TakeOrderDataManage::Call::kFoodList);
  std::vector<std::shared_ptr<FoodCatagoryModel>> categories;
  if (menu.payload && menu.payload->is_array()) {
    for (const Json& entry : *menu.payload) {
      categories.push_back(FoodCatagoryModel::initWithJsonDictionary(entry));
      // Priced dishes get a count of 2 and the rest get -1. The list built next must leave out the
      // negative ones, since every entry it keeps needs a quantity of at least 1.
      for (const auto& dish : categories.back()->foodItems) dish->setCheckNum(dish->priceValue() > 0 ? 2 : -1);
    }
  }
  const Json list = TakeOrderDataManage::foodItemList(categories);
  for (const Json& entry : list) {
    if (entry.value("quantity", 0) < 1) std::abort();
  }

  const auto priced = TakeOrderDataManage::readReply(outcome, TakeOrderDataManage::Call::kTakeOrder);
  // With no pricing payload, the whole parsed body is used as the order dictionary.
  const Json orderDic = priced.payload.value_or(*value);
  auto restaurant = TakewayModel::initModelWithJsonDictionary(orderDic);
  TakeOrderDataManage::takeOrderParams(list, *restaurant);

  eat_time::OrderInputs inputs;
  inputs.foodInfoList = eat_time::foodInfoList(orderDic);
  inputs.goodPrice = eat_time::feeText(orderDic, "goodPrice");
  // A fixed clock makes each run depend only on the input.
  const eat_time::MealClock clock{1797334800, 8 * 3600};
  if (const auto window = eat_time::chosenWindow(orderDic, clock)) {
    // Nothing a chosen window offers lies behind the clock.
    const auto range = eat_time::pickerRange(*window, clock);
    if (range && range->earliest < clock.nowUtcSeconds) std::abort();
    inputs.deliveryTime = eat_time::defaultDeliveryTime(*window, clock).value_or("");
  }
  inputs.shownTime = eat_time::shownTime(inputs.deliveryTime);
  eat_time::isClosed(orderDic);
  const Json params = eat_time::orderParams(inputs);
  for (const auto& [key, field] : params.items()) {
    // Every field of the order body except the dish list must be a text.
    if (key != "OrderFoodItems" && !field.is_string()) std::abort();
  }
  // The order-create reader and the settlement model read the same body. A settlement price that
  // is not finite ends the run.
  eat_time::orderCreated(&*value);
  const auto settlement = QZModel::modelWithDic<FoodsSettlementWareModel>(valueForKey(*value, "result"));
  if (!std::isfinite(settlement->orderPrice)) std::abort();
  return 0;
}
