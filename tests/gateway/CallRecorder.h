#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <vector>

namespace mirevo::testing {

// The calls a loopback peer has understood, in arrival order, for tests to
// read and wait for. `Call` has an `operation` text. Thread-safe: the server
// threads add while the test thread reads.
template <class Call>
class CallRecorder {
 public:
  void add(Call call) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(call));
    }
    arrived_.notify_all();
  }

  std::vector<Call> all() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  std::vector<Call> matching(std::string_view operation) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    for (const auto& call : calls_) {
      if (call.operation == operation) out.push_back(call);
    }
    return out;
  }

  bool waitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
  }

  void clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<Call> calls_;
};

}  // namespace mirevo::testing
