/*
 * Holds the restaurant finder's choices and readings, kept apart from its screens. An area reply
 * first goes through areaStep, which picks the next move; areasOf or restaurantListOf then turn
 * the reply into models. filtered and the chooser helpers drive the category chooser over those
 * records, and the remaining functions build request parameters and row text. A null reply passes
 * succeeded but yields nothing, so callers may hand a missing reply straight in.
 */
#include "Classes/Takeaway/TakewayFinderRules.h"

#include "Classes/Takeaway/ChooseEatTimeRules.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo::finder {

namespace {

std::string integerText(const Json& value) { return std::to_string(static_cast<int32_t>(integerOfValue(value))); }

}  // namespace

bool succeeded(const Json* reply) {
  return !reply || integerOfValue(valueForKey(*reply, "code")) == 0;
}

// Traces: a refused first reply goes to kFullAddress when there is address text and to kNothing
// otherwise; a refused second reply gives kPlaceholder. A successful "address" reply with no items
// asks again the first time and shows the placeholder the second time.
AreaStep areaStep(const Json* reply, bool second, bool hasAddressText) {
  if (!succeeded(reply)) {
    if (second) return AreaStep::kPlaceholder;
    return hasAddressText ? AreaStep::kFullAddress : AreaStep::kNothing;
  }
  // A null reply counts as succeeded above, so it has to be caught here before it is dereferenced.
  if (!reply) return AreaStep::kNothing;
  const Json& detail = valueForKey(*reply, "detail");
  if (detail == "restaurant") return AreaStep::kRestaurants;
  if (detail != "address") return AreaStep::kNothing;
  const Json& items = valueForKey(valueForKey(*reply, "result"), "addressItems");
  if (!items.is_array() || items.empty()) return second ? AreaStep::kPlaceholder : AreaStep::kFullAddress;
  return AreaStep::kAreas;
}

// A reply whose "addressItems" is not an array gives an empty list. The city id is read once and
// written into every area, e.g. cityId 21 gives "21" on each.
std::vector<std::shared_ptr<TakeAddressModel>> areasOf(const Json& reply) {
  const Json& result = valueForKey(reply, "result");
  const std::string cityText = integerText(valueForKey(result, "cityId"));
  std::vector<std::shared_ptr<TakeAddressModel>> areas;
  const Json& items = valueForKey(result, "addressItems");
  if (!items.is_array()) return areas;
  for (const Json& item : items) {
    auto area = TakeAddressModel::initModelWithJsonDictionary(item);
    area->cityId = cityText;
    areas.push_back(area);
  }
  return areas;
}

std::optional<RestaurantList> restaurantListOf(const Json* reply) {
  if (!succeeded(reply) || !reply) return std::nullopt;
  const Json& result = valueForKey(*reply, "result");
  const Json& categories = valueForKey(result, "restaurantCatagoryItems");
  if (!categories.is_array() || categories.empty()) return std::nullopt;
  // Values of the whole list, read as the platform's floats.
  const double delay = static_cast<float>(doubleOfValue(valueForKey(result, "delayTime")));
  const double fee = static_cast<float>(doubleOfValue(valueForKey(result, "freightPrice")));
  const std::string cityText = integerText(valueForKey(result, "cityId"));
  const std::string areaText = integerText(valueForKey(result, "areaId"));
  RestaurantList list;
  list.categories = categories;
  for (const Json& category : categories) {
    const Json& restaurants = valueForKey(category, "restaurantItems");
    // A category without a restaurant array adds no records but stays in `categories`, so the
    // chooser still offers it.
    if (!restaurants.is_array()) continue;
    for (const Json& dic : restaurants) {
      auto record = TakewayModel::initModelWithJsonDictionary(dic);
      record->delayTime = delay;
      record->freightPrice = fee;
      record->categoryName = textOfValue(valueForKey(category, "name"));
      record->cityId = cityText;
      record->areaId = areaText;
      // filtered matches on this 32-bit id, so the chooser's ids must read to the same integer.
      record->restaurantCatagoryID = static_cast<int32_t>(integerOfValue(valueForKey(category, "restaurantCatagoryID")));
      list.records.push_back(record);
    }
  }
  return list;
}

std::vector<std::shared_ptr<TakewayModel>> filtered(const std::vector<std::shared_ptr<TakewayModel>>& records,
                                                    int32_t categoryId) {
  // Id 0 returns the whole list as given, null entries included; any other id skips null records.
  if (categoryId == 0) return records;
  std::vector<std::shared_ptr<TakewayModel>> shown;
  for (const auto& record : records) {
    if (record && record->restaurantCatagoryID == categoryId) shown.push_back(record);
  }
  return shown;
}

Json chooserEntries(const Json& categories) {
  Json entries = Json::array({Json{{"name", "全部餐厅"}, {"restaurantCatagoryID", "0"}}});
  if (categories.is_array()) {
    for (const Json& category : categories) entries.push_back(category);
  }
  return entries;
}

// Buttons sit in three columns, scaled from a 320-wide layout with 15-point gaps. With width 320
// and index 4: column 1, row 1, left 30, size 76×31, so x = 30 + 91 = 121 and y = 92 + 46 = 138.
ui::Rect chooserButtonFrame(size_t index, double width) {
  const double column = static_cast<double>(index % 3);
  const double row = static_cast<double>(index / 3);
  const double left = static_cast<float>(width * 30 / 320);
  const double buttonWidth = width * 76 / 320;
  const double buttonHeight = width * 31 / 320;
  return {left + column * (buttonWidth + 15), 92 + row * (buttonHeight + 15), buttonWidth, buttonHeight};
}

std::optional<Json> areaParams(const std::string& longitude, const std::string& latitude,
                               const std::string& address) {
  // An empty address is still sent; only missing coordinates stop the request.
  if (longitude.empty() || latitude.empty()) return std::nullopt;
  return Json{{"longitude", longitude}, {"latitude", latitude}, {"coordType", "2"}, {"address", address}};
}

// The keys are spelled "cityID" and "areaID", unlike the model's members.
Json areaDic(const TakeAddressModel& area) { return Json{{"cityID", area.cityId}, {"areaID", area.AreaID}}; }

// categoryName is set only by restaurantListOf, so a record read some other way shows nothing
// before the bar.
std::string restaurantLine(const TakewayModel& restaurant) {
  return restaurant.categoryName + " | 人均消费 " + eat_time::objectText(restaurant.PerCapitaConsumption);
}

}  // namespace mirevo::finder
