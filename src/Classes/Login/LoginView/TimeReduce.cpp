/*
 * Runs the get-code countdowns. A timer on the global queue counts down and posts each value to
 * the main thread, where a per-button registry checks that the countdown still owns its button
 * before the title and label change. Starting a countdown on a button cancels the timer of the one
 * already there, and anything the replaced countdown has already posted is dropped by that
 * ownership check. The moment of the last code is kept in user defaults as wall-clock seconds, and
 * callers pass the elapsed seconds back in as the part of the 60 already spent.
 */
#include "Classes/Login/LoginView/TimeReduce.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "platform/sys/DispatchTimer.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {
namespace {

// Key in the standard user defaults under which setLastTime writes, and getLastTime reads, the
// moment as a double.
constexpr const char* kLastCodeDateKey = "lastCodeDate";
constexpr const char* kGetCodeTitle = "获取验证码";
constexpr const char* kResendTitle = "后重发";

// Fractional wall-clock seconds since the epoch from the main run loop's clock; storing and
// comparing both go through here, so the two sides use the same clock.
double nowSeconds() {
  return std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
}

// One countdown on one button. Its label and button live as long as it does.
struct Countdown {
  // Held strongly, so the views outlive every update posted for them; the button's address also
  // keys the registry and stays valid while this entry holds it.
  std::shared_ptr<ui::Label> label;
  std::shared_ptr<ui::Button> button;
  // Weak: only replace reads it, to cancel the future ticks of a superseded countdown.
  std::weak_ptr<sys::DispatchTimer> timer;
};

// The countdown that owns each button now. Main thread only.
class Countdowns {
 public:
  static Countdowns& shared() { return sys::Singleton<Countdowns>::get(); }

  // Cancelling stops only later ticks, so updates the old countdown has already queued are turned
  // away by owns instead.
  void replace(const std::shared_ptr<Countdown>& countdown) {
    auto& slot = running_[countdown->button.get()];
    if (slot) {
      if (const auto timer = slot->timer.lock()) timer->cancel();
    }
    slot = countdown;
  }
  // Compares identity: a newer countdown on the same button makes this one stale.
  bool owns(const std::shared_ptr<Countdown>& countdown) const {
    const auto it = running_.find(countdown->button.get());
    return it != running_.end() && it->second == countdown;
  }
  // Erases only while still the owner, so a stale countdown finishing late cannot remove its
  // successor.
  void finish(const std::shared_ptr<Countdown>& countdown) {
    if (owns(countdown)) running_.erase(countdown->button.get());
  }

 private:
  std::map<const ui::Button*, std::shared_ptr<Countdown>> running_;
};

// The left inset of half the width minus 5 moves the title into the button's right half, leaving
// room for the label's seconds beside "后重发"; the button stays blocked until restore.
void showSecondsLeft(const Countdown& countdown, int seconds) {
  auto& button = *countdown.button;
  button.setTitleEdgeInsets({0, button.width() / 2 - 5, 0, 5});
  button.setTitle(kResendTitle);
  button.setEnabled(false);
  countdown.label->setHidden(false);
  countdown.label->setText(TimeReduce::secondsLeftText(seconds));
}

void restore(const Countdown& countdown) {
  auto& button = *countdown.button;
  button.setTitle(kGetCodeTitle);
  button.setTitleEdgeInsets({});
  button.setEnabled(true);
  countdown.label->setHidden(true);
}

}  // namespace

void TimeReduce::setLastTime() {
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  defaults.setDouble(kLastCodeDateKey, nowSeconds());
  defaults.synchronize();
}

// No stored value gives 0, so the first code counts the full 60. The absolute difference keeps a
// clock set backwards from going negative. Anything at or past INT_MAX, or not a number, is
// clamped to INT_MAX, which makes a countdown restore on its first tick.
int TimeReduce::getLastTime() {
  const auto stored = sys::UserDefaults::standardUserDefaults().doubleForKey(kLastCodeDateKey);
  if (!stored) return 0;
  const double elapsed = std::fabs(nowSeconds() - *stored);
  if (!(elapsed < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(elapsed);
}

std::string TimeReduce::secondsLeftText(int seconds) {
  char digits[16];
  // "%.2d" pads to at least two digits: 5 gives "05秒", 12 gives "12秒".
  std::snprintf(digits, sizeof digits, "%.2d", seconds);
  return std::string(digits) + "秒";
}

void TimeReduce::timeingUpWithLabel(const std::shared_ptr<ui::Label>& label, int time,
                                    const std::shared_ptr<ui::Button>& button) {
  // With either view missing, no countdown starts and the button is left as it is.
  if (!label || !button) return;
  auto countdown = std::make_shared<Countdown>(Countdown{label, button, {}});
  // Registered before the timer starts, so the countdown already on this button is cancelled
  // before the new one ticks.
  Countdowns::shared().replace(countdown);
  // Only the handler touches the counter; each value goes to the main
  // thread as it was at its tick.
  auto timer = sys::DispatchTimer::start(
      sys::DispatchQueue::global(), sys::Seconds(1),
      [countdown, counter = kCountdownSeconds - time](sys::DispatchTimer& self) mutable {
        // With time 45 the counter starts at 15: the ticks show 15 down to 1, then the tick that
        // finds 0 cancels the timer and restores the button. With time 60 or more the first tick
        // restores at once.
        if (counter <= 0) {
          self.cancel();
          sys::MainQueue::async([countdown] {
            if (!Countdowns::shared().owns(countdown)) return;
            restore(*countdown);
            Countdowns::shared().finish(countdown);
          });
          return;
        }
        sys::MainQueue::async([countdown, value = counter] {
          if (Countdowns::shared().owns(countdown)) showSecondsLeft(*countdown, value);
        });
        --counter;
      });
  // Set on the main thread before any later replace can run there, so a countdown that supersedes
  // this one finds this timer to cancel.
  countdown->timer = timer;
}

}  // namespace mirevo
