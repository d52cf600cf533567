#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One entry of the first region level (the cities the service knows), as
// the address services return it. A missing or null value is the empty text.
class ProvinceModel {
 public:
  static std::shared_ptr<ProvinceModel> initWithJsonDictionary(const Json& dic);

  std::string provinceAreaId;  // JSON "parentAreaId"
  std::string areaCode;
  std::string areaName;
  std::string areaLevel;
  bool cod = false;
};

}  // namespace mirevo
