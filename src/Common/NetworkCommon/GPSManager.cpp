#include "Common/NetworkCommon/GPSManager.h"

#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"

namespace mirevo {
namespace {

std::optional<std::string> nonEmptyText(const char* key) {
  auto value = sys::UserDefaults::standardUserDefaults().stringForKey(key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

GPSManager& GPSManager::sharedGPSManager() { return sys::Singleton<GPSManager>::get(); }

std::optional<std::string> GPSManager::getPromotionLinkAddress() const {
  const auto province = nonEmptyText(kDefaultProvinceIdKey);
  if (!province) return std::nullopt;
  return *province + "_" + nonEmptyText(kDefaultCityIdKey).value_or("0") + "_" +
         nonEmptyText(kDefaultCountyIdKey).value_or("0") + "_" +
         nonEmptyText(kDefaultTownIdKey).value_or("0");
}

}  // namespace mirevo
