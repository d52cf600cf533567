#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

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

// A gate a test's own handler keeps replies at on purpose: each reply
// waiting at it counts as held from its arrival until the test opens the
// gate (the opening ends the count, not the waiting thread's waking, so a
// wait for rest that follows waits for those replies). An `Opener` opens it
// when the test ends, however it ends.
class ReplyGate {
 public:
  class Opener {
   public:
    explicit Opener(std::shared_ptr<ReplyGate> gate) : gate_(std::move(gate)) {}
    ~Opener() { gate_->open(); }
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

   private:
    std::shared_ptr<ReplyGate> gate_;
  };

  // Called by a server thread: waits until the gate opens.
  void pass() {
    std::unique_lock lock(mutex_);
    if (open_) return;
    held_.push_back(std::make_unique<HeldRequests::Scope>());
    opened_.wait(lock, [this] { return open_; });
  }
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
      held_.clear();
    }
    opened_.notify_all();
  }
  size_t waiting() const {
    std::lock_guard lock(mutex_);
    return held_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  std::vector<std::unique_ptr<HeldRequests::Scope>> held_;
};

}  // namespace mirevo::testing
