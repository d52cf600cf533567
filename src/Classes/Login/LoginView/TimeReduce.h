#pragma once

#include <memory>
#include <string>

namespace mirevo {

namespace ui {
class Button;
class Label;
}  // namespace ui

// The SMS-code countdown: once the server has sent a code, a form's get-code
// button is blocked for 60 seconds and its label shows the seconds left.
// The moment of the last code ("lastCodeDate", seconds since 1970 on the
// run loop's calendar clock) outlives the process, so a form opened again
// continues the same 60 seconds.
class TimeReduce {
 public:
  static constexpr int kCountdownSeconds = 60;

  // Stores now as the moment of the last code.
  static void setLastTime();
  // Whole seconds between now and the stored moment, either way round; 0
  // when none is stored.
  static int getLastTime();
  // Counts the button down from 60 - `time`: a tick at once and one a
  // second, on the global queue, each showing its value on the main thread;
  // the tick that finds nothing left restores the button. One countdown
  // runs per button: a new one replaces the one running there.
  static void timeingUpWithLabel(const std::shared_ptr<ui::Label>& label, int time,
                                 const std::shared_ptr<ui::Button>& button);

  // "%.2d秒": the label's text for the seconds left.
  static std::string secondsLeftText(int seconds);
};

}  // namespace mirevo
