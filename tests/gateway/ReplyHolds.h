#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tests/support/HeldRequests.h"

namespace mirevo::testing {

// Replies a test keeps on the wire until it lets them go, by operation: the
// screen can be driven while its request is still running, and the test
// decides when (and in which order) the answers arrive. Server threads wait
// in `waitWhileHeld`; `releaseAll` (the server stopping) frees every one. A
// reply counts as held from its arrival until its release, which ends the
// count at once, before the waiting thread has even woken: a wait for rest
// that follows the release waits for that reply.
class ReplyHolds {
 public:
  // Later requests of `operation` wait until `release(operation)`.
  void hold(const std::string& operation) {
    std::lock_guard lock(mutex_);
    held_[operation] = true;
  }
  // Lets every waiting reply of `operation` go, and those that come later.
  void release(const std::string& operation) {
    std::list<HeldRequests::Scope> ended;
    {
      std::lock_guard lock(mutex_);
      held_.erase(operation);
      ended.swap(holds_[operation]);
    }
    ended.clear();
    changed_.notify_all();
  }
  // How many replies of `operation` are waiting now.
  size_t waiting(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    const auto it = waiting_.find(operation);
    return it == waiting_.end() ? 0 : it->second;
  }
  // Frees every waiting reply for good (the server is stopping).
  void releaseAll() {
    std::map<std::string, std::list<HeldRequests::Scope>> ended;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      held_.clear();
      ended.swap(holds_);
    }
    ended.clear();
    changed_.notify_all();
  }

  // Called by a server thread before it answers `operation`.
  void waitWhileHeld(const std::string& operation) {
    std::unique_lock lock(mutex_);
    if (stopping_ || !held_.contains(operation)) return;
    holds_[operation].emplace_back();  // ended by the release
    ++waiting_[operation];
    changed_.wait(lock, [&] { return stopping_ || !held_.contains(operation); });
    --waiting_[operation];
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, bool> held_;
  std::map<std::string, size_t> waiting_;
  std::map<std::string, std::list<HeldRequests::Scope>> holds_;
  bool stopping_ = false;
};

// One gate a test's own handler holds chosen replies at (the first of two
// requests of one operation, say), so that they arrive when the test lets
// them, in the order it wants. The handler calls `waiter()`'s function where
// the reply should wait; `open` lets every waiting reply go and those that
// come later; the replies count as held until then. Closing the gate's
// owner opens it, so no server thread waits past the test.
class ReplyGate {
 public:
  ReplyGate() = default;
  ~ReplyGate() { open(); }
  ReplyGate(const ReplyGate&) = delete;
  ReplyGate& operator=(const ReplyGate&) = delete;

  // For the handler (on a server thread): waits while the gate is closed.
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
      holds.emplace_back();  // ended by the opening
      ++count;
      changed.wait(lock, [&] { return isOpen; });
      --count;
    }
    void open() {
      std::list<HeldRequests::Scope> ended;
      {
        std::lock_guard lock(mutex);
        isOpen = true;
        ended.swap(holds);
      }
      ended.clear();
      changed.notify_all();
    }
    size_t waiting() const {
      std::lock_guard lock(mutex);
      return count;
    }
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool isOpen = false;
    size_t count = 0;
    std::list<HeldRequests::Scope> holds;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace mirevo::testing
