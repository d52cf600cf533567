#pragma once

#include "platform/sys/Activity.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Rest.h"

namespace mirevo::testing {

// Runs the main loop until every request sent has been answered (but those
// a peer holds on purpose), no queue task runs and the loop has run what
// their ends brought, for up to `limit` seconds of real time: a generous
// limit that only a failure reaches. The clock stands, unlike in a wait for
// rest: a passing message the replies brought, or a state a short timer is
// about to end, is still there to read. Whether the replies came in.
inline bool repliesIn(double limit = ui::Driver::kGenerousLimit) {
  return ui::Rest::waitUntil(
      [] {
        const auto& activity = sys::Activity::shared();
        return activity.unheldTransfers() == 0 && activity.count(sys::Activity::Kind::QueueTask) == 0 &&
               !sys::RunLoop::main().hasReadyWork();
      },
      sys::Seconds(limit));
}

}  // namespace mirevo::testing
