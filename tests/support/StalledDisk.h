#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/sys/StoreWriter.h"

namespace mirevo::testing {

// Holds every store write at the disk until `release()`, or for `hold` at
// most: a caller that waited for its write would wait as long. With no
// release it is a slow disk. By default the hold outlasts any limit a test
// waits for, so no busy machine makes a write land before the test lets it.
class StalledDisk {
 public:
  explicit StalledDisk(std::chrono::milliseconds hold = std::chrono::minutes(1)) {
    sys::StoreWriter::setGateForTesting([this, hold] {
      std::unique_lock lock(mutex_);
      ++reached_;
      changed_.notify_all();
      changed_.wait_for(lock, hold, [this] { return released_; });
    });
  }
  ~StalledDisk() {
    release();
    sys::StoreWriter::setGateForTesting(nullptr);
    sys::StoreWriter::flushAll();  // no write is left inside this gate

  }
  StalledDisk(const StalledDisk&) = delete;
  StalledDisk& operator=(const StalledDisk&) = delete;

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Waits until `count` writes have reached the disk; false after a while.
  bool waitForWrites(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return reached_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int reached_ = 0;
  bool released_ = false;
};

// How long `action` keeps its caller.
template <class Action>
std::chrono::milliseconds timeTaken(Action&& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace mirevo::testing
