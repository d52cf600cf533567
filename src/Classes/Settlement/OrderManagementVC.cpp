/*
 * Runs the order confirmation screen. After a short delay it loads the order and the buyer's
 * password state on two network controllers, then fills the section views from the order. Shipment
 * and payment choices are saved on the first controller, and submissions go on a third controller
 * made on the first submit. Every reply passes through handleReply, which routes by controller and
 * then by function id. shown_ is told when the order is asked for, changed and shown, and when
 * each request on network_ ends; it decides what a submit tap does.
 */
#include "Classes/Settlement/OrderManagementVC.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/App/UIViewControllerBarItem.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/OrderConfirmRules.h"
#include "Classes/Settlement/PersonalInfoView.h"
#include "Classes/Settlement/QzAssetsView.h"
#include "Classes/Settlement/SecurityPayView.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "Common/CommonUtilityTable.h"
#include "Common/WaitDialog.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

namespace {

constexpr const char* kGetOrder = "order/getCurrentOrder";
constexpr const char* kCheckPassword = "order/checkFundsPwdResult";
constexpr const char* kSaveShipment = "order/saveShipment";
constexpr const char* kSavePayment = "order/savePayment";
constexpr const char* kSubmit = "order/submit";
constexpr double kSecurityRowHeight = 90;

using Kind = OrderConfirmRequests::Reply::Kind;

}  // namespace

OrderManagementVC::~OrderManagementVC() {
  // Delayed calls and network delegates are detached first, so a delayed load or a late reply
  // cannot reach this object during destruction.
  sys::RunLoop::main().cancelPerforms(this);
  for (const auto& controller : {network_, networkChkPwd_, networkSumbitOrder_}) {
    if (controller) controller->delegate.reset();
  }
  if (contentView_) contentView_->dataSource.reset();
}

void OrderManagementVC::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  UIViewControllerBarItem::createBackBarItemWithTitle(*this, kTitle);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
  setupData();
  setupUI();
  // The load waits kLoadDelay and captures the screen weakly. currentAddress must be set by then,
  // or getLastInfo loads nothing.
  sys::RunLoop::main().performAfter(this, "getLastInfo", sys::Seconds(kLoadDelay),
                                    [weak = weakSelf<OrderManagementVC>()] {
                                      if (auto screen = weak.lock()) screen->getLastInfo();
                                    });
}

void OrderManagementVC::setupData() {
  payPwdState_ = OrderConfirmRules::kPwdUnknown;
  needPayPwd_ = OrderConfirmRules::kNeedUnknown;
  paymentTypeNow_ = "4";
  const auto me = self<OrderManagementVC>();
  const std::weak_ptr<OrderManagementVC> weak = me;
  // Every controller reply lands here; a reply without a setup is dropped.
  didFinishResponse = [weak](NetworkController& controller, const std::shared_ptr<QZRequestSetup>& setup,
                             const std::optional<Json>& components, const std::optional<NetworkControllerError>& msg) {
    if (auto screen = weak.lock(); screen && setup) screen->handleReply(controller, *setup, components, msg);
  };
  ShipmentTypeViewDelegate::oneHourChanged = [weak](bool checked) {
    if (auto screen = weak.lock()) screen->oneHourChanged(checked);
  };
  PaymentTypeViewDelegate::paymentTypeChanged = [weak](const std::string& id) {
    if (auto screen = weak.lock()) screen->paymentTypeChanged(id);
  };
  // The order and password loads use separate controllers, so both run at once. The submit
  // controller is made only in placeOrder.
  const auto listener = std::static_pointer_cast<NetworkControllerDelegate>(me);
  network_ = NetworkController::initWithDelegate(listener);
  networkChkPwd_ = NetworkController::initWithDelegate(listener);
}

