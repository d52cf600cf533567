#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/HeldRequests.h"

namespace mirevo::testing {

// Replies a test keeps on the wire until it lets them go, by operation: the
// screen can be driven while its request is still running, and the test
// decides when (and in which order) the answers arrive. Server threads wait
// in `waitWhileHeld`; `releaseAll` (the server stopping) frees every one.
class ReplyHolds {
 public:
  // Later requests of `operation` wait until `release(operation)`.
  void hold(const std::string& operation) {
    std::lock_guard lock(mutex_);
    held_[operation] = true;
  }
  // Lets every waiting reply of `operation` go, and those that come later.
  void release(const std::string& operation) {
    {
      std::lock_guard lock(mutex_);
      held_.erase(operation);
    }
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
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      held_.clear();
    }
    changed_.notify_all();
  }

  // Called by a server thread before it answers `operation`.
  void waitWhileHeld(const std::string& operation) {
    std::unique_lock lock(mutex_);
    if (stopping_ || !held_.contains(operation)) return;
    const HeldRequests::Scope held;
    ++waiting_[operation];
    changed_.wait(lock, [&] { return stopping_ || !held_.contains(operation); });
    --waiting_[operation];
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, bool> held_;
  std::map<std::string, size_t> waiting_;
  bool stopping_ = false;
};

}  // namespace mirevo::testing
