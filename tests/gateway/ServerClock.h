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
// Seconds since the servers' midnight of a moment.
int64_t secondOfDay(int64_t utcSeconds);
// The moment of the servers' day now that reads `hour`:`minute`.
int64_t todayAt(int hour, int minute);

// Sets the servers' clock apart from the device's while it lives: it reads
// `at` now and runs on with the run loop's clock from there. One at a time.
class SetForTesting {
 public:
  explicit SetForTesting(int64_t at);
  ~SetForTesting();
  SetForTesting(const SetForTesting&) = delete;
  SetForTesting& operator=(const SetForTesting&) = delete;
};

}  // namespace mirevo::testing::server_clock
