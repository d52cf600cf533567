#pragma once

#include <atomic>
#include <cstddef>

#include "platform/sys/Activity.h"

namespace mirevo::testing {

// Requests the loopback peers hold back on purpose, counted from their
// arrival to their release: they stay on the wire until the test lets them
// go, so a wait for rest does not wait for them. The test main installs the
// link once; a peer holds a request inside a `Scope`.
class HeldRequests {
 public:
  class Scope {
   public:
    Scope() { add(1); }
    ~Scope() { add(-1); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static size_t count() { return static_cast<size_t>(counter().load()); }
  static void installLink() { sys::Activity::shared().setHeldRequestsLink([] { return count(); }); }

 private:
  static std::atomic<long>& counter() {
    static std::atomic<long> held{0};
    return held;
  }
  static void add(long delta) {
    counter() += delta;
    sys::Activity::changed();
  }
};

}  // namespace mirevo::testing
