#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Settlement/OrderListWareModel.h"
#include "Classes/Settlement/SettlementModel.h"
#include "Common/NetworkCommon/NetworkController.h"
#include "Common/QZCheckBox.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// Told, on every disappearance of the goods list page after the one-hour
// box was touched, that the order must be loaded again.
class OrderWareListDelegate {
 public:
  virtual ~OrderWareListDelegate() = default;
  virtual void inWareListOneHourChanged() {}
};

// The page "详细商品信息": the order's totals, the one-hour box (when the
// order offers it) and the goods grouped by seller and delivery kind. A
// tap on the box saves the choice on the server, shows the reply's totals
// as they come and fetches the goods again.
class OrderWareListVC : public ui::ViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public NetworkControllerDelegate {
 public:
  static constexpr const char* kTitle = "详细商品信息";
  static constexpr const char* kGoodsListFunction = "order/getSkuList";
  static constexpr const char* kSaveShipmentFunction = "order/saveShipment";

  static std::shared_ptr<OrderWareListVC> initWithSettlementModel(std::shared_ptr<SettlementModel> model,
                                                                  std::string paymentType);
  ~OrderWareListVC() override;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  void fetchData();
  void refreshTopViewWithTotal(const std::optional<std::string>& total, const std::optional<std::string>& cashBack,
                               const std::optional<std::string>& fee);
  // Saves the one-hour choice without counting it as the buyer's touch.
  void oneHourChanged(bool checked);
  // 0 for a goods row, the marker's number for a marker row.
  int cellType(ui::IndexPath indexPath) const;

  std::weak_ptr<OrderWareListDelegate> delegate;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;

  const std::shared_ptr<ui::TableView>& tableView() const { return shopcCarTableView_; }
  const std::shared_ptr<QZCheckBox>& oneHourBox() const { return chkOneHour_; }
  const std::shared_ptr<QZPriceLabel>& sumMoneyLabel() const { return lblSumMoney_; }
  const std::shared_ptr<QZPriceLabel>& cashBackLabel() const { return lblCashBack_; }
  const std::shared_ptr<QZPriceLabel>& sumFreightLabel() const { return lblSumFreight_; }
  const std::vector<OrderWareSection>& sections() const { return sections_; }
  bool changed() const { return changed_; }

 private:
  OrderWareListVC(std::shared_ptr<SettlementModel> model, std::string paymentType);
  void buildTotals(double top);
  void sendShipment(bool selectOneHour);
  void handleReply(const QZRequestSetup& setup, const std::optional<Json>& components);
  const OrderWareRow* rowAt(ui::IndexPath indexPath) const;

  std::shared_ptr<SettlementModel> settlementModel_;
  std::string paymentTypeNow_;
  bool changed_ = false;
  std::vector<OrderWareSection> sections_;
  std::shared_ptr<NetworkController> networkDao_;
  std::shared_ptr<QZCheckBox> chkOneHour_;
  std::shared_ptr<QZCheckBoxDelegate> boxListener_;
  std::shared_ptr<QZPriceLabel> lblSumMoney_;
  std::shared_ptr<QZPriceLabel> lblCashBack_;
  std::shared_ptr<QZPriceLabel> lblSumFreight_;
  std::shared_ptr<ui::TableView> shopcCarTableView_;
};

}  // namespace mirevo
