#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/RunLoop.h"

namespace mirevo::ui {

// When the application has come to rest: no transfer is on the wire (but
// those a test's peers hold on purpose), no task waits or runs on a dispatch
// or operation queue, no work is ready on the main loop (a posted task, a
// timer due, a layout pass), no one-shot timer falls due within `kHorizon`
// (what drives an animation, a transition, a scroll coming to rest, a
// message's countdown) and no passing message is on screen. Repeating timers
// (a carousel, a countdown) never keep it from rest; nor does a loading look,
// which waits for its request. A person's next move, a piped script's next
// line and a test's next step all come once the application is at rest.
// Main thread only.
class Rest {
 public:
  // Longer than any animation or message countdown; a one-shot timer further
  // off (a time-out, a retry) is something the application merely waits for.
  static constexpr double kHorizon = 2;

  // What keeps the application from rest now, a line each ("1 request
  // (order/listn)"); empty at rest.
  static std::vector<std::string> whatRuns();
  static bool isAtRest();

  // Runs what is ready on the main loop, and the layout pass, until nothing
  // is left; the clock does not move.
  static void settle();

  // Runs the main loop until the application is at rest, or until `limit` of
  // real time has passed or a stop is asked for; whether it came to rest.
  // Woken by what it waits for, never polling. On the virtual clock, once
  // nothing away from the main loop runs, the clock moves on to what is due
  // within the horizon, as real time would; it never moves while a reply is
  // on the wire.
  static bool waitForRest(sys::Seconds limit);
  // The same, until `condition` holds (looked at after every turn).
  static bool waitUntil(const std::function<bool()>& condition, sys::Seconds limit);
};

}  // namespace mirevo::ui
