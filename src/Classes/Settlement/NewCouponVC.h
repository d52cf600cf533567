#pragma once

#include <memory>
#include <optional>

#include "Classes/Settlement/CouponCell.h"
#include "Classes/Settlement/CouponsModel.h"
#include "Classes/Settlement/OrderSubViewController.h"
#include "Common/NetworkCommon/NetworkController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The page "选择优惠券": the buyer's coupons for the order on two tabs
// (usable, unusable), each split into Kiro券 and Tavi券. A usable coupon's
// radio box applies it or stops using it, one coupon at a time; the server
// answers every request with the lists as they now stand.
class NewCouponVC : public OrderSubViewController,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate,
                    public NetworkControllerDelegate,
                    public CouponCellDelegate {
 public:
  static constexpr const char* kTitle = "选择优惠券";
  static constexpr const char* kOneAtATime = "您一次只能用一张券！";

  ~NewCouponVC() override;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  void headerClick(const ui::Button& sender);
  void showContentView();
  void fetchCoupons();
  void alert(const std::string& text);

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;

  const CouponLists& lists() const { return lists_; }
  const std::shared_ptr<ui::TableView>& usableTable() const { return tableCanUse_; }
  const std::shared_ptr<ui::TableView>& unusableTable() const { return tableCanNotUse_; }
  const std::shared_ptr<ui::Button>& usableTab() const { return btnCanUse_; }
  const std::shared_ptr<ui::Button>& unusableTab() const { return btnCanNotUse_; }

 private:
  void buildTabHeader();
  std::shared_ptr<ui::TableView> makeTable();
  void choose(const std::shared_ptr<CouponsModel>& coupon, bool checked, QZCheckBox& box);
  // Cancels the running request and starts this one.
  void send(const std::shared_ptr<RequestSetupModel>& setup);
  void handleReply(const std::optional<Json>& components);
  const CouponEntries* entriesOf(const ui::TableView& tableView, int section) const;

  CouponLists lists_;
  std::shared_ptr<NetworkController> network_;
  std::shared_ptr<ui::Button> btnCanUse_;
  std::shared_ptr<ui::Button> btnCanNotUse_;
  std::shared_ptr<ui::View> seledTabIndicator_;
  std::shared_ptr<ui::TableView> tableCanUse_;
  std::shared_ptr<ui::TableView> tableCanNotUse_;
};

}  // namespace mirevo
