#pragma once

#include <functional>
#include <memory>

#include "platform/sys/RunLoop.h"

namespace mirevo::ui {

class ProgressOverlay;
struct ProgressTaskState;

// A task that runs on a new background thread while a progress overlay is
// shown (the message countdown of the loading dialog): it hands progress
// values to the overlay and sleeps, and the overlay hides when it returns.
//
// On the real clock the thread simply sleeps. On the virtual clock of tests
// each sleep is a timer of the main run loop instead: the loop wakes the
// thread when the sleep is due and waits for it to reach its next sleep (or
// to end), so that `advance` plays the task step by step, progress
// hand-offs and the final hide included, with no real time passing. A task
// must therefore never wait for the main thread itself.
class ProgressTask {
 public:
  // Starts `task` on a new thread; shows the overlay (with `animated`)
  // unless its loading flag is on; when the task returns, hides the overlay
  // on the main loop with `animated`. Main thread only.
  static void showWhileExecuting(const std::shared_ptr<ProgressOverlay>& overlay,
                                 std::function<void(ProgressTask&)> task, bool animated);

  explicit ProgressTask(std::shared_ptr<ProgressTaskState> state) : state_(std::move(state)) {}

  // Hands a progress value to the overlay; the overlay takes it on the main
  // loop.
  void setProgress(float value);
  // Sleeps on the task's thread. False when the task should stop at once:
  // its run loop was reset and the sleep would never end.
  bool sleep(sys::Seconds duration);

 private:
  std::shared_ptr<ProgressTaskState> state_;
};

}  // namespace mirevo::ui
