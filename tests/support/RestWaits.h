#pragma once

#include <functional>

#include "platform/sys/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Rest.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {

// The waits of the tests that let the application's time pass as a person
// waiting would see it (`ui::Rest`): once nothing runs away from the main
// loop, the virtual clock moves on to what falls due within the rest
// horizon (an animation, a message's countdown), never while a reply is on
// the wire. Each gives up after `limit` seconds of real time, a generous
// limit that only a failure reaches. (The driver's `waitFor` and
// `waitForRest` are the same waits, for a test that holds a driver.)

static_assert(kGenerousLimit == ui::Driver::kGenerousLimit);

// Until `condition` holds; whether it did.
inline bool waitFor(const std::function<bool()>& condition, double limit = kGenerousLimit) {
  return ui::Rest::waitUntil(condition, sys::Seconds(limit));
}

// Until the application has come to rest; whether it did.
inline bool waitForRest(double limit = kGenerousLimit) { return ui::Rest::waitForRest(sys::Seconds(limit)); }

}  // namespace mirevo::testing
