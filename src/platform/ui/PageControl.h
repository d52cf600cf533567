#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace mirevo::ui {

// A row of dots, one per page, the current one marked. A tap on the left or
// right half moves one page back or forward and sends value-changed.
class PageControl : public Control {
 public:
  static constexpr double kDotSize = 7;
  static constexpr double kDotSpacing = 9;

  PageControl();
  explicit PageControl(const Rect& frame);

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  void setCurrentPage(int page);
  bool hidesForSinglePage = false;
  bool defersCurrentPageDisplay = false;
  std::optional<Color> pageIndicatorTintColor;
  std::optional<Color> currentPageIndicatorTintColor;

  // The room the dots of `pages` pages take.
  static Size sizeForNumberOfPages(int pages);
  Size sizeThatFits(Size) const override { return sizeForNumberOfPages(pages_); }
  // Whether any dot shows (not with one page when hidden for a single page).
  bool showsDots() const { return pages_ > 0 && !(hidesForSinglePage && pages_ == 1); }
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void trackingEnded(Point p, bool inside) override;

 private:
  int pages_ = 0;
  int current_ = 0;
};

}  // namespace mirevo::ui
