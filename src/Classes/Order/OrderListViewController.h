#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The earlier orders tab, titled "订单": it answers for a table it is never
// given, so it shows only the base page.
class OrderListViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "订单";
  static constexpr const char* kCellIdentifier = "OrderDetailWareCell";
  static constexpr double kRowHeight = 44;

  OrderListViewController();

  void viewWillAppear(bool animated) override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  const std::shared_ptr<ui::TableView>& orderListTable() const { return orderListTable_; }

 private:
  std::shared_ptr<ui::TableView> orderListTable_;
};

}  // namespace mirevo
