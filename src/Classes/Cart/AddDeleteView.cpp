/*
 * Builds the quantity stepper as a minus button, a centred count label and a plus button laid out
 * left to right. `make` constructs and then builds the view. Button taps only forward to the weak
 * delegate, and the count changes only through `setTitle`.
 */
#include "Classes/Cart/AddDeleteView.h"

#include "Common/UIColorQZCategory.h"
#include "platform/ui/Screen.h"

namespace mirevo {
// A view constructed here has no buttons or label until `build` runs, which `make` does.
AddDeleteView::AddDeleteView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<AddDeleteView> AddDeleteView::make(const ui::Rect& frame) {
  auto stepper = std::make_shared<AddDeleteView>(frame);
  stepper->build();
  return stepper;
}

void AddDeleteView::build() {
  // Scale factor against a 320-point-wide screen. For example, a 375-point screen gives about
  // 1.17, so the minus button is about 29 points square.
  const double w = ui::Screen::main().bounds().width() / 320;
  minus_ = UIButtonEnlargeTouchArea::stepperButton({15, 13, 25 * w, 25 * w}, kMinusImage, "subtraction_press.png");
  // The label is always 35 points wide; only its height scales.
  numLabel_ = std::make_shared<ui::Label>(ui::Rect{minus_->right(), 13, 35, 25 * w});
  numLabel_->setTextAlignment(ui::TextAlignment::Center);
  numLabel_->setFont(ui::Font::systemFont(19));
  numLabel_->setTextColor(hexColor("#463417"));
  plus_ = UIButtonEnlargeTouchArea::stepperButton({numLabel_->right(), 13, 24 * w, 24 * w}, kPlusImage, "plus_press.png");
  minus_->addTarget(self<AddDeleteView>(), &AddDeleteView::deleteDown, ui::kControlEventTouchUpInside);
  plus_->addTarget(self<AddDeleteView>(), &AddDeleteView::addDown, ui::kControlEventTouchUpInside);
  addSubview(minus_);
  addSubview(numLabel_);
  addSubview(plus_);
}

// The text is stored and shown exactly as given. No numeric check is made here.
void AddDeleteView::setTitle(const std::string& title) {
  title_ = title;
  numLabel_->setText(title);
}

void AddDeleteView::addDown() {
  // Once the delegate has been released, taps do nothing.
  if (auto listener = delegate.lock()) listener->clickedAddButton();
}

void AddDeleteView::deleteDown() {
  if (auto listener = delegate.lock()) listener->clickedDeleteButton();
}

}  // namespace mirevo
