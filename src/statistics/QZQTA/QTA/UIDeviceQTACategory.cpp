#include "statistics/QZQTA/QTA/UIDeviceQTACategory.h"

#include <cctype>
#include <cstdio>

#include "platform/sys/DeviceInfo.h"

namespace mirevo {

std::string UIDeviceQTACategory::machine() { return sys::DeviceInfo::current().machineName(); }

std::optional<std::string> UIDeviceQTACategory::macaddress() {
  for (const auto& interface : sys::DeviceInfo::current().interfaces()) {
    if (interface.name != "en0") continue;
    std::string digits;
    for (const char c : interface.hardwareAddress) {
      if (std::isxdigit(static_cast<unsigned char>(c))) digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (digits.size() != 12) {
      std::fputs("Error: sysctl, take 2", stdout);
      return std::nullopt;
    }
    return digits;
  }
  std::fputs("Error: if_nametoindex error\n", stdout);
  return std::nullopt;
}

}  // namespace mirevo
