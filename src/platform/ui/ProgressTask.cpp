#include "platform/ui/ProgressTask.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sys/Log.h"
#include "platform/ui/ProgressOverlay.h"

namespace mirevo::ui {

// Shared by a task's thread and the main loop.
struct ProgressTaskState {
  enum class Phase { Running, Sleeping, Finished };

  std::weak_ptr<ProgressOverlay> overlay;
  bool animated = false;

  std::mutex mutex;
  std::condition_variable changed;
  // Sleeps are timers of the main run loop (virtual clock) rather than
  // sleeps of the thread.
  bool paced = false;
  Phase phase = Phase::Running;
  sys::Seconds sleepFor{0};
  bool abandoned = false;
};

namespace {

// How long the main loop waits for a paced task to reach its next sleep
// before it stops pacing it.
constexpr auto kPaceTimeout = std::chrono::seconds(10);

void awaitNextSleep(const std::shared_ptr<ProgressTaskState>& state);

// Wakes a paced task when its sleep is due. A timer dropped before it fired
// (the run loop was reset) abandons the task instead, so its thread ends.
class SleepAlarm {
 public:
  explicit SleepAlarm(std::shared_ptr<ProgressTaskState> state) : state_(std::move(state)) {}
  ~SleepAlarm() {
    if (fired_) return;
    std::lock_guard lock(state_->mutex);
    state_->abandoned = true;
    state_->changed.notify_all();
  }
  SleepAlarm(const SleepAlarm&) = delete;
  SleepAlarm& operator=(const SleepAlarm&) = delete;

  void ring() {
    fired_ = true;
    {
      std::lock_guard lock(state_->mutex);
      state_->phase = ProgressTaskState::Phase::Running;
    }
    state_->changed.notify_all();
    awaitNextSleep(state_);
  }

 private:
  std::shared_ptr<ProgressTaskState> state_;
  bool fired_ = false;
};

// Main thread: waits until the task sleeps again or ends, and turns its
// sleep into a timer of the run loop.
void awaitNextSleep(const std::shared_ptr<ProgressTaskState>& state) {
  std::unique_lock lock(state->mutex);
  const bool settled = state->changed.wait_for(lock, kPaceTimeout, [&] {
    return state->phase != ProgressTaskState::Phase::Running || state->abandoned;
  });
  if (!settled) {
    // A task that neither sleeps nor ends must not hold the main loop.
    state->paced = false;
    sys::Log::error("ProgressTask", "task did not reach its next sleep; it is no longer paced by the run loop");
    return;
  }
  if (state->phase != ProgressTaskState::Phase::Sleeping || state->abandoned) return;
  const auto duration = state->sleepFor;
  lock.unlock();
  auto alarm = std::make_shared<SleepAlarm>(state);
  sys::RunLoop::main().scheduleTimer(
      duration, false, [alarm](sys::Timer&) { alarm->ring(); }, sys::RunLoopMode::Common);
}

void runTask(const std::shared_ptr<ProgressTaskState>& state, const std::function<void(ProgressTask&)>& task) {
  ProgressTask context(state);
  if (task) task(context);
  {
    std::lock_guard lock(state->mutex);
    if (state->abandoned) {
      state->phase = ProgressTaskState::Phase::Finished;
      state->changed.notify_all();
      return;
    }
  }
  // Posted before the task counts as finished, so that a paced run loop
  // finds the hide queued when it resumes.
  sys::MainQueue::async([overlay = state->overlay, animated = state->animated] {
    if (auto o = overlay.lock()) o->hide(animated);
  });
  {
    std::lock_guard lock(state->mutex);
    state->phase = ProgressTaskState::Phase::Finished;
  }
  state->changed.notify_all();
}

}  // namespace

void ProgressTask::showWhileExecuting(const std::shared_ptr<ProgressOverlay>& overlay,
                                      std::function<void(ProgressTask&)> task, bool animated) {
  auto state = std::make_shared<ProgressTaskState>();
  state->overlay = overlay;
  state->animated = animated;
  state->paced = sys::RunLoop::main().isVirtualClock();
  // The thread holds no reference to the overlay: views end on the main thread.
  std::thread([state, task = std::move(task)] { runTask(state, task); }).detach();
  if (state->paced) awaitNextSleep(state);
  if (overlay && !overlay->loading) overlay->show(animated);
}

void ProgressTask::setProgress(float value) {
  sys::MainQueue::async([overlay = state_->overlay, value] {
    if (auto o = overlay.lock()) o->progress = value;
  });
}

bool ProgressTask::sleep(sys::Seconds duration) {
  std::unique_lock lock(state_->mutex);
  if (state_->abandoned) return false;
  if (!state_->paced) {
    lock.unlock();
    std::this_thread::sleep_for(duration);
    return true;
  }
  state_->phase = ProgressTaskState::Phase::Sleeping;
  state_->sleepFor = duration;
  state_->changed.notify_all();
  state_->changed.wait(lock, [&] {
    return state_->phase == ProgressTaskState::Phase::Running || state_->abandoned;
  });
  return !state_->abandoned;
}

}  // namespace mirevo::ui
