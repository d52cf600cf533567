/*
 * The orders tab controller. It registers its tab title and icons when constructed, hides the
 * navigation bar each time it appears, and answers the table callbacks with one plain,
 * fixed-height row.
 */
#include "Classes/Order/OrderListViewController.h"

#include "Classes/App/TabRoot.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

OrderListViewController::OrderListViewController() {
  // Title and both tab bar images are set once, at construction.
  setUpTabRoot(*this, kTitle, "tabbar_order.png", "tabbar_order_selected.png");
}

void OrderListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Hidden without animation on every appearance, as another page may have shown the bar.
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

// One row whatever the section.
int OrderListViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> OrderListViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 ui::IndexPath) {
  // Reuses a queued cell when there is one; otherwise a default-style cell is made under the same
  // identifier.
  if (auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier)) return cell;
  return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
}

std::optional<double> OrderListViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return kRowHeight;
}

}  // namespace mirevo
