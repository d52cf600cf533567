/*
 * Gives a detail page its grey background and adds a scroll view that is as wide as the screen and
 * as high as the page. The scroll view resizes with the page and is returned so the detail's
 * blocks can go in it.
 */
#include "Classes/Order/OrderDetailPage.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

std::shared_ptr<ui::ScrollView> addOrderDetailScrollView(ui::View& page) {
  page.setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  auto scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, screenWidth(), page.height()});
  scrollView->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  page.addSubview(scrollView);
  return scrollView;
}

}  // namespace mirevo
