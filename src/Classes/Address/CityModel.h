#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One entry of the second region level (the districts of a city). A missing
// or null value is the empty text; `cod` is not read.
class CityModel {
 public:
  static std::shared_ptr<CityModel> initWithJsonDictionary(const Json& dic);

  std::string parentAreaId;
  std::string areaName;
  std::string areaCode;
  std::string areaLevel;
  bool cod = false;
};

}  // namespace mirevo
