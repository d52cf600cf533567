#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/TimeZone.h"

namespace mirevo::testing::server_clock {

// The sample servers' clock: the run loop's calendar time, so that in tests
// what they stamp follows the application's virtual clock, and under
// `make run` the real time. They keep Beijing time.
const sys::TimeZone& zone();
inline constexpr const char* kZoneText = "+0800";
int64_t now();
// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" of a moment in the servers' zone.
std::string dayText(int64_t utcSeconds);
std::string secondText(int64_t utcSeconds);

}  // namespace mirevo::testing::server_clock