void OrderManagementVC::setupUI() {
  const auto me = self<OrderManagementVC>();
  personalInfoView_ = PersonalInfoView::initWithFrame({0, 0, OrderConfirmLooks::kWidth, 96});
  personalInfoView_->identifier = "personalInfoView";
  shipmentTypeView_ = ShipmentTypeView::initWithFrame({0, 0, OrderConfirmLooks::kWidth, 140});
  shipmentTypeView_->identifier = "shipmentTypeView";
  shipmentTypeView_->shipDelegate = std::static_pointer_cast<ShipmentTypeViewDelegate>(me);
  paymentTypeView_ = PaymentTypeView::initWithFrame({0, 0, OrderConfirmLooks::kWidth, 120});
  paymentTypeView_->identifier = "paymentTypeView";
  paymentTypeView_->changeDelegate = std::static_pointer_cast<PaymentTypeViewDelegate>(me);
  // The order of subviews_ is the section order. The password row, when shown, is appended after
  // the assets row.
  subviews_ = {personalInfoView_, shipmentTypeView_, paymentTypeView_,
               QzAssetsView::initWithFrame({0, 0, OrderConfirmLooks::kWidth, 40})};

  const double screenHeight = ui::Screen::main().bounds().height();
  checkoutBar_ = OrderInfoCheckoutBar::initUI();
  checkoutBar_->delegate = std::static_pointer_cast<OrderInfoCheckoutBarDelegate>(me);
  // Both the bar and the content view leave 64 points for the bars. On a 568-point screen the
  // content is 568 - 64 - 52 = 452 high, and the bar starts at y 452.
  checkoutBar_->setFrame({0, screenHeight - 64 - OrderInfoCheckoutBar::kHeight, checkoutBar_->width(),
                          OrderInfoCheckoutBar::kHeight});
  view()->addSubview(checkoutBar_);

  contentView_ = std::make_shared<QZContentView>(
      ui::Rect{0, 0, OrderConfirmLooks::kWidth, screenHeight - 64 - OrderInfoCheckoutBar::kHeight});
  contentView_->setHeadMargin(0);
  contentView_->setBackgroundColor(ui::Color::clearColor());
  contentView_->dataSource = std::static_pointer_cast<QZContentViewDataSource>(me);
  view()->addSubview(contentView_);
  contentView_->reloadData();
}

void OrderManagementVC::viewWillAppear(bool) {
  // The view starts under the bars; its content starts below them.
  if (commonUtilityTable.systemVersionTimesTen() >= 70) {
    view()->setBounds({0, -64, view()->bounds().width(), view()->bounds().height()});
  }
  auto& center = sys::NotificationCenter::defaultCenter();
  const std::weak_ptr<OrderManagementVC> weak = weakSelf<OrderManagementVC>();
  keyboardShowObserver_ = sys::ScopedObserver(center, center.addObserver(ui::kKeyboardWillShowNotification, [weak](const auto& note) {
    if (auto screen = weak.lock()) screen->keyboardWillShow(note);
  }));
  keyboardHideObserver_ = sys::ScopedObserver(center, center.addObserver(ui::kKeyboardWillHideNotification, [weak](const auto& note) {
    if (auto screen = weak.lock()) screen->keyboardWillHide(note);
  }));
}

void OrderManagementVC::viewWillDisappear(bool) {
  keyboardShowObserver_.reset();
  keyboardHideObserver_.reset();
  // A tap's save no longer places the order once the screen has left.
  (void)shown_.requestEnded();
}

void OrderManagementVC::start(const std::shared_ptr<NetworkController>& controller,
                              const std::shared_ptr<RequestSetupModel>& setup) {
  // A null setup, as made without a pin, starts nothing and leaves the controller as it was.
  if (controller && setup) controller->startGetDataWithRequestSetup(setup);
}

void OrderManagementVC::getLastInfo() {
  // Without an address id nothing is asked, and loadAsked_ stays false, so a refused tap does not
  // retry the load.
  if (!currentAddress || currentAddress->addressId.value_or("").empty()) return;
  loadAsked_ = true;
  auto order = OrderConfirmRequests::make(kGetOrder, OrderConfirmRules::orderBody(*currentAddress),
                                          OrderConfirmRequests::PinPlace::AdditionalField);
  if (order) order->waitDailog(true, false);
  start(network_, order);
  // The order counts as asked only when network_ now holds this very setup. Without a pin the
  // order is null and nothing is recorded.
  if (order && network_->requestSetup() == order) shown_.orderAsked();
  auto password = OrderConfirmRequests::make(kCheckPassword, Json{{"checkPwdType", "1"}},
                                             OrderConfirmRequests::PinPlace::AdditionalField);
  if (password) password->waitDailog(true, false);
  start(networkChkPwd_, password);
}

