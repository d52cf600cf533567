/*
 * Builds one of the two login forms and relays its taps to the panel through a weakly held
 * delegate. make constructs the form and then wires it, because wiring hands the form itself to
 * the fields as text delegate and to the controls as their target. The constructor lays out both
 * forms from one set of scaled positions, then hides what the chosen form does not use. The phone
 * and maker forms share the two row positions and differ in field tags, widths and placeholders.
 * Editing-changed handlers cap the phone and code lengths, and the return key moves from field to
 * field by tag.
 */
#include "Classes/Login/LoginView/TwoTypeLoginView.h"

#include "Classes/Login/LoginView/LoginFormParts.h"
#include "Common/ScreenMetrics.h"
#include "Common/codec/Utf8.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf8.h"

namespace mirevo {
namespace {

const ui::Color kTitleBrown = ui::Color::rgb255(140, 34, 27);
const ui::Color kConfirmRed = ui::Color::rgb255(236, 105, 99);
const ui::Color kHintBrown = ui::Color::rgb255(127, 117, 90);

// Counts UTF-16 code units, the measure codeLenth compares with its limit.
size_t unitsOf(const std::string& text) { return codec::utf16Units(text).size(); }

// The text without its last character.
std::string withoutLast(const std::string& text) {
  // Counts characters rather than bytes, so a multi-byte last character is removed whole; empty
  // text comes back unchanged.
  const size_t characters = ui::utf8::length(text);
  return characters == 0 ? text : ui::utf8::substr(text, 0, characters - 1);
}

// A centred label in the system font at the given size and colour, used for the title and the "同意"
// caption.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size, const ui::Color& color) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setText(text);
  made->setTextAlignment(ui::TextAlignment::Center);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(color);
  return made;
}

// A system-type button with a small brown title, used for the two buttons that switch between the
// forms.
std::shared_ptr<ui::Button> switchButton(const ui::Rect& frame, const std::string& title) {
  auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::System);
  button->setTitle(title);
  button->setTitleColor(kTitleBrown);
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  return button;
}

}  // namespace

// Wiring happens only after construction, once the form exists to be handed out as delegate and
// target.
std::shared_ptr<TwoTypeLoginView> TwoTypeLoginView::make(const ui::Rect& frame, bool isQZLogin) {
  auto form = std::make_shared<TwoTypeLoginView>(frame, isQZLogin);
  form->wire();
  return form;
}

TwoTypeLoginView::TwoTypeLoginView(const ui::Rect& frame, bool isQZ) : BaseUIView(frame), isQZLogin(isQZ) {
  // w and h are the form's own frame; the title row, hairline and confirm bar span the full width,
  // and the confirm bar sits on the bottom edge.
  const double s = widthScale();
  const double w = frame.width();
  const double h = frame.height();

  addSubview(label({0, 0, w, 35 * s}, isQZLogin ? "Korvo登录" : "登录", 20, kTitleBrown));

  cancelBtn = std::make_shared<ui::Button>(ui::Rect{w - 40 * s, 0, 35 * s, 35 * s});
  cancelBtn->setImage(ui::Image::named("log on delete.png"));
  cancelBtn->layer().cornerRadius = 15;
  cancelBtn->accessibilityIdentifier = "cancelBtn";
  addSubview(cancelBtn);

  auto hairline = std::make_shared<ui::View>(ui::Rect{0, 35 * s, w, 0.5});
  hairline->setBackgroundColor(ui::Color::rgb255(229, 222, 210));
  addSubview(hairline);

  // The get-code button below goes into whatever addInputRow left in secondRow_, which is the code
  // row. The code field is 110 wide scaled to leave room for that button; the other fields are
  // 220.
  addInputRow(55 * s, isQZLogin ? kMakerNameFieldTag : kPhoneFieldTag, 220 * s);
  addInputRow(100 * s, isQZLogin ? kMakerPasswordFieldTag : kCodeFieldTag, (isQZLogin ? 220 : 110) * s);

  const auto getCode = login_form::addGetCodeButton(*secondRow_);
  getCodeBtn = getCode.button;
  timeLab = getCode.timeLab;

  // qzConfirmBtn and backBtn share one frame, and each form hides one of them, so the same spot
  // either offers the maker form or leads back to the phone form.
  qzConfirmBtn = switchButton({200 * s, 132.5 * s, 50 * s, 40 * s}, "Korvo登录");
  addSubview(qzConfirmBtn);
  backBtn = switchButton({200 * s, 132.5 * s, 50 * s, 40 * s}, "手机登录");
  addSubview(backBtn);

  agreeRegBtn = std::make_shared<ui::Button>(ui::Rect{20 * s, 141.5 * s, 20 * s, 20 * s});
  agreeRegBtn->setImage(ui::Image::named("Reg_none.png"));
  agreeRegBtn->setImage(ui::Image::named("Reg_true"), ui::kControlStateSelected);
  // Starts ticked, which matches the confirm button's red; agreeBtnDown keeps the tick and the
  // colour in step.
  agreeRegBtn->setSelected(true);
  agreeRegBtn->accessibilityIdentifier = "agreeRegBtn";
  addSubview(agreeRegBtn);
  agreeLabel = label({40 * s, 141.5 * s, 30 * s, 20 * s}, "同意", 12, kHintBrown);
  addSubview(agreeLabel);
  checkRegBtn = std::make_shared<ui::Button>(ui::Rect{70 * s, 132.5 * s, 48 * s, 40 * s});
  checkRegBtn->setImage(ui::Image::named("Reg_text.png"));
  checkRegBtn->accessibilityIdentifier = "checkRegBtn";  // its picture names the agreement
  addSubview(checkRegBtn);

  confirmBtn = std::make_shared<ui::Button>(ui::Rect{0, h - 40 * s, w, 40 * s});
  confirmBtn->setBackgroundColor(kConfirmRed);
  confirmBtn->setTitle("确认");
  confirmBtn->setTitleColor(ui::Color::whiteColor());
  confirmBtn->titleLabel()->setFont(ui::Font::systemFont(20));
  addSubview(confirmBtn);

  // The maker form hides the get-code button, the countdown label, the agreement controls and the
  // switch to itself, and masks the password.
  if (isQZLogin) {
    for (const auto& phoneOnly : std::initializer_list<std::shared_ptr<ui::View>>{
             getCodeBtn, timeLab, qzConfirmBtn, agreeRegBtn, agreeLabel, checkRegBtn}) {
      phoneOnly->setHidden(true);
    }
    field(kMakerNameFieldTag)->setPlaceholder("Korvo账号");
    field(kMakerPasswordFieldTag)->setPlaceholder("Korvo登录密码");
    field(kMakerPasswordFieldTag)->traits.secureTextEntry = true;
  } else {
    // The phone form hides the way back to itself and gives both fields the number pad.
    backBtn->setHidden(true);
    field(kPhoneFieldTag)->setPlaceholder("输入手机号");
    field(kCodeFieldTag)->setPlaceholder("验证码");
    field(kPhoneFieldTag)->traits.keyboardType = ui::KeyboardType::NumberPad;
    field(kCodeFieldTag)->traits.keyboardType = ui::KeyboardType::NumberPad;
  }
}

