#pragma once

#include <memory>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Flower/WebCashier.h"
#include "Classes/Order/MyOrderCell.h"
#include "Classes/Order/OrderListRules.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The orders tab: the signed-in user's orders ten at a time, newest
// first, with further pages as the user scrolls to the end; a tap opens
// the detail that fits the order's channel, and "去支付" hands a payable
// order to the web cashier. Logged out, it asks for a login once.
class MyOrderListVC : public BaseViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public MyOrderCellDelegate {
 public:
  static constexpr const char* kLoginGoneNotification = "noneLogin";

  MyOrderListVC();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // "LoginSuccess": reloads the list.
  void over();
  void getOrderList();

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                           ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void gotoPayWithCell(MyOrderCell& cell) override;

  const std::vector<std::shared_ptr<OrderInfoModel>>& dataArray() const { return dataArray_; }
  const OrderListPaging& paging() const { return paging_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
  bool isPaying() const { return paying_.isPaying(); }

 protected:
  std::shared_ptr<BrisaNetWork> brisaNetWork_;

 private:
  // Back to the first page; `appearing` also clears a logged-out list.
  void reload(bool appearing);
  void pageArrived(const OrderListPaging::Request& request, const sys::Result<Json>& outcome);

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> tipsLabel_;
  std::vector<std::shared_ptr<OrderInfoModel>> dataArray_;
  OrderListPaging paging_;
  sys::ScopedObserver loginObserver_;
  // "去支付" ignores taps while a pay sign runs.
  CashierPayment paying_;
};

}  // namespace mirevo