void OrderManagementVC::oneHourChanged(bool checked) {
  // The shown order stops matching the server once the one-hour choice is saved. The reload
  // follows only when shipmentSaved sees the save accepted.
  shown_.orderChanged();
  // The save sends the current payment type, not a pending one.
  start(network_, OrderConfirmRequests::make(kSaveShipment, Json{{"selectOneHour", checked}, {"paymentId", paymentTypeNow_}},
                                             OrderConfirmRequests::PinPlace::AdditionalField));
}

void OrderManagementVC::paymentTypeChanged(const std::string& typeId) {
  // The wanted type becomes the current one only once the server accepts it, in paymentSaved.
  paymentTypeWant_ = typeId;
  // The one-hour value sent is the loaded order's, and it is false before any order has arrived.
  const bool oneHour = settlementModel_ && settlementModel_->selectOneHour;
  auto setup = OrderConfirmRequests::make(kSavePayment, Json{{"selectOneHour", oneHour}, {"paymentId", typeId}},
                                          OrderConfirmRequests::PinPlace::AdditionalField);
  if (setup) setup->waitDailog(true, false);
  start(network_, setup);
}

void OrderManagementVC::assetsChanged() {
  // A change made on another page marks the order changed and reloads it at once.
  shown_.orderChanged();
  getLastInfo();
}

void OrderManagementVC::inWareListOneHourChanged() {
  shown_.orderChanged();
  getLastInfo();
}

void OrderManagementVC::handleReply(NetworkController& controller, const QZRequestSetup& setup,
                                    const std::optional<Json>& components, const std::optional<NetworkControllerError>& msg) {
  std::optional<std::string> typeToPlace;
  // Every reply on network_ ends its request in shown_, failures included. The returned type is
  // the one a submit tap's save wants placed.
  if (&controller == network_.get()) typeToPlace = shown_.requestEnded();
  if (!components) {
    // Of the failed transfers only the submission's lost connection shows.
    if (&controller == networkSumbitOrder_.get() && msg && commonUtilityTable.isConnectionFailureOrTimeout(msg->error)) {
      WaitDialog::sharedWaitDialog().showFailDialogWithTitle(kNetworkTitle, kNetworkDetail);
    }
    return;
  }
  // The password and submit controllers are matched by identity. Only network_ carries several
  // kinds of request, which are told apart by function id.
  if (&controller == networkChkPwd_.get()) return passwordStateArrived(*components);
  if (&controller == networkSumbitOrder_.get()) return submitted(*components);
  if (setup.functionId == kGetOrder) return orderArrived(*components);
  if (setup.functionId == kSaveShipment) return shipmentSaved(*components);
  if (setup.functionId == kSavePayment) return paymentSaved(*components, typeToPlace);
}

void OrderManagementVC::orderArrived(const Json& components) {
  if (!components.is_object()) return;
  settlementModel_ = SettlementModel::initWithDic(components);
  // A reply the model cannot read leaves the screen and the password need as they were.
  if (!settlementModel_) return;
  shown_.orderShown();
  personalInfoView_->setData(settlementModel_->address);
  shipmentTypeView_->setData(settlementModel_, paymentTypeNow_);
  paymentTypeView_->setData(settlementModel_, paymentTypeNow_);
  // Assets paying part of the order is what makes the password needed.
  needPayPwd_ = settlementModel_->usesAssets() ? OrderConfirmRules::kNeedYes : OrderConfirmRules::kNeedNo;
  setShowSecurityPayView();
  checkoutBar_->setCheckoutPrice(settlementModel_->factPrice);
}

void OrderManagementVC::passwordStateArrived(const Json& components) {
  const auto state = OrderConfirmRules::passwordState(components);
  // A reply without "result" keeps the previous state, so an unknown state keeps taps refused
  // until a later load.
  if (!state) return;
  payPwdState_ = *state;
  setShowSecurityPayView();
}

void OrderManagementVC::shipmentSaved(const Json& components) {
  const auto reply = OrderConfirmRequests::read(components);
  if (reply.kind == Kind::NoReply) {
    WaitDialog::sharedWaitDialog().showFailDialogWithTitle(kNetworkTitle, kNetworkDetail);
  } else if (reply.kind == Kind::Refused) {
    WaitDialog::sharedWaitDialog().showFailDialogWithTitle("修改配送方式失败", reply.msg);
  } else {
    // On acceptance the order is reloaded, so the screen shows the saved delivery.
    getLastInfo();
  }
}

