#pragma once

#include <chrono>
#include <cstdint>

#include "platform/sys/RunLoop.h"
#include "platform/sys/TimeZone.h"

namespace mirevo::testing {

// Moves the virtual clock on to the next `minuteOfDay` (minutes after
// midnight) in the device's zone, half a second into that minute, running
// whatever falls due on the way.
inline void moveClockToNextMinuteOfDay(int minuteOfDay) {
  constexpr int64_t kDay = 86400;
  const auto& zone = sys::TimeZone::device();
  const int64_t now = sys::wallSeconds();
  const int64_t local = now + zone.offsetAt(now);
  int64_t wanted = local - ((local % kDay) + kDay) % kDay + int64_t{minuteOfDay} * 60;
  if (wanted <= local) wanted += kDay;
  const auto target = sys::wallTimeOf(wanted - zone.offsetAt(now)) + std::chrono::milliseconds(500);
  auto& loop = sys::RunLoop::main();
  loop.advance(std::chrono::duration_cast<sys::Seconds>(target - loop.wallNow()));
}

}  // namespace mirevo::testing
