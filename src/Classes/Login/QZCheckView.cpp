/*
 * Builds the bind-phone form with sizes scaled by widthScale. make then calls wire, which hooks
 * the fields, buttons and phone-length check to this form; that step needs a shared pointer, so it
 * runs after construction. The overlay and wire both find the fields again by their tags. The
 * get-code and confirm taps go to the weak delegate. Return on the phone field moves to the code
 * field, and return on the code field confirms.
 */
#include "Classes/Login/QZCheckView.h"

#include "Classes/Login/LoginView/LoginFormParts.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

const ui::Color kConfirmRed = ui::Color::rgb255(236, 105, 99);

}  // namespace

std::shared_ptr<QZCheckView> QZCheckView::make(const ui::Rect& frame) {
  auto form = std::make_shared<QZCheckView>(frame);
  form->wire();
  return form;
}

QZCheckView::QZCheckView(const ui::Rect& frame) : BaseUIView(frame) {
  // Each position and size below is scaled by s, except the confirm button, which is anchored to
  // the frame's bottom.
  const double s = widthScale();
  const double w = frame.width();
  const double h = frame.height();

  auto title = std::make_shared<ui::Label>(ui::Rect{0, 0, w, 35 * s});
  title->setText(kTitle);
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setFont(ui::Font::systemFont(20));
  title->setTextColor(ui::Color::rgb255(140, 34, 27));
  addSubview(title);

  backBtn = std::make_shared<ui::Button>(ui::Rect{5 * s, 7.5 * s, 41.5 * s, 40 * s});
  backBtn->setImage(ui::Image::named("back.png"));
  // Hidden from the start; nothing in this form shows it.
  backBtn->setHidden(true);
  addSubview(backBtn);

  // The cancel button's right edge is 15*s inside the form's right edge.
  cancelBtn = std::make_shared<ui::Button>(ui::Rect{w - 50 * s, 0, 35 * s, 35 * s});
  cancelBtn->setImage(ui::Image::named("log on delete.png"));
  cancelBtn->layer().cornerRadius = 15;
  cancelBtn->accessibilityIdentifier = "cancelBtn";
  addSubview(cancelBtn);

  auto line = std::make_shared<ui::View>(ui::Rect{0, 55 * s, w, 1});
  line->setBackgroundColor(ui::Color::lightGrayColor());
  addSubview(line);

  // The code row's field is half as wide as the phone row's, which leaves room for the get-code
  // button and its countdown label.
  auto phoneRow = login_form::inputRow(55 * s, kBindPhoneFieldTag, 220 * s);
  addSubview(phoneRow);
  auto codeRow = login_form::inputRow(100 * s, kBindCodeFieldTag, 110 * s);
  addSubview(codeRow);
  for (const auto& [row, placeholder] : {std::pair{phoneRow, "输入手机号"}, std::pair{codeRow, "验证码"}}) {
    const auto input = login_form::rowField(*row);
    input->setPlaceholder(placeholder);
    input->traits.keyboardType = ui::KeyboardType::NumberPad;
  }
  const auto getCode = login_form::addGetCodeButton(*codeRow);
  getCodeBtn = getCode.button;
  timeLab = getCode.timeLab;

  // Spans the full width along the bottom 40*s of the form.
  confirmBtn = std::make_shared<ui::Button>(ui::Rect{0, h - 40 * s, w, 40 * s});
  confirmBtn->setBackgroundColor(kConfirmRed);
  confirmBtn->setTitle("确认");
  confirmBtn->setTitleColor(ui::Color::whiteColor());
  confirmBtn->titleLabel()->setFont(ui::Font::systemFont(20));
  addSubview(confirmBtn);
}

void QZCheckView::wire() {
  const auto me = self<QZCheckView>();
  // Both fields must already be in the tree; field returns null for a missing tag.
  for (int tag : {kBindPhoneFieldTag, kBindCodeFieldTag}) field(tag)->delegate = me;
  getCodeBtn->addTarget(me, &QZCheckView::codeDown, ui::kControlEventTouchUpInside);
  confirmBtn->addTarget(me, &QZCheckView::confirmDown, ui::kControlEventTouchUpInside);
  // The length check runs on every edit of the phone field.
  field(kBindPhoneFieldTag)->addTarget(me, &QZCheckView::telLength, ui::kControlEventEditingChanged);
}

std::shared_ptr<ui::TextField> QZCheckView::field(int tag) {
  // Null when no view has the tag or the view with it is not a text field.
  return std::dynamic_pointer_cast<ui::TextField>(viewWithTag(tag));
}

void QZCheckView::codeDown() {
  // Once the panel is gone, the tap is ignored.
  if (const auto d = delegate.lock()) d->getCodeDown();
}

void QZCheckView::confirmDown() {
  if (const auto d = delegate.lock()) d->loginDownWithType();
}

void QZCheckView::telLength(ui::TextField& input) { login_form::keepPhoneLength(input); }

void QZCheckView::textFieldDidBeginEditing(ui::TextField&) {
  // Above the keyboard until the overlay closes.
  login_form::raiseAboveKeyboard(*this);
}

std::optional<bool> QZCheckView::textFieldShouldReturn(ui::TextField& input) {
  input.resignFirstResponder();
  // The phone field hands focus to the code field; return in any other field confirms.
  if (input.tag == kBindPhoneFieldTag) {
    field(kBindCodeFieldTag)->becomeFirstResponder();
  } else {
    confirmDown();
  }
  return true;
}

}  // namespace mirevo
