#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Takeaway/TakewayModel.h"
#include "platform/sys/Json.h"
#include "platform/ui/Geometry.h"

namespace mirevo::finder {

// The finder's replies succeed when the integer value of "code" is 0; a
// missing reply or "code" reads as 0 too.
bool succeeded(const Json* reply);

// What the finder does with an area reply.
enum class AreaStep {
  kNothing,      // the list stays empty
  kFullAddress,  // ask again with the full address text
  kAreas,        // list the areas
  kRestaurants,  // the reply is a restaurant list
  kPlaceholder,  // out of range
};
// `second`: the reply to the full-address request, which asks no further.
AreaStep areaStep(const Json* reply, bool second, bool hasAddressText);
// The areas of an area reply, each with the reply's city id as "%d".
std::vector<std::shared_ptr<TakeAddressModel>> areasOf(const Json& reply);

// A restaurant reply read: the categories for the chooser and one record
// per restaurant of each category that lists some, carrying the list's
// fee, delay, city and area. None when the reply is refused or has no
// categories (the placeholder then shows).
struct RestaurantList {
  Json categories = Json::array();
  std::vector<std::shared_ptr<TakewayModel>> records;
};
std::optional<RestaurantList> restaurantListOf(const Json* reply);
// The records of a category; 0 is every record.
std::vector<std::shared_ptr<TakewayModel>> filtered(const std::vector<std::shared_ptr<TakewayModel>>& records,
                                                    int32_t categoryId);

// The chooser's entries: "全部餐厅" (id "0") before the given categories.
Json chooserEntries(const Json& categories);
// Where the chooser's button of entry `index` goes on a screen `width` wide.
ui::Rect chooserButtonFrame(size_t index, double width);

// The area requests' parameters: none without coordinates.
std::optional<Json> areaParams(const std::string& longitude, const std::string& latitude,
                               const std::string& address);
// The restaurant-mode area of an area row.
Json areaDic(const TakeAddressModel& area);
// "%@ | 人均消费 %@" of a restaurant row.
std::string restaurantLine(const TakewayModel& restaurant);

}  // namespace mirevo::finder
