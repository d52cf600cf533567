#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Flower/FlowerAddressCell.h"
#include "Classes/Flower/FlowerSettleCouponView.h"
#include "Classes/Flower/FlowerSettleInputCell.h"
#include "Classes/Flower/FlowerSettlePriceView.h"
#include "Classes/Flower/FlowerSettleRules.h"
#include "Classes/Settlement/SettlementBasis.h"
#include "Classes/Settlement/SettlementInfoModel.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Classes/Settlement/ShownAddressSettlement.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The flower checkout "结算": the settlement of the server cart for the
// current flower store, a delivery slot from the store's plan, the orderer's
// phone and nickname, a remark and a coupon code; "提交订单" places an order
// paid online and opens the web cashier. Settlement requests are numbered:
// only the newest one's reply is shown.
class FlowerSettleViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate {
 public:
  static constexpr const char* kTitle = "结算";
  static constexpr const char* kSubmitTitle = "提交订单";
  static constexpr const char* kSlotTitle = "送花时间";
  static constexpr const char* kPickerTitle = "选择送花时间";
  static constexpr const char* kAskForCode = "请输入优惠码";
  // The input rows, by the text each keeps.
  enum class Input { Remark, Phone, Nickname };

  ~FlowerSettleViewController() override;

  std::shared_ptr<SettlementInfoModel> infoModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getCurrentSettlement();
  void useCoupon();
  void showPickerView();
  void updateAddress();
  void netWorkChange(const sys::Notification& notification);
  void keyboardAction(const sys::Notification& notification);
  // Whether the address lies farther than `limit` metres from the user's point.
  bool checkAddressDistance(double limit, const std::shared_ptr<SettlementAddressModel>& model) const;
  // Whether the address row shows the reminder in place of the settlement's
  // address, which the distance rule hid.
  bool showsAddressReminder() const;

  // --- the order
  void commitOrder(const std::shared_ptr<ui::Button>& button);
  static bool CheckPhoneNumInput(const std::string& phone) { return FlowerSettleRules::isPhoneNumber(phone); }
  void gotoPayOnlineWithResult(const Json& result);

  // --- the table
  int numberOfSectionsInTableView(ui::TableView&) override { return 6; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0; }
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // --- the slot picker
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

  // --- what tests read
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<FlowerSettleCouponView>& couponView() const { return couponView_; }
  const std::shared_ptr<FlowerSettlePriceView>& priceView() const { return priceView_; }
  const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  const std::shared_ptr<ui::PickerSheet>& pickerSheet() const { return pickerSheet_; }
  const FlowerSettleRules::DeliveryPlan& deliveryPlan() const { return plan_; }
  const std::shared_ptr<FlowerDeliveryDayTimeModel>& orderDeliveryTimeModel() const { return chosenSlot_; }
  const std::string& inputText(Input input) const { return inputs_[static_cast<size_t>(input)]; }
  bool isUseCoupon() const { return coupon_.isUseCoupon(); }
  bool isOrderPlaced() const { return orderPlaced_; }

 private:
  // The checks after the address's and the order; only `commitOrder` calls
  // it, once an address is shown.
  void submitOrder();
  void initView();
  void initData();
  void initOutNetView();
  void addNotification();
  void removeNotification();
  void settlementReplied(uint64_t number, const sys::Result<Json>& outcome);
  void orderReplied(const sys::Result<Json>& outcome);
  void applyCouponOutcome(const SettlementRules::CouponOutcome& outcome);
  void takeSlot(ui::PickerView& picker);
  void setSubmitEnabled(bool enabled);
  std::shared_ptr<ui::TableViewCell> cellWithSendAddressView(ui::TableView& table);
  std::shared_ptr<ui::TableViewCell> cellWithOrderInfoAtIndexPath(ui::TableView& table, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> cellWithDeliveryTimeAtIndexPath(ui::TableView& table, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> cellWithSendPeopleInfoAtIndexPath(ui::TableView& table, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> sectionTitleCell(ui::TableView& table, const char* icon, const char* title);
  std::shared_ptr<ui::TableViewCell> inputCell(ui::TableView& table, Input input);
  std::shared_ptr<ui::TableViewCell> holderCell(ui::TableView& table, const char* identifier,
                                                const std::shared_ptr<ui::View>& content);
  template <class Handler>
  sys::ScopedObserver observe(const char* name, Handler handler);

  std::shared_ptr<ui::TableView> tableView_;
  double tableOriginHeight_ = 0;
  bool keyboardShown_ = false;
  std::shared_ptr<FlowerSettleCouponView> couponView_;
  std::shared_ptr<FlowerSettlePriceView> priceView_;
  std::shared_ptr<ui::Button> submitButton_;
  std::weak_ptr<ui::Button> commintBtn_;
  std::shared_ptr<OutNetBgView> outNetView_;
  std::shared_ptr<ui::PickerSheet> pickerSheet_;
  FlowerSettleRules::DeliveryPlan plan_;
  uint64_t planNumber_ = 0;
  std::shared_ptr<FlowerDeliveryDayTimeModel> chosenSlot_;
  std::string chosenSlotText_;
  std::string inputs_[3];
  SettlementRules::CouponState coupon_;
  // The address shown after a change, until a settlement for it is taken.
  std::shared_ptr<SettlementAddressModel> shownAddress_;
  ShownAddressSettlement addressSettlement_;
  // The store and the cart the settlement shown was asked for from.
  SettlementBasis basis_;
  // Each settlement has its own client; the order keeps its own until its
  // reply, so no settlement can drop it.
  std::shared_ptr<BrisaNetWork> netWork_;
  std::shared_ptr<BrisaNetWork> orderNet_;
  uint64_t requestNumber_ = 0;
  bool orderRunning_ = false;
  // A placed order ends the checkout for good.
  bool orderPlaced_ = false;
  bool isOutNet_ = false;
  std::vector<sys::ScopedObserver> lifetimeObservers_;
  std::vector<sys::ScopedObserver> shownObservers_;
};

}  // namespace mirevo