void OrderManagementVC::paymentSaved(const Json& components, const std::optional<std::string>& typeToPlace) {
  const auto reply = OrderConfirmRequests::read(components);
  if (reply.kind == Kind::NoReply) {
    WaitDialog::sharedWaitDialog().showFailDialogWithTitle(kNetworkTitle, kNetworkDetail);
    return;
  }
  if (reply.kind == Kind::Accepted) {
    // If accepted, the pending type becomes current. If refused, the current type stays and the
    // view is set back to it.
    if (paymentTypeWant_) paymentTypeNow_ = *paymentTypeWant_;
  } else {
    WaitDialog::sharedWaitDialog().showFailDialogWithTitle("修改支付方式失败", reply.msg);
  }
  paymentTypeWant_.reset();
  paymentTypeView_->setPaymentType(paymentTypeNow_);
  // Placing needs an accepted save. shown_ then decides from the type the tap saved and the type
  // now checked.
  if (reply.kind == Kind::Accepted && shown_.placesAfterSave(typeToPlace, paymentTypeView_->checkedPaymentType())) {
    placeOrder();
  }
}

void OrderManagementVC::submitted(const Json& components) {
  const Json& result = valueForKey(components, "result");
  if (const auto orderId = OrderConfirmRules::placedOrderId(result)) {
    // Keeping the id blocks every further submit from checkoutOrder and placeOrder.
    placedOrderId_ = orderId;
    if (auto stack = navigationController()) stack->pushViewController(std::make_shared<SubmitOrderSuccessVC>(), true);
    return;
  }
  // Without a numeric id the reply is a refusal, shown with the server's message or the standard
  // text.
  commonUtilityTable.showPromptAlert(OrderConfirmRules::submitRefusalText(result));
}

std::shared_ptr<SecurityPayView> OrderManagementVC::securityPayView() const {
  for (const auto& view : subviews_) {
    if (auto row = std::dynamic_pointer_cast<SecurityPayView>(view)) return row;
  }
  return nullptr;
}

void OrderManagementVC::setShowSecurityPayView() {
  const bool show = OrderConfirmRules::showsPasswordRow(needPayPwd_, payPwdState_);
  const auto row = securityPayView();
  // A row is added only when missing and removed only when present, so repeated calls keep the
  // same row instance.
  if (show && !row) {
    subviews_.push_back(SecurityPayView::initWithFrame({0, 0, OrderConfirmLooks::kWidth, kSecurityRowHeight}));
  } else if (!show && row) {
    std::erase(subviews_, std::static_pointer_cast<ui::View>(row));
  }
  // The content view reloads on every call, even when nothing changed.
  contentView_->reloadData();
}

void OrderManagementVC::checkoutOrder() {
  // A placed order is not placed again, nor one on its way sent twice.
  if (placedOrderId_ || submitting()) return;
  if (const auto refusal = submissionRefusal()) {
    // A load that failed is asked for again, so that a later tap can order.
    if (OrderConfirmRules::asksAgain(loadAsked_, needPayPwd_, !network_->isAvailable(), payPwdState_,
                                     !networkChkPwd_->isAvailable())) {
      getLastInfo();
    }
    return showRefusal(*refusal);
  }
  using Step = ShownConfirmation::Step;
  const auto typeShown = paymentTypeView_->checkedPaymentType();
  // shown_ picks the step from whether network_ is busy and whether any payment type is checked.
  switch (shown_.tapOnSubmit(!network_->isAvailable(), typeShown.has_value())) {
    case Step::Wait:
      return;
    case Step::Reload:
      return getLastInfo();
    case Step::SaveShownType:
      // The gateway may hold another type than the one shown: it is made to
      // hold that one, and the order goes when it has accepted it.
      paymentTypeChanged(*typeShown);
      // Only a save that actually started, leaving network_ busy, is recorded for placing; without
      // a pin nothing is recorded.
      if (!network_->isAvailable()) shown_.savingToPlace(*typeShown);
      return;
    case Step::Submit:
      return placeOrder();
  }
}

