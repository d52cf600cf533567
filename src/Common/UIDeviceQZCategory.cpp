/*
 * Reads the hardware facts the request layers send from the platform's device information. The
 * machine name is returned as is. The "en0" hardware address is checked and compacted by
 * compactHardwareAddress, and each failure writes one log line.
 */
#include "Common/UIDeviceQZCategory.h"

#include <cctype>

#include "Common/codec/Digest.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Log.h"

namespace mirevo {
namespace {

// "aa:bb:cc:dd:ee:ff" -> "AABBCCDDEEFF"; nothing unless it holds 6 bytes.
std::optional<std::string> compactHardwareAddress(const std::string& text) {
  std::string out;
  size_t at = 0;
  for (int byte = 0; byte < 6; ++byte) {
    if (byte > 0) {
      // Each byte after the first must be preceded by a colon.
      if (at >= text.size() || text[at] != ':') return std::nullopt;
      ++at;
    }
    // Each byte needs two hexadecimal digits, which are upper-cased as they are copied.
    if (at + 2 > text.size()) return std::nullopt;
    for (const char digit : {text[at], text[at + 1]}) {
      if (codec::hexDigitValue(digit) < 0) return std::nullopt;
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(digit))));
    }
    at += 2;
  }
  // Anything after the sixth byte makes the whole text invalid.
  if (at != text.size()) return std::nullopt;
  return out;
}

}  // namespace

std::string UIDeviceQZCategory::machine() { return sys::DeviceInfo::current().machineName(); }

std::optional<std::string> UIDeviceQZCategory::macaddress() {
  for (const auto& interface : sys::DeviceInfo::current().interfaces()) {
    // The first interface named "en0" decides the result, whether or not its address parses.
    if (interface.name != "en0") continue;
    auto address = compactHardwareAddress(interface.hardwareAddress);
    if (!address) sys::Log::error("UIDevice", "Error: sysctl, take 2");
    return address;
  }
  // Reached only when no interface is named "en0".
  sys::Log::error("UIDevice", "Error: if_nametoindex error");
  return std::nullopt;
}

}  // namespace mirevo
