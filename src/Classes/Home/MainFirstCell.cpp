/*
 * Rebuilds the banner row at each refresh: the content view is emptied, then a new carousel
 * reporting to this cell and a one-point bottom rule are added. Carousel taps pass to the owner if
 * it still exists.
 */
#include "Classes/Home/MainFirstCell.h"

#include "Classes/Home/HomeRowLooks.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

using namespace home_rows;

MainFirstCell::MainFirstCell(const std::string& reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void MainFirstCell::refreshWithArr(const std::vector<Json>& banners) {
  // Taken by value, so removing views does not alter the list being walked.
  const auto old = contentView()->subviews();
  for (const auto& view : old) view->removeFromSuperview();
  const double w = screenWidth();
  scrollView = std::make_shared<ScrLoop>(ui::Rect{0, 0, w, w * 160 / 320}, banners);
  scrollView->delegate = std::static_pointer_cast<ScrLoopDelegate>(self<MainFirstCell>());
  contentView()->addSubview(scrollView);
  auto rule = std::make_shared<ui::View>(ui::Rect{0, w * 160 / 320 - 1, w, 1});
  rule->setBackgroundColor(ui::Color::rgb255(245, 243, 238));
  rule->opaque = true;
  contentView()->addSubview(rule);
}

void MainFirstCell::btnDown(int32_t index, ui::Button& btn) {
  if (auto owner = delegate.lock()) owner->firstSectionDown(index, btn);
}

}  // namespace mirevo
