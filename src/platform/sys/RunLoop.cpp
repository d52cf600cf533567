#include "platform/sys/RunLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <future>
#include <optional>

namespace mirevo::sys {
namespace {

// The platform's floor for a repeating timer's interval; also keeps a zero
// interval from spinning forever.
constexpr Nanos kMinimumRepeatInterval = std::chrono::microseconds(100);

// How long the calling thread has waited for a processor while ready to
// run, as the system counts it; nothing where it does not say. The file
// stays open for the thread's life, so a reading costs one read.
std::optional<Nanos> waitForAProcessorOfThisThread() {
  struct SchedulerFile {
    int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    ~SchedulerFile() {
      if (fd >= 0) ::close(fd);
    }
  };
  thread_local const SchedulerFile file;
  if (file.fd < 0) return std::nullopt;
  // "<time on a processor> <time waiting for one> <slices>", in nanoseconds.
  char text[96];
  const ssize_t n = ::pread(file.fd, text, sizeof text - 1, 0);
  if (n <= 0) return std::nullopt;
  text[n] = '\0';
  char* end = nullptr;
  std::strtoull(text, &end, 10);
  const char* waited = end;
  const unsigned long long value = std::strtoull(waited, &end, 10);
  if (end == waited) return std::nullopt;
  return Nanos(static_cast<Nanos::rep>(value));
}

}  // namespace

// ---------------------------------------------------------------- Timer

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  loop_.unschedule(this);
}

void Timer::fire() {
  if (!valid_) return;
  if (!repeats_) invalidate();
  if (callback_) callback_(*this);
}

// ---------------------------------------------------------------- RunLoop

RunLoop::RunLoop()
    : mainThread_(std::this_thread::get_id()),
      realStart_(std::chrono::steady_clock::now()),
      wallStart_(std::chrono::system_clock::now()) {}

RunLoop& RunLoop::main() {
  // Lives for the whole process: threads may still post to it at exit.
  static RunLoop* loop = new RunLoop();
  return *loop;
}

bool RunLoop::isMainThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == mainThread_;
}

void RunLoop::bindToCurrentThread() {
  std::lock_guard lock(mutex_);
  mainThread_ = std::this_thread::get_id();
}

void RunLoop::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Seconds interval, bool repeats,
                                              Timer::Callback callback, RunLoopMode mode) {
  auto timer = std::shared_ptr<Timer>(new Timer(*this, interval, repeats, mode, std::move(callback)));
  Nanos step = std::max(toNanos(interval), Nanos(0));
  if (repeats) step = std::max(step, kMinimumRepeatInterval);
  timer->fireAt_ = now() + step;
  schedule(timer);
  return timer;
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer) {
  timer->order_ = ++timerOrder_;
  timers_.emplace(std::make_pair(timer->fireAt_, timer->order_), timer);
  wake_.notify_all();
}

void RunLoop::unschedule(Timer* timer) {
  auto range = timers_.equal_range({timer->fireAt_, timer->order_});
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.get() == timer) {
      timers_.erase(it);
      return;
    }
  }
}

bool RunLoop::canFire(const Timer& timer) const {
  return mode_ == RunLoopMode::Common || timer.mode() == RunLoopMode::Common ||
         timer.mode() == mode_;
}

std::shared_ptr<Timer> RunLoop::nextDueTimer(Nanos limit) {
  for (const auto& [key, timer] : timers_) {
    if (key.first > limit) break;
    if (canFire(*timer)) return timer;
  }
  return nullptr;
}

std::optional<Nanos> RunLoop::nextEligibleFireTime() const {
  for (const auto& [key, timer] : timers_) {
    if (canFire(*timer)) return key.first;
  }
  return std::nullopt;
}

std::optional<Nanos> RunLoop::nextOneShotFireTime() const {
  for (const auto& [key, timer] : timers_) {
    if (!timer->repeats() && canFire(*timer)) return key.first;
  }
  return std::nullopt;
}

bool RunLoop::hasReadyWork() const {
  {
    std::lock_guard lock(mutex_);
    if (!tasks_.empty()) return true;
  }
  const auto next = nextEligibleFireTime();
  return next && *next <= now();
}

void RunLoop::fireTimer(const std::shared_ptr<Timer>& timer) {
  unschedule(timer.get());
  if (timer->repeats()) {
    const Nanos step = std::max(toNanos(timer->interval()), kMinimumRepeatInterval);
    const Nanos current = now();
    // Missed intervals are skipped rather than fired in a burst.
    do {
      timer->fireAt_ += step;
    } while (timer->fireAt_ <= current);
    schedule(timer);
  } else {
    timer->valid_ = false;
  }
  measure([&] {
    if (timer->callback_) timer->callback_(*timer);
  });
}

void RunLoop::performAfter(const void* owner, std::string key, Seconds delay,
                           std::function<void()> call) {
  pruneDelayedCalls();
  auto timer = scheduleTimer(delay, false, [call = std::move(call)](Timer&) { call(); });
  delayedCalls_.push_back({owner, std::move(key), timer});
}

void RunLoop::cancelPerforms(const void* owner) {
  for (auto& c : delayedCalls_) {
    if (c.owner != owner) continue;
    if (auto t = c.timer.lock()) t->invalidate();
  }
  pruneDelayedCalls();
}

void RunLoop::cancelPerform(const void* owner, const std::string& key) {
  for (auto& c : delayedCalls_) {
    if (c.owner != owner || c.key != key) continue;
    if (auto t = c.timer.lock()) t->invalidate();
  }
  pruneDelayedCalls();
}

