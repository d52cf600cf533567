#include "tests/gateway/ServerClock.h"

#include <cstdio>

namespace mirevo::testing::server_clock {

const sys::TimeZone& zone() {
  static const sys::TimeZone beijing = sys::TimeZone::fixed(8 * 3600, "UTC+08:00");
  return beijing;
}

int64_t now() { return sys::wallSeconds(); }

std::string dayText(int64_t utcSeconds) { return sys::dayText(utcSeconds, zone()); }

std::string secondText(int64_t utcSeconds) {
  char seconds[4];
  std::snprintf(seconds, sizeof seconds, ":%02d", static_cast<int>(((utcSeconds % 60) + 60) % 60));
  return sys::minuteText(utcSeconds, zone()) + seconds;
}

}  // namespace mirevo::testing::server_clock
