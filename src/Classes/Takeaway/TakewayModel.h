#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One restaurant, as the home's nearby-restaurant floor and the restaurant
// finder list it. The list's maker sets the city, area, delivery fee and
// delivery time of the list it came from.
class TakewayModel {
 public:
  static std::shared_ptr<TakewayModel> initModelWithJsonDictionary(const Json& dic);

  std::string Name;
  // "%d" of the 32-bit integer value of "restaurantID" ("0" when absent).
  std::string RestaurantID;
  std::string LogoPicture;

  std::string cityId;
  std::string areaId;
  double freightPrice = 0;
  double delayTime = 0;
};

}  // namespace mirevo