void RunLoop::pruneDelayedCalls() {
  std::erase_if(delayedCalls_, [](const DelayedCall& c) {
    auto t = c.timer.lock();
    return !t || !t->isValid();
  });
}

void RunLoop::useVirtualClock() {
  virtualNow_ = now();
  virtual_ = true;
}

void RunLoop::useRealClock() { virtual_ = false; }

Nanos RunLoop::now() const {
  if (virtual_) return virtualNow_;
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - realStart_);
}

WallTime RunLoop::wallNow() const {
  if (virtual_) return wallStart_ + std::chrono::duration_cast<WallTime::duration>(virtualNow_.load());
  return std::chrono::system_clock::now();
}

void RunLoop::advance(Seconds d) {
  assert(virtual_ && "advance() needs the virtual clock");
  const Nanos target = virtualNow_.load() + std::max(toNanos(d), Nanos(0));
  while (true) {
    while (runOnePostedTask()) {
    }
    auto timer = nextDueTimer(target);
    if (!timer) break;
    virtualNow_ = std::max(virtualNow_.load(), timer->fireAt_);
    fireTimer(timer);
  }
  virtualNow_ = target;
}

bool RunLoop::runOnePostedTask() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  measure(task);
  return true;
}

size_t RunLoop::runUntilIdle() {
  size_t ran = 0;
  while (true) {
    if (runOnePostedTask()) {
      ++ran;
      continue;
    }
    // A stopping application fires no more timers: a flood of them that
    // fell due (a report for every key of a long text) would hold the stop
    // off, and what they start (a fetch, a retry) is not wanted any more.
    if (isStopRequested()) break;
    auto timer = nextDueTimer(now());
    if (!timer) break;
    fireTimer(timer);
    ++ran;
  }
  return ran;
}

void RunLoop::run() {
  while (true) {
    runUntilIdle();
    std::unique_lock lock(mutex_);
    if (stopRequested_) {
      stopRequested_ = false;
      return;
    }
    if (!tasks_.empty()) continue;
    const auto next = virtual_ ? std::nullopt : nextEligibleFireTime();
    auto ready = [this] { return stopRequested_ || !tasks_.empty(); };
    if (next) {
      wake_.wait_until(lock, realStart_ + *next, ready);
    } else {
      wake_.wait(lock, ready);
    }
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
}

bool RunLoop::isStopRequested() const {
  std::lock_guard lock(mutex_);
  return stopRequested_;
}

void RunLoop::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

void RunLoop::waitForWork(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  auto wakeAt = deadline;
  if (!virtual_) {
    if (auto next = nextEligibleFireTime()) wakeAt = std::min(wakeAt, realStart_ + *next);
  }
  wake_.wait_until(lock, wakeAt, [this] { return stopRequested_ || woken_ || !tasks_.empty(); });
  woken_ = false;
}

bool RunLoop::runUntil(const std::function<bool()>& condition, Seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
  while (true) {
    runUntilIdle();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::unique_lock lock(mutex_);
    // A stop ends the wait at once and is left for the run around it.
    if (stopRequested_) return false;
    if (!tasks_.empty()) continue;
    auto wakeAt = deadline;
    if (!virtual_) {
      if (auto next = nextEligibleFireTime()) wakeAt = std::min(wakeAt, realStart_ + *next);
    }
    // A short slice, so a condition made true by another thread without a
    // posted task is still noticed.
    wakeAt = std::min(wakeAt, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    wake_.wait_until(lock, wakeAt, [this] { return stopRequested_ || woken_ || !tasks_.empty(); });
    woken_ = false;
  }
}

void RunLoop::measure(const std::function<void()>& work) {
  // The wait is read inside the span measured, so that none it counts lies
  // outside the span.
  const auto start = std::chrono::steady_clock::now();
  const auto waitedBefore = waitForAProcessorOfThisThread();
  work();
  const auto waitedAfter = waitForAProcessorOfThisThread();
  const auto spent = std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - start);
  // A machine busy with other work stretches a task without the task
  // blocking: its wait for a processor does not count against it.
  Nanos own = spent;
  if (waitedBefore && waitedAfter && *waitedAfter > *waitedBefore) own -= std::min(spent, *waitedAfter - *waitedBefore);
  std::lock_guard lock(mutex_);
  ++stats_.count;
  stats_.total += spent;
  stats_.longest = std::max(stats_.longest, own);
}

TaskStats RunLoop::taskStats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

void RunLoop::resetTaskStats() {
  std::lock_guard lock(mutex_);
  stats_ = {};
}

void RunLoop::resetForTesting() {
  auto timers = std::move(timers_);
  timers_.clear();
  for (auto& [key, timer] : timers) timer->valid_ = false;
  delayedCalls_.clear();
  // Dropped outside the lock: what a task holds may post or wake as it goes.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
    stopRequested_ = false;
    woken_ = false;
    mainThread_ = std::this_thread::get_id();
    stats_ = {};
  }
  mode_ = RunLoopMode::Default;
  virtualNow_ = Nanos(0);
  virtual_ = true;
}

// ---------------------------------------------------------------- MainQueue

void MainQueue::async(std::function<void()> task) { RunLoop::main().post(std::move(task)); }

void MainQueue::asyncAndWait(const std::function<void()>& task) {
  auto& loop = RunLoop::main();
  if (loop.isMainThread()) {
    task();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  loop.post([&] {
    task();
    done.set_value();
  });
  finished.wait();
}

}  // namespace mirevo::sys
