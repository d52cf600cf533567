#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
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

// A gate a test's own handler keeps chosen replies at on purpose (the first
// of two requests of one operation, say), so that they arrive when the test
// lets them, in the order it wants. The handler calls `pass()`, or the
// function `waiter()` gives, where the reply should wait. Each waiting reply
// counts as held from its arrival until the gate opens (the opening ends the
// count, not the waiting thread's waking, so a wait for rest that follows
// waits for those replies). The gate opens when its owner goes, or when an
// `Opener` goes, so no server thread waits past the test.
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

  ReplyGate() = default;
  ~ReplyGate() { open(); }
  ReplyGate(const ReplyGate&) = delete;
  ReplyGate& operator=(const ReplyGate&) = delete;

  // On a server thread: waits while the gate is shut.
  void pass() { state_->pass(); }
  // The same, for a handler that may outlive the gate.
  std::function<void()> waiter() const {
    return [state = state_] { state->pass(); };
  }
  void open() { state_->open(); }
  // How many replies wait at the gate now.
  size_t waiting() const { return state_->waiting(); }

 private:
  struct State {
    void pass() {
      std::unique_lock lock(mutex);
      if (isOpen) return;
      held.push_back(std::make_unique<HeldRequests::Scope>());
      ++count;
      opened.wait(lock, [&] { return isOpen; });
      --count;
    }
    void open() {
      std::vector<std::unique_ptr<HeldRequests::Scope>> ended;
      {
        std::lock_guard lock(mutex);
        isOpen = true;
        ended.swap(held);
      }
      ended.clear();
      opened.notify_all();
    }
    size_t waiting() const {
      std::lock_guard lock(mutex);
      return count;
    }
    mutable std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
    size_t count = 0;
    std::vector<std::unique_ptr<HeldRequests::Scope>> held;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace mirevo::testing