// Each call replaces secondRow_, so after the constructor's two calls it holds the second row.
void TwoTypeLoginView::addInputRow(double y, int tag, double fieldWidth) {
  secondRow_ = login_form::inputRow(y, tag, fieldWidth);
  addSubview(secondRow_);
}

void TwoTypeLoginView::wire() {
  const auto me = self<TwoTypeLoginView>();
  // All four tags are tried; field returns null for the two this form lacks, so only its own
  // fields get the delegate.
  for (int tag : {kPhoneFieldTag, kCodeFieldTag, kMakerNameFieldTag, kMakerPasswordFieldTag}) {
    if (const auto input = field(tag)) input->delegate = me;
  }
  confirmBtn->addTarget(me, &TwoTypeLoginView::confirmDown, ui::kControlEventTouchUpInside);
  getCodeBtn->addTarget(me, &TwoTypeLoginView::codeDown, ui::kControlEventTouchUpInside);
  checkRegBtn->addTarget(me, &TwoTypeLoginView::checkBtnDown, ui::kControlEventTouchUpInside);
  agreeRegBtn->addTarget(me, &TwoTypeLoginView::agreeBtnDown, ui::kControlEventTouchUpInside);
  // Length caps apply only to the phone form; the maker fields take any length.
  if (!isQZLogin) {
    field(kPhoneFieldTag)->addTarget(me, &TwoTypeLoginView::telLength, ui::kControlEventEditingChanged);
    field(kCodeFieldTag)->addTarget(me, &TwoTypeLoginView::codeLenth, ui::kControlEventEditingChanged);
  }
}

// A view of that tag that is not a text field also gives null.
std::shared_ptr<ui::TextField> TwoTypeLoginView::field(int tag) {
  return std::dynamic_pointer_cast<ui::TextField>(viewWithTag(tag));
}

// Only a live delegate hears the tap; with none it does nothing.
void TwoTypeLoginView::confirmDown() {
  if (const auto d = delegate.lock()) d->loginDownWithType(isQZLogin ? 1 : 0);
}

void TwoTypeLoginView::codeDown() {
  if (const auto d = delegate.lock()) d->getCodeDown();
}

void TwoTypeLoginView::checkBtnDown() {
  if (const auto d = delegate.lock()) d->checkBtnClick();
}

void TwoTypeLoginView::agreeBtnDown() {
  // Toggles first, then colours the confirm button red when ticked and dark grey when not, and
  // only then tells the delegate.
  agreeRegBtn->setSelected(!agreeRegBtn->isSelected());
  confirmBtn->setBackgroundColor(agreeRegBtn->isSelected() ? kConfirmRed : ui::Color::darkGrayColor());
  if (const auto d = delegate.lock()) d->agreeBtnClick();
}

void TwoTypeLoginView::telLength(ui::TextField& input) { login_form::keepPhoneLength(input); }

void TwoTypeLoginView::codeLenth(ui::TextField& input) {
  // Eleven or more UTF-16 units drop the last character: typing an eleventh digit leaves ten.
  if (unitsOf(input.text()) >= 11) input.setText(withoutLast(input.text()));
}

void TwoTypeLoginView::textFieldDidBeginEditing(ui::TextField&) {
  // Above the keyboard until the overlay closes.
  login_form::raiseAboveKeyboard(*this);
}

// Return in the code or password field submits, as confirm does. Return in the phone field (5666)
// or the maker-name field (5668) moves to the field of the next tag, 5667 or 5669. Returns true
// either way.
std::optional<bool> TwoTypeLoginView::textFieldShouldReturn(ui::TextField& input) {
  input.resignFirstResponder();
  if (input.tag == kCodeFieldTag || input.tag == kMakerPasswordFieldTag) {
    confirmDown();
  } else if (const auto next = field(input.tag + 1)) {
    next->becomeFirstResponder();
  }
  return true;
}

}  // namespace mirevo
