#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One entry of the third region level (the counties of a district). A
// missing or null value is the empty text.
class CountyModel {
 public:
  static std::shared_ptr<CountyModel> initWithJsonDictionary(const Json& dic);

  std::string countyId;  // JSON "id"
  std::string name;
  bool cod = false;
};

}  // namespace mirevo
