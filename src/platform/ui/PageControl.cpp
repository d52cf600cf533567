/*
 * Keeps the page count and the current page in range and redraws on each change; a tap at the end
 * of tracking steps one page and reports value-changed.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace mirevo::ui {

PageControl::PageControl() = default;

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  // The current page is clamped to the new range; with zero pages it becomes 0.
  current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) {
  if (pages <= 0) return {0, 37};
  // Example: 3 pages take 3*7 + 2*9 = 39 points wide; the height is always 37.
  return {pages * kDotSize + (pages - 1) * kDotSpacing, 37};
}

void PageControl::trackingEnded(Point p, bool inside) {
  if (!inside || pages_ == 0) return;
  const int next = std::clamp(current_ + (p.x < bounds().midX() ? -1 : 1), 0, pages_ - 1);
  // At the first or last page, a tap toward that edge changes nothing and sends no event.
  if (next == current_) return;
  current_ = next;
  setNeedsDisplay();
  sendActionsForControlEvents(kControlEventValueChanged);
}

void PageControl::describeState(std::vector<std::string>& out) const {
  Control::describeState(out);
  out.push_back("page=" + std::to_string(current_) + "/" + std::to_string(pages_));
  if (!showsDots()) out.push_back("no-dots");
}

}  // namespace mirevo::ui
