#pragma once

#include <functional>
#include <memory>

#include "Classes/Login/LoginView/LogInTextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// Pieces the login forms and the bind-phone form share. Sizes scale with
// the screen's width over 320 (`scale`).
namespace login_form {

inline constexpr const char* kGetCodeTitle = "获取验证码";

// A row of the form: the background image "log on.png" at (20, y), 230 by
// 29, taking touches, with its field (`tag`, `fieldWidth` wide) 10 points in.
std::shared_ptr<ui::ImageView> inputRow(double y, int tag, double fieldWidth);
// The row's field.
std::shared_ptr<LogInTextField> rowField(const ui::ImageView& row);

// The get-code button at the right end of a row, with its countdown label
// inside (hidden until a countdown runs).
struct GetCode {
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::Label> timeLab;
};
GetCode addGetCodeButton(ui::ImageView& row);

// Moves the form's panel (its superview) up, in 0.4 s, so the keyboard
// does not cover the form.
void raiseAboveKeyboard(ui::View& form);

// Places a panel, turned by `angle`, so that its frame upright would be `frame`.
void placeTurned(ui::View& panel, const ui::Rect& frame, double angle);

// The overlay's dark backdrop over its bounds, taking touches.
std::shared_ptr<ui::View> addBackdrop(ui::View& overlay);
// Closes the overlay (`tapped`) on a tap on its backdrop.
void onBackdropTap(ui::View& backdrop, std::function<void()> tapped);

// The get-code button as a form shows it: free again more than a minute
// after the last code (or with none), else counting down what is left of it.
void showGetCodeState(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<ui::Label>& timeLab);

// A phone field that reached 12 characters loses its last one, says so in
// the "手机号超过11位" alert and gives up the keyboard.
void keepPhoneLength(ui::TextField& field);

}  // namespace login_form
}  // namespace mirevo
