/*
 * Counts due ticks and works them off on the queue with at most one runner at a time. `tickDue`
 * bumps the count and posts a runner only when none is active, and `runDueTicks` drains until the
 * count is zero. The main loop's repeating timer calls `tickDue` each interval, and `cancel`
 * invalidates it on the main thread.
 */
#include "platform/sys/DispatchTimer.h"

namespace mirevo::sys {

std::shared_ptr<DispatchTimer> DispatchTimer::start(DispatchQueue& queue, Seconds interval, Handler handler) {
  auto timer = std::make_shared<DispatchTimer>(queue, std::move(handler));
  // The first tick falls due at once, before the loop timer exists.
  timer->tickDue();
  if (RunLoop::main().isMainThread()) {
    timer->scheduleOnLoop(interval);
  } else {
    MainQueue::async([timer, interval] { timer->scheduleOnLoop(interval); });
  }
  return timer;
}

void DispatchTimer::scheduleOnLoop(Seconds interval) {
  if (isCancelled()) return;
  // The loop holds the timer and its callback holds this object: that is
  // what keeps a running countdown alive. Invalidating lets both go.
  loopTimer_ = RunLoop::main().scheduleTimer(
      interval, true,
      [self = shared_from_this()](Timer& timer) {
        if (self->isCancelled()) {
          timer.invalidate();
          return;
        }
        self->tickDue();
      },
      RunLoopMode::Common);
}

void DispatchTimer::cancel() {
  // The exchange makes repeated cancels a no-op; the weak capture keeps the posted task from
  // holding the timer alive.
  if (cancelled_.exchange(true)) return;
  MainQueue::async([weak = weak_from_this()] {
    if (const auto self = weak.lock()) {
      if (const auto timer = self->loopTimer_.lock()) timer->invalidate();
    }
  });
}

void DispatchTimer::tickDue() {
  {
    std::lock_guard lock(mutex_);
    ++dueTicks_;
    if (running_) return;
    running_ = true;
  }
  queue_.async([self = shared_from_this()] { self->runDueTicks(); });
}

void DispatchTimer::runDueTicks() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (dueTicks_ == 0) {
        // Cleared under the lock `tickDue` checks, so a tick filed meanwhile is either taken by
        // this loop or starts a new runner.
        running_ = false;
        return;
      }
      --dueTicks_;
    }
    if (!isCancelled()) handler_(*this);
  }
}

}  // namespace mirevo::sys
