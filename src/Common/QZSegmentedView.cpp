/*
 * Lays buttons out left to right in a strip and keeps one selected by swapping its normal and
 * highlighted backgrounds; selecting another button swaps the previous one back. A touch down on
 * any button runs the selection. The selection also raises the unselected buttons above the
 * selected one and, if isExitShadow is set, gives them a light shadow.
 */
#include "Common/QZSegmentedView.h"

namespace mirevo {

std::shared_ptr<QZSegmentedView> QZSegmentedView::initUI() {
  auto strip = std::make_shared<QZSegmentedView>(ui::Rect{});
  strip->setBackgroundColor(ui::Color::clearColor());
  strip->clipsToBounds = false;
  return strip;
}

QZSegmentedView::QZSegmentedView(const ui::Rect& frame) : ui::View(frame) {}

QZSegmentedView::~QZSegmentedView() { items_.clear(); }

void QZSegmentedView::addButton(const std::shared_ptr<ui::View>& view) {
  const auto button = std::dynamic_pointer_cast<ui::Button>(view);
  if (!button) return;
  button->addTarget(self<QZSegmentedView>(), &QZSegmentedView::selectAction, ui::kControlEventTouchDown);
  ui::Size size = button->frame().size;
  // A button with no size takes its normal background image's size, or 64 by 40 without one.
  if (size.width == 0 && size.height == 0) {
    const auto background = button->backgroundImageForState(ui::kControlStateNormal);
    size = background && !background->isEmpty()
               ? background->size()
               : ui::Size{kDefaultButtonWidth, kDefaultButtonHeight};
  }
  const double x = items_.empty() ? 0 : items_.back()->right();
  button->setFrame({x, 0, size.width, size.height});
  // The strip ends at the new button: two 64-wide buttons give a strip 128 wide, as tall as the
  // last button.
  setFrame({left(), top(), x + size.width, size.height});
  addSubview(button);
  items_.push_back(button);
}

void QZSegmentedView::removeAllButtons() {
  while (!items_.empty()) {
    items_.back()->removeFromSuperview();
    items_.pop_back();
  }
}

void QZSegmentedView::setSelectIndex(int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(items_.size())) return;
  selectAction(*items_[static_cast<size_t>(index)]);
}

void QZSegmentedView::swapBackgrounds(ui::Button& button) {
  const auto normal = button.backgroundImageForState(ui::kControlStateNormal);
  const auto highlighted = button.backgroundImageForState(ui::kControlStateHighlighted);
  button.setBackgroundImage(highlighted, ui::kControlStateNormal);
  // Swapping twice restores a button, which is how the previous selection is undone.
  button.setBackgroundImage(normal, ui::kControlStateHighlighted);
}

void QZSegmentedView::selectAction(ui::Button& button) {
  int64_t position = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    // A button not in the strip leaves position at -1.
    if (items_[i].get() == &button) position = static_cast<int64_t>(i);
  }
  // Tapping the selected button again does nothing unless isNeedTapAgain is set.
  if (position == selectIndex_ && !isNeedTapAgain) return;
  if (selectIndex_ >= 0 && selectIndex_ < static_cast<int64_t>(items_.size()))
    swapBackgrounds(*items_[static_cast<size_t>(selectIndex_)]);
  for (const auto& item : items_) {
    if (item.get() == &button) continue;
    bringSubviewToFront(item.get());
    if (isExitShadow) {
      item->layer().shadowColor = ui::Color::blackColor();
      item->layer().shadowOffset = {1, 1};
      item->layer().shadowOpacity = 0.2;
    }
  }
  swapBackgrounds(button);
  button.layer().shadowOpacity = 0;
  selectIndex_ = position;
}

}  // namespace mirevo
