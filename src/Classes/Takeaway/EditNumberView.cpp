/*
 * Builds and drives a dish row's quantity stepper. initWithFrame constructs the view and lays out
 * minus, count label and plus, with each button wired to its click handler. A click reads the
 * count back from the label, moves it by one, and passes it to step. step clamps it at 0, writes
 * it into the dish, runs the add or delete callback, and shows the dish's resulting count. Because
 * the next click reads the label again, show must run after every change.
 */
#include "Classes/Takeaway/EditNumberView.h"

#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Classes/Takeaway/TakeawayClicks.h"
#include "Classes/Takeaway/TakeawayLooks.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

EditNumberView::EditNumberView(const ui::Rect& frame) : BaseUIView(frame) {}

std::shared_ptr<EditNumberView> EditNumberView::initWithFrame(const ui::Rect& frame) {
  auto stepper = std::make_shared<EditNumberView>(frame);
  stepper->build();
  return stepper;
}

void EditNumberView::build() {
  // Each view is placed 2 points past the right edge of the one before it, so the three frames
  // must be made in this order.
  deleteBtn = UIButtonEnlargeTouchArea::stepperButton({15, 13, 24, 24}, "subtraction.png", "subtraction_press.png");
  // Minus and the count start hidden; show reveals them once the count is at least 1.
  deleteBtn->setHidden(true);
  numLabel = takeaway_looks::label({deleteBtn->right() + 2, 10, 30, 24}, 12, "#463417", ui::TextAlignment::Center);
  numLabel->setHidden(true);
  addBtn = UIButtonEnlargeTouchArea::stepperButton({numLabel->right() + 2, 13, 24, 24}, "plus.png", "plus_press.png");
  deleteBtn->addTarget(self<EditNumberView>(), &EditNumberView::clickedDeleteButton, ui::kControlEventTouchUpInside);
  addBtn->addTarget(self<EditNumberView>(), &EditNumberView::clickedAddButton, ui::kControlEventTouchUpInside);
  addSubview(deleteBtn);
  addSubview(numLabel);
  addSubview(addBtn);
}

void EditNumberView::setNumTitle(const std::string& title) {
  numTitle_ = title;
  // The title is parsed as an integer, so a non-numeric title shows as 0 and hides the minus
  // button.
  show(integerOfValue(Json(title)));
}

long long EditNumberView::shownCount() const { return integerOfValue(Json(numLabel->text())); }

void EditNumberView::clickedAddButton() { step(shownCount() + 1, addBlock, "clickAddFood"); }

void EditNumberView::clickedDeleteButton() {
  // A hidden minus button ignores taps, so a shown 0 is never stepped down.
  if (deleteBtn->isHidden()) return;
  step(shownCount() - 1, deleteBlock, "clickDeleteFood");
}

void EditNumberView::step(long long count, const DishBlock& block, const char* eventId) {
  // Clamped here as well as in the dish, so with no dish attached the label still never shows a
  // negative count.
  long long stored = count < 0 ? 0 : count;
  if (model) {
    model->setCheckNum(stored);
    if (block) block(model);
    // Read back after the callback, which may change the dish's count. For example, shown 3, minus
    // stores 2, and a callback that sets 0 makes the row show 0 and hide minus.
    stored = model->checkNum();
  }
  show(stored);
  // The click is reported on every step, even when the callback undoes it.
  uploadClick(takeawayClick(eventId));
}

void EditNumberView::show(long long count) {
  const long long shown = count < 0 ? 0 : count;
  deleteBtn->setHidden(shown < 1);
  numLabel->setHidden(shown < 1);
  numLabel->setText(std::to_string(shown));
}

}  // namespace mirevo
