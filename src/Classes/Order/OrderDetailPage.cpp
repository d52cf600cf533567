#include "Classes/Order/OrderDetailPage.h"

#include <any>

#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo {

std::shared_ptr<ui::ScrollView> addOrderDetailScrollView(ui::View& page) {
  page.setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  auto scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, SettlementLooks::screenWidth(), page.height()});
  scrollView->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  page.addSubview(scrollView);
  return scrollView;
}

std::shared_ptr<OutNetBgView> addOrderDetailOutNetView(ui::View& page, double top) {
  auto outNetView = std::make_shared<OutNetBgView>(
      ui::Rect{0, top, SettlementLooks::screenWidth(), SettlementLooks::screenHeight() - 64});
  outNetView->setHidden(true);
  page.addSubview(outNetView);
  return outNetView;
}

bool networkIsBack(const sys::Notification& notification) {
  const auto* status = std::any_cast<std::string>(&notification.object);
  return !(status && *status == "fail");
}

}  // namespace mirevo
