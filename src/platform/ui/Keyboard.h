#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"
#include "platform/ui/Geometry.h"

namespace mirevo::ui {

class Responder;
class View;
class Window;

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
// Keys of the notifications' user info: frames (screen coordinates) as
// {"x", "y", "width", "height"} objects, the duration in seconds, the curve.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The on-screen keyboard. It comes up when a text input becomes first
// responder and goes down when none is: the "will" notifications are posted
// at once, the "did" ones when its 0.25 s animation ends. It is a window of
// its own at the bottom of the screen (216 points plus the input's accessory
// view), so it covers what is beneath it.
class Keyboard {
 public:
  static constexpr double kHeight = 216;
  static constexpr double kAnimationDuration = 0.25;
  static constexpr int kAnimationCurve = 7;

  static Keyboard& shared();
  ~Keyboard();

  bool isVisible() const { return visible_; }
  // The keyboard's frame on the screen (below the screen when down).
  Rect frame() const { return frame_; }
  std::shared_ptr<Window> window() const { return window_; }
  // The primary language of the current input mode ("zh-Hans", "en-US").
  std::string inputLanguage = "zh-Hans";

  static Json rectToJson(const Rect& r);
  static Rect rectFromJson(const Json& j);

  // --- from the responder chain
  void firstResponderChanged(Responder* old, Responder* now);
  void firstResponderResigned(Responder* old);
  void beginSwitch() { ++switching_; }
  void endSwitch() { --switching_; }

 private:
  void show(const std::shared_ptr<View>& accessory);
  void hide();
  void post(const char* name, const Rect& begin, const Rect& end);
  void postLater(const char* name, const Rect& begin, const Rect& end);

  bool visible_ = false;
  Rect frame_;
  std::shared_ptr<Window> window_;
  std::shared_ptr<View> accessory_;
  int switching_ = 0;
};

}  // namespace mirevo::ui
