/*
 * Free helpers the login and bind-phone forms share. They build input rows and the get-code
 * button, dim the overlay with a tappable backdrop, place a rotated panel, raise it above the
 * keyboard, restore a running code countdown and cap the phone field's length. Most sizes are
 * multiplied by widthScale(). The row builder puts the text field in first, and rowField relies on
 * that order.
 */
#include "Classes/Login/LoginView/LoginFormParts.h"

#include <cstdio>

#include "Classes/Login/LoginView/TimeReduce.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "Common/codec/Utf8.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Utf8.h"

namespace mirevo::login_form {
namespace {

const ui::Color kCodeRed = ui::Color::rgb255(236, 105, 99);

}  // namespace

std::shared_ptr<ui::ImageView> inputRow(double y, int tag, double fieldWidth) {
  const double s = widthScale();
  // x, width and height are scaled, while y is used as the caller passes it.
  auto row = std::make_shared<ui::ImageView>(ui::Rect{20 * s, y, 230 * s, 29 * s});
  row->setImage(ui::Image::named("log on.png"));
  row->userInteractionEnabled = true;
  // The field's frame is relative to the row: 10 points in, unscaled, with the row's full height.
  auto input = std::make_shared<LogInTextField>(ui::Rect{10, 0, fieldWidth, 29 * s});
  input->tag = tag;
  row->addSubview(input);
  return row;
}

std::shared_ptr<LogInTextField> rowField(const ui::ImageView& row) {
  // Takes the first subview, which inputRow makes the field. It returns null when the row is empty
  // or its first subview is not a LogInTextField.
  return row.subviews().empty() ? nullptr : std::dynamic_pointer_cast<LogInTextField>(row.subviews().front());
}

GetCode addGetCodeButton(ui::ImageView& row) {
  const double s = widthScale();
  GetCode made;
  // The button is 80·s wide with its left edge at width − 82·s, leaving a 2·s margin on the right.
  made.button = std::make_shared<ui::Button>(ui::Rect{row.width() - 82 * s, 2 * s, 80 * s, 25 * s});
  made.button->layer().borderWidth = 1;
  made.button->layer().borderColor = kCodeRed;
  made.button->setTitle(kGetCodeTitle);
  made.button->titleLabel()->setFont(ui::Font::systemFont(12));
  made.button->setTitleColor(kCodeRed);
  row.addSubview(made.button);
  // The countdown label covers the left half of the button, 5 points in.
  made.timeLab = std::make_shared<ui::Label>(ui::Rect{5, 0, made.button->width() / 2, made.button->height()});
  made.timeLab->setTextAlignment(ui::TextAlignment::Center);
  made.timeLab->setFont(ui::Font::systemFont(12));
  made.timeLab->setTextColor(ui::Color::redColor());
  made.timeLab->setHidden(true);
  made.button->addSubview(made.timeLab);
  return made;
}

void raiseAboveKeyboard(ui::View& form) {
  const auto panel = form.superview();
  if (!panel) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  const ui::Size size = panel->bounds().size;
  // x follows the same 25/320 ratio as the resting frame; y is 255 points plus the form's height
  // above the screen bottom. E.g. a 375×667 screen with a 200-high form gives (29.3, 212).
  const ui::Rect raised{screen.width() * 25 / 320, screen.height() - 255 - form.height(), size.width, size.height};
  ui::View::animate(0.4, [&] { panel->setFrame(raised); });
}

void placeTurned(ui::View& panel, const ui::Rect& frame, double angle) {
  // The transform is reset first so the frame is set on the unrotated panel. The rotation is then
  // applied on top of it.
  panel.setTransform(ui::AffineTransform::identity());
  panel.setFrame(frame);
  panel.setTransform(ui::AffineTransform::rotation(angle));
}

std::shared_ptr<ui::View> addBackdrop(ui::View& overlay) {
  auto backdrop = std::make_shared<ui::View>(overlay.bounds());
  // Uses the hex colour with 0.92 alpha.
  backdrop->setBackgroundColor(UIColorQZCategory::copyWithAlpha(hexColor("#50212f"), 0.92));
  backdrop->userInteractionEnabled = true;
  overlay.addSubview(backdrop);
  return backdrop;
}

void onBackdropTap(ui::View& backdrop, std::function<void()> tapped) {
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addAction([tapped = std::move(tapped)](ui::GestureRecognizer&) { tapped(); });
  backdrop.addGestureRecognizer(tap);
}

void showGetCodeState(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<ui::Label>& timeLab) {
  const int elapsed = TimeReduce::getLastTime();
  // 0 means no code was asked for. Anything past the countdown length means the wait is over. In
  // both cases the button offers a new code.
  if (elapsed == 0 || elapsed > TimeReduce::kCountdownSeconds) {
    button->setTitle(kGetCodeTitle);
    return;
  }
  // The countdown's first tick replaces this title.
  char wait[64];
  // The title shows what is left of the wait; e.g. 60 seconds with 20 elapsed shows 40.
  std::snprintf(wait, sizeof wait, "%ds后重新申请", TimeReduce::kCountdownSeconds - elapsed);
  button->setTitle(std::string(wait));
  TimeReduce::timeingUpWithLabel(timeLab, elapsed, button);
}

void keepPhoneLength(ui::TextField& input) {
  const std::string text = input.text();
  // The length is counted in UTF-16 units. At 12 or more, one character is dropped per call, so 12
  // digits become 11.
  if (codec::utf16Units(text).size() < 12) return;
  const size_t characters = ui::utf8::length(text);
  input.setText(ui::utf8::substr(text, 0, characters - 1));
  ui::AlertView::make("警告", "手机号超过11位", {}, "确定")->show();
  input.resignFirstResponder();
}

}  // namespace mirevo::login_form
