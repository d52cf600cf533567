#pragma once

#include <optional>
#include <string>

namespace mirevo {

// User-defaults keys of the stored default (promotion) area.
inline constexpr const char* kDefaultProvinceIdKey = "defaultProvinceIdKey";
inline constexpr const char* kDefaultCityIdKey = "defaultCityIdKey";
inline constexpr const char* kDefaultCountyIdKey = "defaultCountyIdKey";
inline constexpr const char* kDefaultTownIdKey = "defaultTownIdKey";

// The legacy location manager: the promotion area that request builders
// send. One per process; the area lives in user defaults.
class GPSManager {
 public:
  static GPSManager& sharedGPSManager();

  // "province_city_county_town", a missing lower id written as "0"; nothing
  // when no province id is stored.
  std::optional<std::string> getPromotionLinkAddress() const;
};

}  // namespace mirevo
