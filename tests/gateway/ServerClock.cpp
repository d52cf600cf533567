/*
 * Keeps the sample servers' clock as the wall clock plus one shared atomic offset, which
 * SetForTesting sets and its destructor clears, and reads moments in a fixed UTC+8 zone.
 * Remainders are taken as ((x % n) + n) % n so that a negative moment still lands in range.
 */
#include "tests/gateway/ServerClock.h"

#include <atomic>
#include <cstdio>

namespace mirevo::testing::server_clock {
namespace {

constexpr int64_t kDay = 86400;

// How far a test has set the servers' clock from the run loop's; the
// servers read it on their own threads.
std::atomic<int64_t>& offset() {
  static std::atomic<int64_t> seconds{0};
  return seconds;
}

}  // namespace

const sys::TimeZone& zone() {
  static const sys::TimeZone beijing = sys::TimeZone::fixed(8 * 3600, "UTC+08:00");
  return beijing;
}

int64_t now() { return sys::wallSeconds() + offset().load(); }

std::string dayText(int64_t utcSeconds) { return sys::dayText(utcSeconds, zone()); }

std::string secondText(int64_t utcSeconds) {
  char seconds[4];
  // For -1 seconds, -1 % 60 is -1, plus 60 is 59, so the text is ":59". Four bytes hold the colon,
  // two digits and the terminator.
  std::snprintf(seconds, sizeof seconds, ":%02d", static_cast<int>(((utcSeconds % 60) + 60) % 60));
  return sys::minuteText(utcSeconds, zone()) + seconds;
}

int64_t secondOfDay(int64_t utcSeconds) {
  const int64_t local = utcSeconds + zone().offsetAt(utcSeconds);
  return ((local % kDay) + kDay) % kDay;
}

int64_t todayAt(int hour, int minute) {
  const int64_t at = now();
  return at - secondOfDay(at) + int64_t{hour} * 3600 + int64_t{minute} * 60;
}

// Stored as a difference, so now() returns `at` at once and then advances with the wall clock.
SetForTesting::SetForTesting(int64_t at) { offset() = at - sys::wallSeconds(); }

SetForTesting::~SetForTesting() { offset() = 0; }

}  // namespace mirevo::testing::server_clock
