/*
 * Brings the simulated keyboard up and down as text inputs gain and lose first responder. show
 * rebuilds its window at the bottom of the screen, with the keys below the input's accessory view;
 * hide moves the recorded frame below the screen. Both post the will notifications at once and the
 * did ones after the animation duration. A nonzero switching_ count, raised by beginSwitch, stops
 * firstResponderResigned from hiding the keyboard while focus moves between fields.
 */
#include "platform/ui/Keyboard.h"

#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// The keys themselves: a plain view the driver does not type through.
class KeyboardKeysView : public View {
 public:
  using View::View;
  std::optional<std::string> displayedText() const override { return std::nullopt; }
};

}  // namespace

Keyboard& Keyboard::shared() { return sys::Singleton<Keyboard>::get(); }

Keyboard::~Keyboard() {
  if (window_) window_->setHidden(true);
}

Json Keyboard::rectToJson(const Rect& r) {
  return Json{{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

Rect Keyboard::rectFromJson(const Json& j) {
  // Anything but an object gives an empty rect, and a missing or non-numeric field reads as 0.
  if (!j.is_object()) return {};
  auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<double>() : 0.0; };
  return {num("x"), num("y"), num("width"), num("height")};
}

void Keyboard::firstResponderChanged(Responder* old, Responder* now) {
  (void)old;
  if (now && now->isTextInput()) {
    auto accessory = now->inputAccessoryView();
    // Moving between inputs that share the same accessory leaves the keyboard up and posts
    // nothing.
    if (!visible_) {
      show(accessory);
    } else if (accessory != accessory_) {
      // Another field with another accessory: the keyboard changes size.
      hide();
      show(accessory);
    }
  } else if (visible_) {
    hide();
  }
}

void Keyboard::firstResponderResigned(Responder*) {
  if (switching_ > 0 || !visible_) return;
  auto* current = Responder::current();
  // It stays up if the responder now current is another text input.
  if (!current || !current->isTextInput()) hide();
}

void Keyboard::show(const std::shared_ptr<View>& accessory) {
  const Rect screen = Screen::main().bounds();
  const double accH = accessory ? accessory->frame().height() : 0;
  const double h = kHeight + accH;
  // Example: a 320×480 screen and a 44-point accessory give h = 260, begin {0, 480, 320, 260} just
  // below the screen and end {0, 220, 320, 260}.
  const Rect begin{0, screen.height(), screen.width(), h};
  const Rect end{0, screen.height() - h, screen.width(), h};
  if (!window_) {
    window_ = std::make_shared<Window>(end);
    window_->windowLevel = kWindowLevelKeyboard;
  }
  // The subview list is copied because removing views changes it; this drops the previous keys and
  // accessory.
  for (auto& v : std::vector(window_->subviews())) v->removeFromSuperview();
  window_->setFrame(end);
  auto keys = std::make_shared<KeyboardKeysView>(Rect{0, accH, screen.width(), kHeight});
  keys->setBackgroundColor(Color::rgb255(210, 213, 219));
  window_->addSubview(keys);
  accessory_ = accessory;
  if (accessory) {
    accessory->setFrame({0, 0, screen.width(), accH});
    window_->addSubview(accessory);
  }
  window_->setHidden(false);
  visible_ = true;
  frame_ = end;
  post(kKeyboardWillChangeFrameNotification, begin, end);
  post(kKeyboardWillShowNotification, begin, end);
  postLater(kKeyboardDidChangeFrameNotification, begin, end);
  postLater(kKeyboardDidShowNotification, begin, end);
}

void Keyboard::hide() {
  const Rect begin = frame_;
  // Moved down by its own height, so {0, 220, 320, 260} ends at {0, 480, 320, 260}.
  const Rect end = begin.offsetBy(0, begin.height());
  visible_ = false;
  frame_ = end;
  if (window_) {
    window_->setHidden(true);
    if (accessory_) accessory_->removeFromSuperview();
  }
  accessory_.reset();
  post(kKeyboardWillChangeFrameNotification, begin, end);
  post(kKeyboardWillHideNotification, begin, end);
  postLater(kKeyboardDidChangeFrameNotification, begin, end);
  postLater(kKeyboardDidHideNotification, begin, end);
}

void Keyboard::post(const char* name, const Rect& begin, const Rect& end) {
  Json info{{kKeyboardFrameBeginUserInfoKey, rectToJson(begin)},
            {kKeyboardFrameEndUserInfoKey, rectToJson(end)},
            {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
            {kKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
  sys::NotificationCenter::defaultCenter().post(name, {}, std::move(info));
}

void Keyboard::postLater(const char* name, const Rect& begin, const Rect& end) {
  // The timer fetches the shared keyboard when it fires rather than holding this.
  sys::RunLoop::main().scheduleTimer(
      sys::Seconds(kAnimationDuration), false,
      [name, begin, end](sys::Timer&) { Keyboard::shared().post(name, begin, end); }, sys::RunLoopMode::Common);
}

}  // namespace mirevo::ui
