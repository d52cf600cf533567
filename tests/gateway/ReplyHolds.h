#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
  // Only the next request of `operation` waits until `release(operation)`;
  // later ones are answered as usual, so the test decides that the first
  // reply comes last.
  void holdNext(const std::string& operation) {
    std::lock_guard lock(mutex_);
    ++next_[operation];
  }
  // Lets every waiting reply of `operation` go, and those that come later.
  // They stop counting as held at once, so a wait for rest that follows
  // waits for them.
  void release(const std::string& operation) {
    {
      std::lock_guard lock(mutex_);
      held_.erase(operation);
      next_.erase(operation);
      ++releases_[operation];
      waiting_.erase(operation);
    }
    changed_.notify_all();
  }
  // How many replies of `operation` are waiting now.
  size_t waiting(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    const auto it = waiting_.find(operation);
    return it == waiting_.end() ? 0 : it->second.size();
  }
  // Frees every waiting reply for good (the server is stopping).
  void releaseAll() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      held_.clear();
      next_.clear();
      waiting_.clear();
    }
    changed_.notify_all();
  }

  // Called by a server thread before it answers `operation`.
  void waitWhileHeld(const std::string& operation) {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    if (const auto next = next_.find(operation); next != next_.end() && next->second > 0) {
      --next->second;
    } else if (!held_.contains(operation)) {
      return;
    }
    waitForRelease(lock, operation);
  }
  // Called by a server thread whose reply waits, whatever is held, until
  // the next `release(operation)`.
  void waitForRelease(const std::string& operation) {
    std::unique_lock lock(mutex_);
    if (!stopping_) waitForRelease(lock, operation);
  }

 private:
  void waitForRelease(std::unique_lock<std::mutex>& lock, const std::string& operation) {
    const size_t releases = releases_[operation];
    // Counted as held until the release, which ends the count itself rather
    // than leaving it to this thread's waking.
    waiting_[operation].push_back(std::make_unique<HeldRequests::Scope>());
    changed_.wait(lock, [&] { return stopping_ || releases_[operation] != releases; });
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, bool> held_;
  std::map<std::string, size_t> next_;      // requests still to hold once
  std::map<std::string, size_t> releases_;  // how often each was released
  std::map<std::string, std::vector<std::unique_ptr<HeldRequests::Scope>>> waiting_;
  bool stopping_ = false;
};

}  // namespace mirevo::testing
