#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/Takeaway/ChooseEatTimeRules.h"
#include "Classes/Takeaway/TakewayModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// The takeaway checkout: the delivery address, the priced dishes, the meal
// time and a remark, the fees and cash on delivery; "提交订单" places the
// order. The meal time and the remark are the screen's own state, so rows
// drawn again show what the user chose.
class ChooseEatTimeViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate {
 public:
  static constexpr const char* kSubmitTitle = "提交订单";
  static constexpr const char* kClosedText = "不在服务时间内";
  static constexpr const char* kPickerTitle = "选择用餐时间";
  static constexpr const char* kRemarkPlaceholder = "请输入对商品的特殊要求";
  static constexpr int kRemarkTag = 5601;
  static constexpr int kMealTimeTag = 4600;

  // The pricing reply's "result" and the restaurant, set before loading.
  Json orderDic;
  std::shared_ptr<TakewayModel> model;

  std::shared_ptr<AddressModel> currentModel;
  Json foodInfoList = Json::array();
  bool canNoOrder = false;
  bool isSubmittingOrder = false;

  const std::string& orderDeliveryTime() const { return orderDeliveryTime_; }
  const std::string& remark() const { return remark_; }
  const std::shared_ptr<ui::TableView>& table() const { return table_; }
  const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void confirmDown();
  void createPickerView();

  // --- table
  int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  // --- remark field
  std::optional<bool> shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                    const std::string& replacement) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

 private:
  using Handler = void (*)(ChooseEatTimeViewController&, const sys::Notification&);
  sys::ScopedObserver observe(const char* name, Handler handler);
  void analysisData();
  // Takes the window the clock allows now; the meal time is chosen afresh
  // when the window changes, when none is chosen or when asked to.
  void chooseMealWindow(bool chooseTimeAgain = false);
  void setDeliveryMoment(std::optional<int64_t> moment);
  bool mealTimeGone() const;
  void getLastUserAddress();
  void loadData();
  void buildTable();
  // "update_address" or "edit_update_address": the current address is the
  // one the block shows from now on.
  void addressChanged();
  // Whether the address block shows the current address, not the reminder.
  bool showsAddress() const;
  void showAddress(class OrderAddressCell& cell);
  void remarkChanged(ui::TextField& field);
  void timeWasSelected(sys::WallTime picked);
  void reloadMealTimeRow();
  eat_time::MealClock clock() const;
  eat_time::OrderInputs orderInputs() const;
  void orderReplied(const sys::Result<Json>& outcome);
  void keyboardAction(const sys::Notification& notification);
  void netWorkChange(const sys::Notification& notification);
  void refreshSubmitLook();

  std::shared_ptr<BrisaNetWork> net_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::Button> submitButton_;
  std::shared_ptr<OutNetBgView> outNetView_;
  std::shared_ptr<ui::PickerSheet> picker_;
  std::weak_ptr<ui::TextField> remarkField_;
  std::vector<sys::ScopedObserver> lifetimeObservers_;
  sys::ScopedObserver netObserver_;
  std::optional<std::string> goodPrice_;
  std::optional<std::string> packagePrcie_;
  std::optional<std::string> freightPrice_;
  std::optional<std::string> orderPrice_;
  std::string orderDeliveryTime_;
  // The moment `orderDeliveryTime_` names, so that a submission can tell a
  // time already gone.
  std::optional<int64_t> deliveryMoment_;
  // The window the meal time is taken in (none once the day's are over);
  // only another window resets the chosen time.
  std::optional<eat_time::MealWindow> window_;
  std::string windowKey_;
  std::string remark_;
  double tableHeight_ = 0;
  bool updateAddress_ = false;
  bool isOutNet_ = false;
  // A placed order ends the checkout: no second order from this screen.
  bool placed_ = false;
};

}  // namespace mirevo
