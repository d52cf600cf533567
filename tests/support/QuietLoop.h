#pragma once

#include "platform/sys/Activity.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::testing {

// Nothing runs away from the main loop (no transfer on the wire but those a
// peer holds on purpose, no task on a queue) and nothing is ready on it: a
// late reply or callback would have shown. Rest without moving the clock,
// for tests that look at what falls due later on the virtual clock (a retry,
// a time-out) and move the clock themselves.
inline bool isQuiet() {
  auto& activity = sys::Activity::shared();
  return activity.unheldTransfers() == 0 && activity.count(sys::Activity::Kind::QueueTask) == 0 &&
         !sys::RunLoop::main().hasReadyWork();
}

// Runs the main loop, its clock standing, until it is quiet; whether it was
// within `limit` of real time, a generous limit only a failure reaches.
inline bool waitUntilQuiet(sys::Seconds limit = sys::Seconds(30)) {
  return sys::RunLoop::main().runUntil(isQuiet, limit);
}

}  // namespace mirevo::testing
