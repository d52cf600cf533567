#pragma once

#include <chrono>
#include <functional>

#include "platform/sys/Activity.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::testing {

// The waits of the tests whose virtual clock stands while they wait: only
// the test moves it. Each runs the main loop and gives up after `limit`
// seconds of real time, a generous limit that only a failure reaches. They
// look again whenever the loop is woken (posted work, the end of a transfer
// or queue task, a reply held or let go), never polling.
// (The waits that let the clock move as the application's time would pass
// are in RestWaits.h; running what is ready without waiting is the
// driver's `settle`.)

inline constexpr double kGenerousLimit = 30;

// Runs the main loop, the clock standing, until `condition` holds (looked at
// after the loop has run what was ready); whether it did within `limit`.
inline bool waitWithClockStanding(const std::function<bool()>& condition, double limit = kGenerousLimit) {
  auto& loop = sys::RunLoop::main();
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(sys::Seconds(limit));
  while (true) {
    loop.runUntilIdle();
    if (condition()) return true;
    if (loop.isStopRequested() || std::chrono::steady_clock::now() >= deadline) return false;
    loop.waitForWork(deadline);
  }
}

// Every request sent has been answered (but those a peer holds on purpose),
// no queue task runs (but one waiting for such a reply) and the main loop
// has run what their ends brought.
inline bool repliesAreIn() {
  return sys::Activity::shared().running().empty() && !sys::RunLoop::main().hasReadyWork();
}

// Waits, the clock standing, until every reply is in (`repliesAreIn`): a
// passing message the replies brought, or a state a short timer is about to
// end, is still there to read, and a retry or time-out due later has not
// come. Whether they came in within `limit`.
inline bool waitForReplies(double limit = kGenerousLimit) { return waitWithClockStanding(repliesAreIn, limit); }

}  // namespace mirevo::testing