std::optional<std::string> OrderManagementVC::submissionRefusal() const {
  const auto row = securityPayView();
  // With no row the typed password counts as empty, which the rules ignore because no row is
  // shown.
  return OrderConfirmRules::refusal(needPayPwd_, payPwdState_, row != nullptr, row ? row->getPayPasswords() : "");
}

void OrderManagementVC::showRefusal(const std::string& text) {
  auto alert = ui::AlertView::make("提示", text, std::static_pointer_cast<ui::AlertViewDelegate>(self<OrderManagementVC>()), "确定");
  alert->tag = kSubmitAlertTag;
  alert->show();
}

void OrderManagementVC::placeOrder() {
  if (placedOrderId_ || submitting()) return;
  // The rules are checked again here, because a place that follows a save comes later than the
  // tap.
  if (const auto refusal = submissionRefusal()) return showRefusal(*refusal);
  const auto row = securityPayView();
  const std::string password = row ? row->getPayPasswords() : "";
  auto setup = OrderConfirmRequests::make(
      kSubmit, OrderConfirmRules::submitBody(password, AddressManager::sharedAddressManager().getCurrentLocation()),
      OrderConfirmRequests::PinPlace::AdditionalField);
  // The typed password is cleared once the body holds its digest, even when no setup could be
  // made.
  if (row) row->clearPassword();
  if (!setup) return;
  // The submission is never cancelled from its dialog.
  setup->waitDailog(true, false);
  // The submit controller is made once and then reused.
  if (!networkSumbitOrder_) {
    networkSumbitOrder_ = NetworkController::initWithDelegate(std::static_pointer_cast<NetworkControllerDelegate>(self<OrderManagementVC>()));
  }
  networkSumbitOrder_->startGetDataWithRequestSetup(setup);
}

void OrderManagementVC::clickedButtonAtIndex(ui::AlertView& alert, int) {
  if (alert.tag != kSubmitAlertTag) return;
  const auto row = securityPayView();
  if (!row) return;
  row->setRedText();
  // Scrolls so the row's foot meets the content's foot. A row at 400 with height 90 in a 452-high
  // view gives 38; a negative result scrolls to the top.
  const double offset = row->top() + row->height() - contentView_->height();
  contentView_->setContentOffset({0, std::max(0.0, offset)}, true);
}

void OrderManagementVC::keyboardWillShow(const sys::Notification& note) {
  const ui::Rect keyboard = ui::Keyboard::rectFromJson(note.userInfo.value(ui::kKeyboardFrameEndUserInfoKey, Json()));
  const double duration = note.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25);
  // The frame is saved only on the first show, so a second show does not save the already shrunk
  // frame.
  if (priorFrame_ == ui::Rect{}) priorFrame_ = contentView_->frame();
  auto content = contentView_;
  // The content shrinks to what the keyboard leaves and scrolls 160 points further down on each
  // show.
  const double height = view()->height() - keyboard.height();
  ui::View::animate(duration, [content, height] { content->setFrame({0, 0, OrderConfirmLooks::kWidth, height}); });
  const auto offset = contentView_->contentOffset();
  contentView_->setContentOffset({offset.x, offset.y + 160}, true);
}

void OrderManagementVC::keyboardWillHide(const sys::Notification& note) {
  // Without a saved frame there is nothing to restore.
  if (priorFrame_ == ui::Rect{}) return;
  const double duration = note.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25);
  auto content = contentView_;
  const auto prior = priorFrame_;
  ui::View::animate(duration, [content, prior] { content->setFrame(prior); });
  // Clearing the frame lets the next show save it again.
  priorFrame_ = {};
}

int64_t OrderManagementVC::numberOfSectionsInConentView(QZContentView&) { return static_cast<int64_t>(subviews_.size()); }

std::shared_ptr<ui::View> OrderManagementVC::contentViewSectionAtIndex(QZContentView&, int64_t index) {
  // An index outside the list gives no view.
  if (index < 0 || static_cast<size_t>(index) >= subviews_.size()) return nullptr;
  return subviews_[static_cast<size_t>(index)];
}

std::shared_ptr<ui::View> OrderManagementVC::separatorViewOfSection(int64_t index) {
  // The first section has no gap above it; every other section gets a clear 10-point gap.
  if (index == 0) return nullptr;
  auto gap = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 10});
  gap->setBackgroundColor(ui::Color::clearColor());
  return gap;
}

}  // namespace mirevo
