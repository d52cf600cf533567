#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mirevo::testing {

// What a loopback server has received, in arrival order, for tests to read
// and wait for. `Key` names the text member calls are picked out by (an
// operation, a path), or is nullptr where calls are all alike. Thread-safe:
// the server threads add while the test thread reads. A recorder given a
// bound keeps only that many of the latest calls, so that a server that runs
// for hours keeps its memory (tests leave it unbounded and read every call).
template <class Call, auto Key = &Call::operation>
class CallRecorder {
 public:
  static constexpr bool kHasKey = !std::is_null_pointer_v<decltype(Key)>;

  static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

  void add(Call call) {
    {
      std::lock_guard lock(mutex_);
      if (bound_ == 0) return;
      if (calls_.size() >= bound_) calls_.pop_front();
      calls_.push_back(std::move(call));
    }
    arrived_.notify_all();
  }

  // Keeps at most `bound` calls from now on, the latest ones.
  void setBound(size_t bound) {
    std::lock_guard lock(mutex_);
    bound_ = bound;
    while (calls_.size() > bound_) calls_.pop_front();
  }

  std::vector<Call> all() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
  }

  std::vector<Call> matching(std::string_view key) const
    requires kHasKey
  {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), keyIs(key));
    return out;
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }

  // Blocks until at least `count` calls have arrived or `timeout` passes.
  bool waitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
  }

  // The same, counting only the calls whose key is `key`.
  bool waitFor(std::string_view key, size_t count, std::chrono::milliseconds timeout) const
    requires kHasKey
  {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] {
      return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), keyIs(key))) >= count;
    });
  }

  void clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

 private:
  static auto keyIs(std::string_view key) {
    return [key](const Call& call) { return call.*Key == key; };
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::deque<Call> calls_;
  size_t bound_ = kUnbounded;
};

}  // namespace mirevo::testing
