#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace mirevo::sys {

using Seconds = std::chrono::duration<double>;
using Nanos = std::chrono::nanoseconds;
using WallTime = std::chrono::system_clock::time_point;

// Modes of the run loop: a timer scheduled in Default does not fire while the
// loop runs in Tracking (a scroll view being dragged); Common fires in both.
enum class RunLoopMode { Default, Tracking, Common };

class RunLoop;

// A one-shot or repeating timer on the main run loop.
class Timer {
 public:
  using Callback = std::function<void(Timer&)>;

  void invalidate();
  bool isValid() const { return valid_; }
  Seconds interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  RunLoopMode mode() const { return mode_; }
  // Fires now, outside its schedule; a one-shot timer is then invalid.
  void fire();

 private:
  friend class RunLoop;
  Timer(RunLoop& loop, Seconds interval, bool repeats, RunLoopMode mode, Callback callback)
      : loop_(loop), interval_(interval), repeats_(repeats), mode_(mode), callback_(std::move(callback)) {}

  RunLoop& loop_;
  Seconds interval_;
  bool repeats_;
  RunLoopMode mode_;
  Callback callback_;
  Nanos fireAt_{0};
  uint64_t order_ = 0;
  bool valid_ = true;
};

// Time spent by main-thread tasks, kept so tests can check that nothing
// blocks the main thread.
struct TaskStats {
  uint64_t count = 0;
  // The longest task, less the time its thread waited for a processor
  // meanwhile (a busy machine stretches a task without the task blocking),
  // where the system counts that wait.
  Nanos longest{0};
  Nanos total{0};
};

// The one main run loop: posted tasks, timers and delayed calls all run on the
// thread that owns it. Its clock is real in the application and virtual in
// tests, where `advance` moves time and fires what falls due, in order.
class RunLoop {
 public:
  static RunLoop& main();

  // --- threads
  bool isMainThread() const;
  // Makes the calling thread the loop's thread (tests and the application entry).
  void bindToCurrentThread();

  // --- tasks (thread-safe)
  void post(std::function<void()> task);

  // --- timers (main thread)
  std::shared_ptr<Timer> scheduleTimer(Seconds interval, bool repeats, Timer::Callback callback,
                                       RunLoopMode mode = RunLoopMode::Default);

  // Delayed calls that an owner can cancel, all of its own or one by key.
  void performAfter(const void* owner, std::string key, Seconds delay, std::function<void()> call);
  void cancelPerforms(const void* owner);
  void cancelPerform(const void* owner, const std::string& key);

  RunLoopMode currentMode() const { return mode_; }
  void setCurrentMode(RunLoopMode mode) { mode_ = mode; }

  // --- clock
  void useVirtualClock();
  void useRealClock();
  bool isVirtualClock() const { return virtual_; }
  // Monotonic time since the loop was made.
  Nanos now() const;
  // Calendar time: moves with the virtual clock in tests.
  WallTime wallNow() const;
  // Virtual clock only: moves time forward by `d`, running every task and
  // timer that falls due (including those scheduled by what fired), in order.
  void advance(Seconds d);

  // --- running
  void run();   // until stop()
  void stop();  // thread-safe
  // Thread-safe: ends a `waitForWork` in progress, so a change made away from
  // the loop (a transfer or a queue task ended) is looked at without delay.
  void wake();
  // A stop was asked for and not yet taken by `run`.
  bool isStopRequested() const;
  // Runs posted tasks and due timers until none is left; never waits. Once
  // a stop is asked for, posted tasks still run but no timer fires.
  size_t runUntilIdle();
  // Runs the loop until `condition` holds, `timeout` of real time passes or
  // a stop is requested (which the enclosing `run` then takes); returns the
  // condition's last value.
  bool runUntil(const std::function<bool()>& condition, Seconds timeout = Seconds(10));
  // Blocks until a task is posted, `wake` or `stop` is called, the next timer
  // falls due (real clock) or `deadline` passes; runs nothing itself.
  void waitForWork(std::chrono::steady_clock::time_point deadline);

  // --- what is still to come (main thread)
  // A posted task waits, or a timer that may fire in the current mode is due.
  bool hasReadyWork() const;
  // When the next one-shot timer that may fire in the current mode falls due.
  std::optional<Nanos> nextOneShotFireTime() const;

  // --- measurement
  TaskStats taskStats() const;
  void resetTaskStats();

  // Drops every task, timer and delayed call and returns to a fresh virtual
  // clock bound to the calling thread.
  void resetForTesting();

 private:
  friend class Timer;
  RunLoop();

  struct DelayedCall {
    const void* owner;
    std::string key;
    std::weak_ptr<Timer> timer;
  };

  void schedule(const std::shared_ptr<Timer>& timer);
  void unschedule(Timer* timer);
  bool canFire(const Timer& timer) const;
  std::shared_ptr<Timer> nextDueTimer(Nanos limit);
  void fireTimer(const std::shared_ptr<Timer>& timer);
  bool runOnePostedTask();
  void measure(const std::function<void()>& work);
  std::optional<Nanos> nextEligibleFireTime() const;
  void pruneDelayedCalls();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopRequested_ = false;
  bool woken_ = false;

  std::thread::id mainThread_;
  RunLoopMode mode_ = RunLoopMode::Default;
  std::multimap<std::pair<Nanos, uint64_t>, std::shared_ptr<Timer>> timers_;
  uint64_t timerOrder_ = 0;
  std::deque<DelayedCall> delayedCalls_;

  // Atomic: any thread may read the clock (`now`, `wallNow`); only the main
  // thread moves it.
  std::atomic<bool> virtual_{false};
  std::atomic<Nanos> virtualNow_{Nanos(0)};
  std::chrono::steady_clock::time_point realStart_;
  WallTime wallStart_;

  TaskStats stats_;
};

// Work for the main thread from anywhere.
struct MainQueue {
  static void async(std::function<void()> task);
  // Runs `task` on the main thread and waits for it; inline when already there.
  static void asyncAndWait(const std::function<void()>& task);
};

// Rounded, not truncated: 0.3 s must be 300 ms exactly, not a nanosecond short.
inline Nanos toNanos(Seconds s) { return std::chrono::round<Nanos>(s); }

}  // namespace mirevo::sys
