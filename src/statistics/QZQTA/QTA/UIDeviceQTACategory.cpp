/*
 * Forwards both device facts to UIDeviceQZCategory, so the two libraries share one implementation.
 */
#include "statistics/QZQTA/QTA/UIDeviceQTACategory.h"

#include "Common/UIDeviceQZCategory.h"

namespace mirevo {

std::string UIDeviceQTACategory::machine() { return UIDeviceQZCategory::machine(); }

std::optional<std::string> UIDeviceQTACategory::macaddress() { return UIDeviceQZCategory::macaddress(); }

}  // namespace mirevo
