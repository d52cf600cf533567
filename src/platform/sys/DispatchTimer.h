#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::sys {

// A repeating timer source. Its ticks fall due on the main run loop's clock
// (virtual in tests, in every loop mode) and each runs its handler on the
// given queue: the first at once, then one every interval, one tick at a
// time and in order, even on a concurrent queue. It keeps itself alive until
// it is cancelled; `cancel` may be called from any thread, the handler
// included, and no tick starts after it.
class DispatchTimer : public std::enable_shared_from_this<DispatchTimer> {
 public:
  using Handler = std::function<void(DispatchTimer&)>;

  static std::shared_ptr<DispatchTimer> start(DispatchQueue& queue, Seconds interval, Handler handler);

  void cancel();
  bool isCancelled() const { return cancelled_.load(); }

  DispatchTimer(DispatchQueue& queue, Handler handler) : queue_(queue), handler_(std::move(handler)) {}

 private:
  // Files one more due tick and makes sure a runner works the ticks off.
  void tickDue();
  void runDueTicks();
  // Main thread: the loop's timer that counts the interval.
  void scheduleOnLoop(Seconds interval);

  DispatchQueue& queue_;
  Handler handler_;
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  size_t dueTicks_ = 0;
  bool running_ = false;
  std::weak_ptr<Timer> loopTimer_;
};

}  // namespace mirevo::sys
