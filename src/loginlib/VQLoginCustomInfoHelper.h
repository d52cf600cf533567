#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/RunLoop.h"

namespace mirevo {

// Small helpers of the login library: the version rule, the network type,
// date texts, IPv4 conversions and a guard against repeated taps.
class VQLoginCustomInfoHelper {
 public:
  // Packs "a.b.c" right-aligned into the top bytes of a 32-bit word, the last
  // part in the most significant byte (five or more parts give 0).
  static uint64_t getIntFromString(std::string_view text, std::string_view separator);
  // "WIFI", "3G" (any cellular route) or "Newwork Not Connected".
  static std::string getNetworkType();
  // "yyyy-MM-dd HH:mm:ss" in the device's local time zone, whole seconds.
  static std::optional<std::string> stringFromDate(std::optional<sys::WallTime> date);
  static std::optional<sys::WallTime> dateFromString(std::string_view text);
  // The address as it lies in memory in network byte order (first octet in the low byte).
  static uint64_t getIntFromIP4(std::string_view text);
  static std::optional<std::string> getIP4FromInt(uint64_t address);
  // True for a tap that comes less than the interval (ms; negative means 500)
  // after the last accepted one. For the main thread.
  static bool fastClicked(double intervalMs);
  static bool fastClicked() { return fastClicked(500); }
};

}  // namespace mirevo
