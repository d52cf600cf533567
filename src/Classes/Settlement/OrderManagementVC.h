#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/Order/OrderInfoModel.h"
#include "Classes/Settlement/MyQzAssetsVC.h"
#include "Classes/Settlement/OrderInfoCheckoutBar.h"
#include "Classes/Settlement/OrderWareListVC.h"
#include "Classes/Settlement/PaymentTypeView.h"
#include "Classes/Settlement/SettlementModel.h"
#include "Classes/Settlement/ShipmentTypeView.h"
#include "Classes/Settlement/ShownConfirmation.h"
#include "Common/NetworkCommon/NetworkController.h"
#include "Common/QZContentView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

class PersonalInfoView;
class SecurityPayView;

// The order confirmation "订单结算信息": loads the order for the current
// delivery address, shows the consignee, delivery (with the one-hour
// option), payment types, the row to the assets page and, when assets pay
// part of the order and the buyer has a payment password, the password
// row; saves each choice on the server and submits with "order/submit",
// which places the order only as the screen shows it.
// Without a login session's pin or an address id it sends nothing.
class OrderManagementVC : public ui::ViewController,
                          public QZContentViewDataSource,
                          public ShipmentTypeViewDelegate,
                          public PaymentTypeViewDelegate,
                          public NetworkControllerDelegate,
                          public MyQzAssetsDelegate,
                          public OrderWareListDelegate,
                          public OrderInfoCheckoutBarDelegate,
                          public ui::AlertViewDelegate {
 public:
  static constexpr const char* kTitle = "订单结算信息";
  static constexpr double kLoadDelay = 0.2;
  static constexpr int kSubmitAlertTag = 916;
  static constexpr const char* kNetworkTitle = "网络不给力~";
  static constexpr const char* kNetworkDetail = "请检查您的网络，稍后再试~";

  ~OrderManagementVC() override;

  std::shared_ptr<AddressModel> currentAddress;
  std::shared_ptr<OrderInfoModel> lastOderInfo;  // kept for the creator; not read

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getLastInfo();
  void setShowSecurityPayView();
  void checkoutOrder() override;
  void assetsChanged() override;
  void inWareListOneHourChanged() override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  int64_t numberOfSectionsInConentView(QZContentView& contentView) override;
  std::shared_ptr<ui::View> contentViewSectionAtIndex(QZContentView& contentView, int64_t index) override;
  std::shared_ptr<ui::View> separatorViewOfSection(int64_t index) override;

  const std::shared_ptr<QZContentView>& contentView() const { return contentView_; }
  const std::shared_ptr<OrderInfoCheckoutBar>& checkoutBar() const { return checkoutBar_; }
  const std::shared_ptr<SettlementModel>& settlementModel() const { return settlementModel_; }
  std::shared_ptr<SecurityPayView> securityPayView() const;
  int32_t needPayPwd() const { return needPayPwd_; }
  int64_t payPwdState() const { return payPwdState_; }
  const std::string& paymentTypeNow() const { return paymentTypeNow_; }
  bool placed() const { return placedOrderId_.has_value(); }

 private:
  void setupData();
  void setupUI();
  void oneHourChanged(bool checked);
  void paymentTypeChanged(const std::string& typeId);
  void start(const std::shared_ptr<NetworkController>& controller, const std::shared_ptr<RequestSetupModel>& setup);
  void handleReply(NetworkController& controller, const QZRequestSetup& setup, const std::optional<Json>& components,
                   const std::optional<NetworkControllerError>& msg);
  void orderArrived(const Json& components);
  void passwordStateArrived(const Json& components);
  void shipmentSaved(const Json& components);
  // `typeToPlace`: the type a tap on submit saved, when this is its save.
  void paymentSaved(const Json& components, const std::optional<std::string>& typeToPlace);
  void submitted(const Json& components);
  // Why the order cannot go now, if it cannot (the password rules).
  std::optional<std::string> submissionRefusal() const;
  void showRefusal(const std::string& text);
  // Sends the order as the screen shows it, unless a rule refuses it.
  void placeOrder();
  bool submitting() const { return networkSumbitOrder_ && !networkSumbitOrder_->isAvailable(); }
  void keyboardWillShow(const sys::Notification& note);
  void keyboardWillHide(const sys::Notification& note);

  std::vector<std::shared_ptr<ui::View>> subviews_;
  std::shared_ptr<QZContentView> contentView_;
  std::shared_ptr<OrderInfoCheckoutBar> checkoutBar_;
  std::shared_ptr<PersonalInfoView> personalInfoView_;
  std::shared_ptr<ShipmentTypeView> shipmentTypeView_;
  std::shared_ptr<PaymentTypeView> paymentTypeView_;
  std::shared_ptr<NetworkController> network_;
  std::shared_ptr<NetworkController> networkChkPwd_;
  std::shared_ptr<NetworkController> networkSumbitOrder_;
  std::shared_ptr<SettlementModel> settlementModel_;
  int32_t needPayPwd_ = -1;
  int64_t payPwdState_ = 0;
  std::string paymentTypeNow_ = "4";
  std::optional<std::string> paymentTypeWant_;
  ui::Rect priorFrame_;
  std::optional<int64_t> placedOrderId_;
  // The order and the password state were asked for once at least.
  bool loadAsked_ = false;
  ShownConfirmation shown_;
  sys::ScopedObserver keyboardShowObserver_;
  sys::ScopedObserver keyboardHideObserver_;
};

}  // namespace mirevo
