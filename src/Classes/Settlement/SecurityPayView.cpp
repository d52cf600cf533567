/*
 * Builds the password row: a block with a caption and a hidden-entry field inside a stretchable
 * frame image, found again later by tag. setupUI removes every subview and builds a new block, so
 * setting a model drops typed text and any promotion strip. The getter, clearPassword and
 * setRedText reach the field through block_, then kFrameTag, then kFieldTag, and return empty or
 * do nothing when a step is missing. The row is the field's delegate, so Done closes the keyboard.
 */
#include "Classes/Settlement/SecurityPayView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

std::shared_ptr<SecurityPayView> SecurityPayView::initWithFrame(const ui::Rect& frame) {
  auto view = std::shared_ptr<SecurityPayView>(new SecurityPayView(frame));
  view->setBackgroundColor(ui::Color::whiteColor());
  view->setupUI();
  return view;
}

void SecurityPayView::setupUI() {
  // The subview list is copied before the loop because removing a child changes the live list.
  for (const auto& child : std::vector(subviews())) child->removeFromSuperview();
  block_ = payBlockView();
}

std::shared_ptr<ui::View> SecurityPayView::payBlockView() {
  // The block spans the row's width less two 10-point margins, measured at build time.
  auto block = std::make_shared<ui::View>(ui::Rect{10, 0, width() - 20, height()});
  block->setBackgroundColor(ui::Color::clearColor());
  auto caption = SettlementLooks::label({0, 15, 110, 20}, 14, "#777777");
  caption->setText("请输入支付密码:");
  block->addSubview(caption);
  auto frame = std::make_shared<ui::ImageView>(ui::Rect{0, 45, 300, 36});
  // The cap insets keep the image's edges unstretched while its middle grows to 300 by 36.
  frame->setImage(ui::Image::named("settlement_qzasset_fixedbar_input_default").resizable({5, 10, 5, 10}));
  // Turned on so that touches reach the field nested in the image view.
  frame->userInteractionEnabled = true;
  frame->tag = kFrameTag;
  auto field = std::make_shared<ui::TextField>(ui::Rect{5, 5, 290, 26});
  field->setBorderStyle(ui::TextBorderStyle::None);
  field->setTextColor(ui::Color::blackColor());
  field->setBackgroundColor(ui::Color::clearColor());
  field->setFont(ui::Font::systemFont(14));
  field->traits.keyboardType = ui::KeyboardType::Default;
  field->traits.returnKeyType = ui::ReturnKeyType::Done;
  field->traits.autocorrectionType = ui::AutocorrectionType::No;
  field->traits.secureTextEntry = true;
  field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
  field->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
  // self<SecurityPayView>() needs the shared pointer that initWithFrame makes before setupUI runs.
  field->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self<SecurityPayView>());
  field->tag = kFieldTag;
  frame->addSubview(field);
  block->addSubview(frame);
  addSubview(block);
  return block;
}

void SecurityPayView::setSpModel(std::shared_ptr<SecurityPayModel> model) {
  spModel_ = std::move(model);
  setupUI();
}

std::shared_ptr<ui::View> SecurityPayView::inputFrame() const {
  // Lookups start at block_, so they only ever find views of the current block.
  return block_ ? block_->viewWithTag(kFrameTag) : nullptr;
}

std::shared_ptr<ui::TextField> SecurityPayView::passwordField() const {
  const auto frame = inputFrame();
  // The cast gives null when the view with that tag inside the frame is not a text field.
  return frame ? std::dynamic_pointer_cast<ui::TextField>(frame->viewWithTag(kFieldTag)) : nullptr;
}

std::string SecurityPayView::getPayPasswords() const {
  const auto field = passwordField();
  return field ? field->text() : "";
}

void SecurityPayView::clearPassword() {
  if (auto field = passwordField()) field->setText("");
}

void SecurityPayView::setRedText() {
  const auto frame = inputFrame();
  if (!frame) return;
  frame->layer().borderColor = hexColor("#ca0606");
  // The border stays until setupUI builds a new block; nothing here removes it.
  frame->layer().borderWidth = 1;
}

std::shared_ptr<ui::View> SecurityPayView::promotionView() {
  // Each call adds another 44-point strip at the top of the row; setupUI removes them with the
  // rest.
  auto strip = std::make_shared<ui::View>(ui::Rect{10, 0, width() - 20, 44});
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setFrame({strip->width() - 80, 5, 80, 34});
  // isOpen picks the retrieve image; with it false, or with no model, the open image is used.
  button->setImage(ui::Image::named(spModel_ && spModel_->isOpen ? "fetchMima.png" : "openMima.png"));
  button->tag = kButtonTag;
  button->addAction(
      [weak = weakSelf<SecurityPayView>()](ui::Control& sender) {
        if (auto row = weak.lock()) row->buttonAction(sender);
      },
      ui::kControlEventTouchUpInside);
  strip->addSubview(button);
  addSubview(strip);
  return strip;
}

bool SecurityPayView::buttonAction(const ui::View& sender) const {
  // The result is true only for the tagged sender and a model whose url and functionId are both
  // non-empty strings; the call itself does nothing else.
  if (sender.tag != kButtonTag || !spModel_) return false;
  return commonUtilityTable.isNonEmptyString(Json(spModel_->url)) &&
         commonUtilityTable.isNonEmptyString(Json(spModel_->functionId));
}

std::optional<bool> SecurityPayView::textFieldShouldReturn(ui::TextField& field) {
  // Return closes the keyboard; the field is then told to go ahead with return as usual.
  field.resignFirstResponder();
  return true;
}

}  // namespace mirevo
