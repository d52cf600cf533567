/*
 * Runs the checkout screen: it builds a scroll view of blocks, asks for the current settlement,
 * and redraws the blocks from each reply it adopts. Settlement requests carry a rising number, and
 * a reply is used only if it belongs to the newest request. Each reply passes through
 * SettlementRules, then the address judge `addressSettlement_`, then the coupon rules, which
 * decide whether it replaces `infoModel`. Address and keyboard observers last as long as the
 * screen; the others are added on each appearance and cleared on each disappearance. Placing an
 * order takes two steps: `submitOrder()` runs the address, basis and store-range checks, then
 * `submitOrder(nullptr)` builds the request and sends it.
 */
#include "Classes/Settlement/SettlementViewController.h"

#include <cmath>

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Flower/FlowerDataManager.h"
#include "Classes/Settlement/CurrentSettlement.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Settlement/SettlementWareCell.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

// The remark editor's fixed size. Both animations move it between off-screen frames and a centred
// frame of this size.
constexpr double kEditorWidth = 270;
constexpr double kEditorHeight = 220;

// A single-button alert with no other buttons.
void showAlert(const std::string& title, const std::string& message, const std::string& button) {
  ui::AlertView::make(title, message, {}, button)->show();
}

}  // namespace

SettlementViewController::~SettlementViewController() = default;

std::shared_ptr<SettlementViewController> SettlementViewController::self() {
  // Needs the screen to be owned by a shared_ptr; otherwise `shared_from_this` throws.
  return std::static_pointer_cast<SettlementViewController>(shared_from_this());
}

template <class Handler>
sys::ScopedObserver SettlementViewController::observe(const char* name, Handler handler) {
  // Handlers get the screen as their first argument and capture nothing. Each observer is tied to
  // a weak reference of the screen, and the returned ScopedObserver is stored in one of the two
  // observer vectors.
  return sys::observeWhileAlive(weakSelf<SettlementViewController>(), name, handler);
}

void SettlementViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(kTitle);
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  // The network object must exist before `getCurrentSettlement` below sends the first request.
  net_ = std::make_shared<BrisaNetWork>();
  const double w = screenWidth();
  scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, w, view()->bounds().height()});
  scrollView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  // The height the keyboard handler restores when the keyboard hides.
  scrollViewOriginHeight_ = scrollView_->frame().height();
  view()->addSubview(scrollView_);
  // The editor starts off-screen, above and to the right of the view, at (w, -w).
  remarkAnimationView_ = std::make_shared<RemarkAnimationView>(ui::Rect{w, -w, kEditorWidth, kEditorHeight});
  remarkAnimationView_->layer().cornerRadius = 5;
  remarkAnimationView_->layer().setMasksToBounds(true);
  // A dimming layer at 0.4 alpha. It is added to the view only while the editor shows.
  shadowView_ = std::make_shared<ui::View>(view()->bounds());
  shadowView_->setBackgroundColor(ui::Color::blackColor());
  shadowView_->setAlpha(0.4);
  // No block exists yet: `initSubViews` creates the blocks only when a reply is adopted or the
  // address changes.
  getCurrentSettlement();
  for (const char* name : {kEditUpdateAddressNotification, kUpdateAddressNotification}) {
    // These are lifetime observers, so an address chosen on another screen still reaches this one
    // while it is hidden.
    lifetimeObservers_.push_back(observe(name, [](SettlementViewController& s, const auto&) { s.updateAddress(); }));
  }
  // `settlementReplied` and `netWorkChange` use `outNetView_` without a null check.
  initOutNetView();
}

void SettlementViewController::initOutNetView() {
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void SettlementViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Adds this appearance's observers; `addNotification` clears the old ones first.
  addNotification();
  // The settlement's address as it stands: the distance rule belongs to the
  // layout of a reply, not to an appearance.
  if (addressView_) {
    addressHidden_ = false;
    // A non-null `addressView_` means every block exists, because `initSubViews` creates them all
    // in one pass, so `stackBlocks` can use them all.
    addressView_->setViewWithModel(infoModel ? infoModel->addressModel : nullptr);
    stackBlocks();
  }
}

void SettlementViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The address judge is told the checkout is hidden before the shown observers are dropped.
  addressSettlement_.checkoutHidden();
  removeNotification();
}

void SettlementViewController::addNotification() {
  using S = SettlementViewController;
  // Clearing first means repeated appearances never register a handler twice.
  shownObservers_.clear();
  shownObservers_.push_back(observe(SettlementAddressView::kChangeAddressNotification,
                                    [](S& s, const auto&) { s.changeAddress(); }));
  shownObservers_.push_back(observe(SettlementCouponView::kUseCouponNotification, [](S& s, const auto&) { s.useCoupon(); }));
  shownObservers_.push_back(observe(SettlementWareCell::kRemarkButtonClickedNotification, [](S& s, const auto& n) {
    // The cell posts its row index as a std::string; an object of any other type is ignored.
    if (const auto* index = std::any_cast<std::string>(&n.object)) s.remarkButtonClicked(*index);
  }));
  shownObservers_.push_back(observe(RemarkAnimationView::kHideRemarkViewNotification,
                                    [](S& s, const auto&) { s.hideRemarkView(); }));
  shownObservers_.push_back(observe(RemarkAnimationView::kConfirmRemarkNotification,
                                    [](S& s, const auto&) { s.confirmRemark(); }));
  shownObservers_.push_back(observe(kNetStatusChangeNotification, [](S& s, const auto& n) { s.netWorkChange(n); }));
  // The keyboard observers go into `lifetimeObservers_` and are registered only once, so
  // `removeNotification` leaves them in place.
  if (!keyboardObserved_) {
    keyboardObserved_ = true;
    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification}) {
      lifetimeObservers_.push_back(observe(name, [](S& s, const auto& n) { s.keyboardAction(n); }));
    }
  }
}

void SettlementViewController::removeNotification() { shownObservers_.clear(); }

// ---------------------------------------------------------------- settlement

void SettlementViewController::getCurrentSettlement() {
  // The request is built from the coupon state, so a code under check travels with it.
  auto setup = CurrentSettlement::request(coupon_);
  // Example: requests 3 and 4 are out and 3 replies last; since 3 != 4, its reply is dropped.
  const uint64_t number = ++requestNumber_;
  // Paired with `basis_.taken()` when a reply is adopted.
  basis_.asked();
  std::weak_ptr<SettlementViewController> weak = self();
  net_->startWithSetup(
      setup,
      [weak, number](const sys::Result<Json>& outcome) {
        // Through the weak pointer, a reply that arrives after the screen is gone is ignored; the
        // third callback does nothing.
        if (auto screen = weak.lock()) screen->settlementReplied(number, outcome);
      },
      [] {});
}

void SettlementViewController::settlementReplied(uint64_t number, const sys::Result<Json>& outcome) {
  // A newer request has gone out: its reply decides what shows.
  if (number != requestNumber_) return;
  using SettlementRules::ReplyKind;
  // A failed outcome becomes a null pointer, which classifies as NoReply.
  auto reply = SettlementRules::classifySettlementReply(outcome ? &*outcome : nullptr);
  std::shared_ptr<SettlementInfoModel> fresh;
  if (reply.kind == ReplyKind::Accepted) {
    // The no-network view is hidden only by an accepted reply.
    outNetView_->setHidden(true);
    fresh = std::make_shared<SettlementInfoModel>();
    fresh->setDataWithDic(reply.result);
  }
  // The address judge may change the reply's kind. That is why `fresh` is dropped on the next line
  // when the reply is no longer Accepted.
  reply = addressSettlement_.judge(std::move(reply), fresh.get());
  if (reply.kind != ReplyKind::Accepted) fresh.reset();
  // NoReply shows the generic failure; Refused shows the server's message.
  if (reply.kind == ReplyKind::NoReply) showFailMessage(std::nullopt);
  if (reply.kind == ReplyKind::Refused) WaitDialog::sharedWaitDialog().showFailDialogWithMsg(reply.msg);
  // The service code and message come only from an accepted settlement; otherwise they are 0 and
  // empty.
  const auto outcomeOfCoupon = SettlementRules::afterReply(coupon_, reply.kind, fresh ? fresh->serviceCode : 0,
                                                           fresh ? fresh->serviceMsg : std::string());
  // The coupon rules decide whether the reply is adopted, and an adopted reply still needs a
  // settlement.
  const bool taken = outcomeOfCoupon.adoptSettlement && fresh;
  if (taken) {
    // The remarks written so far stay with their lines.
    if (infoModel) SettlementRules::carryRemarksOver(infoModel->wareList, fresh->wareList);
    infoModel = fresh;
    // `initSubViews` creates any missing blocks; `layoutSubViews` then fills them and stacks them.
    basis_.taken();
    initSubViews();
    layoutSubViews();
  }
  // The judge hears the result whether or not the reply was adopted.
  addressSettlement_.settlementTaken(taken);
  // Applied even to a reply that is not adopted, so a code under check always resolves.
  applyCouponOutcome(outcomeOfCoupon);
}

void SettlementViewController::applyCouponOutcome(const SettlementRules::CouponOutcome& outcome) {
  // The state is replaced even before the coupon row exists.
  coupon_ = outcome.next;
  if (couponView_ && outcome.rowText) couponView_->setCouponText(*outcome.rowText);
  if (couponView_ && outcome.rowEnabled) couponView_->setEnable(*outcome.rowEnabled);
  if (outcome.alert) showAlert("", *outcome.alert, "确定");
}

void SettlementViewController::initSubViews() {
  const auto add = [this](auto& block) {
    if (block) return;
    // The block's type comes from the member's element_type, and each block is default-constructed
    // once.
    block = std::make_shared<typename std::decay_t<decltype(block)>::element_type>();
    scrollView_->addSubview(block);
  };
  add(addressView_);
  add(wareView_);
  add(remarkView_);
  add(couponView_);
  add(priceView_);
  // The button is made once. `setEnabled(!orderPlaced_)` below keeps it disabled after an order.
  if (submitButton_) return;
  submitButton_ = std::make_shared<ui::Button>();
  submitButton_->setTitle(kSubmitTitle);
  submitButton_->setTitleColor(hexColor("#ffffff"));
  const ui::EdgeInsets caps{7, 7, 7, 7};
  submitButton_->setBackgroundImage(ui::Image::named("settlement_button.png").resizable(caps), ui::kControlStateNormal);
  submitButton_->setBackgroundImage(ui::Image::named("settlement_button-press.png").resizable(caps),
                                    ui::kControlStateHighlighted);
  std::weak_ptr<SettlementViewController> weak = self();
  submitButton_->addAction(
      [weak](ui::Control&) {
        // A weak capture, so the button does not keep the screen alive.
        if (auto screen = weak.lock()) screen->submitOrder();
      },
      ui::kControlEventTouchUpInside);
  submitButton_->setEnabled(!orderPlaced_);
  scrollView_->addSubview(submitButton_);
}

void SettlementViewController::layoutSubViews() {
  // Does nothing before the blocks exist.
  if (!addressView_) return;
  const auto address = infoModel ? infoModel->addressModel : nullptr;
  // The distance rule runs at every layout. A hidden address shows as none, and
  // `orderAddressShown` then refuses the order.
  addressHidden_ = checkAddressDistance(SettlementRules::kAddressDistanceLimit, address);
  addressView_->setViewWithModel(addressHidden_ ? nullptr : address);
  // With no settlement, the blocks show an empty list and a default model.
  wareView_->setViewWithWareList(infoModel ? infoModel->wareList : SettlementWareList{});
  priceView_->setViewWithModel(infoModel ? *infoModel : SettlementInfoModel());
  // Stacking follows the models because the heights come from each block's content.
  stackBlocks();
  wareView_->updateTable();
}

void SettlementViewController::stackBlocks() {
  const double w = screenWidth();
  // Each block sits 10 points under the previous one. Example: an address block of height 100 ends
  // at y 110, so the goods start at y 120.
  addressView_->setFrame({0, 10, w, static_cast<double>(addressView_->getViewHeight())});
  wareView_->setFrame({0, addressView_->bottom() + 10, w, static_cast<double>(wareView_->getTableHeight())});
  remarkView_->setFrame({0, wareView_->bottom() + 10, w, 44});
  couponView_->setFrame({0, remarkView_->bottom() + 10, w, 44});
  priceView_->setFrame({0, couponView_->bottom() + 10, w, SettlementPriceView::kHeight});
  submitButton_->setFrame({10, priceView_->bottom() + 10, w - 20, 44});
  scrollView_->setContentSize({w, submitButton_->bottom() + 10});
}

bool SettlementViewController::checkAddressDistance(double limit,
                                                    const std::shared_ptr<SettlementAddressModel>& model) const {
  // Returns true when the address should be hidden as too far from the user.
  return CurrentSettlement::isTooFarFromUser(limit, model.get());
}

void SettlementViewController::updateAddress() {
  const auto current = AddressManager::sharedAddressManager().getCurrentAddressModel();
  // With no current address there is nothing to copy.
  if (!current) return;
  // The address list reposts its current row at every draw: only a change counts.
  if (infoModel && !SettlementRules::addressDiffers(*current, infoModel->addressModel.get())) return;
  // Creates the models if needed, so a chosen address can show before any settlement arrives.
  if (!infoModel) infoModel = std::make_shared<SettlementInfoModel>();
  if (!infoModel->addressModel) infoModel->addressModel = std::make_shared<SettlementAddressModel>();
  SettlementRules::copyAddress(*current, *infoModel->addressModel);
  // The judge learns the new id before the layout and before the new request.
  addressSettlement_.addressChanged(infoModel->addressModel->addressID);
  initSubViews();
  layoutSubViews();
  getCurrentSettlement();
}

void SettlementViewController::useCoupon() {
  const std::string typed = couponView_ ? couponView_->getCoupon() : std::string();
  // `startCheck` gives none for an empty code; the user is then asked for one.
  if (const auto check = SettlementRules::startCheck(coupon_, typed)) {
    coupon_ = *check;
    getCurrentSettlement();
  } else {
    showAlert("", kAskForCode, "确定");
  }
  // The click is logged whether or not a check started.
  ClickArguments click;
  click.eventId = click.eventFunc = "useCoupon";
  uploadClick(click);
}

void SettlementViewController::netWorkChange(const sys::Notification& notification) {
  // A lost network is only remembered. When the network comes back, the settlement is requested
  // again only if it had been lost.
  if (isNetworkLost(notification)) {
    isOutNet_ = true;
    outNetView_->show();
    return;
  }
  outNetView_->setHidden(true);
  if (isOutNet_) getCurrentSettlement();
  isOutNet_ = false;
}

void SettlementViewController::keyboardAction(const sys::Notification& notification) {
  // Reads the keyboard's end frame and duration from userInfo, with an empty Json and 0.25 s as
  // defaults.
  const ui::Rect keyboard = ui::Keyboard::rectFromJson(notification.userInfo.value(ui::kKeyboardFrameEndUserInfoKey, Json()));
  const double duration = notification.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25);
  const bool showing = notification.name == ui::kKeyboardWillShowNotification;
  // Example: a view 667 high and a keyboard 216 high give a scroll view height of 451. When the
  // keyboard hides, the height from `viewDidLoad` comes back.
  const double height = showing ? view()->bounds().height() - keyboard.height() : scrollViewOriginHeight_;
  auto scroll = scrollView_;
  ui::View::animate(duration, [scroll, height] {
    ui::Rect frame = scroll->frame();
    frame.size.height = height;
    scroll->setFrame(frame);
  });
}

void SettlementViewController::removeAllSubViews() {
  // Only the views leave the scroll view; the block members stay set.
  for (const auto& subview : scrollView_->subviews()) subview->removeFromSuperview();
}

// ---------------------------------------------------------------- line remarks

void SettlementViewController::remarkButtonClicked(const std::string& index) {
  if (!infoModel) return;
  // The index text becomes an integer, and a negative value selects no line.
  const long long row = integerOfValue(Json(index));
  // The line is held by SKU id and ordinal, so it is found again after a newer settlement reorders
  // the list.
  lastRemarkLine_ = row < 0 ? std::nullopt : SettlementRules::lineKeyAt(infoModel->wareList, static_cast<size_t>(row));
  const auto line = lastRemarkLine_ ? SettlementRules::lineFor(infoModel->wareList, *lastRemarkLine_) : nullptr;
  if (!line) return;
  // The editor is prefilled only when the line is marked as having a remark and holds text.
  remarkAnimationView_->setRemark(line->isRemark && line->remarkText ? *line->remarkText : std::string());
  showRemarkAnimation();
  // Raising the keyboard triggers `keyboardAction`, which shrinks the scroll view.
  remarkAnimationView_->remarkTextView->becomeFirstResponder();
  ClickArguments click;
  click.eventId = click.eventFunc = "remarkButtonClicked";
  click.nextPageName = "remarkAnimationView";
  click.nextPageParam = "SKU备注";
  uploadClick(click);
}

void SettlementViewController::showRemarkAnimation() {
  const double w = screenWidth();
  // The shadow goes in before the editor, so the editor sits above it.
  view()->addSubview(shadowView_);
  auto editor = remarkAnimationView_;
  // The transform is reset before each `setFrame` and the rotation applied afterwards, so the
  // frame is set on the unrotated view.
  editor->setTransform(ui::AffineTransform::identity());
  editor->setFrame({w, -w, kEditorWidth, kEditorHeight});
  editor->setTransform(ui::AffineTransform::rotation(3 * M_PI / 2));
  view()->addSubview(editor);
  ui::View::animate(
      0.4,
      [editor, w] {
        editor->setTransform(ui::AffineTransform::identity());
        // The editor swings from a 3π/2 rotation to upright, centred at y 80. Example: a screen
        // 375 wide gives x 52.5.
        editor->setFrame({(w - kEditorWidth) / 2, 80, kEditorWidth, kEditorHeight});
      },
      [editor](bool) {
        // After it lands, the editor wiggles once by ±0.03 radians over 0.1 s, then returns.
        auto wiggle = ui::BasicAnimation::withKeyPath("transform.rotation.z");
        wiggle.fromValue = -0.03;
        wiggle.toValue = 0.03;
        wiggle.duration = 0.1;
        wiggle.repeatCount = 1;
        wiggle.autoreverses = true;
        editor->layer().addAnimation(wiggle, "wiggle");
      });
}

void SettlementViewController::confirmRemark() {
  // The line is looked up again by key, since the settlement may have been replaced while the
  // editor was open.
  const auto line = infoModel && lastRemarkLine_ ? SettlementRules::lineFor(infoModel->wareList, *lastRemarkLine_)
                                                 : nullptr;
  // A line that went with a newer settlement keeps nothing.
  if (line) {
    const std::string remark = remarkAnimationView_->getRemark();
    // An empty remark clears both the flag and the text.
    line->isRemark = !remark.empty();
    line->remarkText = remark.empty() ? std::nullopt : std::optional<std::string>(remark);
    wareView_->updateWareList(infoModel->wareList);
  }
  hideRemarkView();
}

void SettlementViewController::hideRemarkView() { removeRemarkAnimation(); }

void SettlementViewController::removeRemarkAnimation() {
  remarkAnimationView_->remarkTextView->resignFirstResponder();
  auto editor = remarkAnimationView_;
  auto shadow = shadowView_;
  const double h = screenHeight();
  ui::View::animate(
      0.4,
      [editor, h] {
        editor->setTransform(ui::AffineTransform::identity());
        // The editor leaves toward the bottom-left, rotated by π/2. The editor and the shadow are
        // removed only when the animation completes.
        editor->setFrame({-kEditorWidth, h, kEditorWidth, kEditorHeight});
        editor->setTransform(ui::AffineTransform::rotation(M_PI / 2));
      },
      [editor, shadow](bool) {
        editor->removeFromSuperview();
        shadow->removeFromSuperview();
      });
}

// ---------------------------------------------------------------- the order

bool SettlementViewController::holdsOrderForAddress() {
  // Called at once, never kept: `this` is alive throughout.
  return addressSettlement_.holdsOrder([this] { getCurrentSettlement(); });
}

bool SettlementViewController::settlesAgainIfBehind() {
  // When the shown settlement is behind, a new one is requested and the tap ends there.
  if (!basis_.shownIsBehind()) return false;
  getCurrentSettlement();
  return true;
}

void SettlementViewController::submitOrder() {
  // After an order is placed, every tap is ignored.
  if (orderPlaced_) return;
  // The address shown is settled before anything is asked about it.
  if (holdsOrderForAddress()) return;
  if (settlesAgainIfBehind()) return;
  if (!orderAddressShown()) return;
  const auto address = infoModel->addressModel;
  AddressModel candidate;
  // The store check gets only the settlement address's coordinates and full address.
  candidate.latitude = address->latitude;
  candidate.longitude = address->longitude;
  candidate.fullAddress = address->fullAddress;
  std::weak_ptr<SettlementViewController> weak = self();
  FlowerDataManager::sharedFlowerDataManager().checkStoreId(candidate, self(), [weak](bool success, const std::string&) {
    auto screen = weak.lock();
    // Only a successful check, with the screen still alive, moves on to the second step; a failure
    // does nothing here.
    if (success && screen) screen->submitOrder(nullptr);
  });
}

bool SettlementViewController::orderAddressShown() {
  const auto address = infoModel ? infoModel->addressModel : nullptr;
  // An address that the distance rule hid counts as not shown.
  if (SettlementRules::mayOrderWithAddress(address.get(), !addressHidden_)) return true;
  showAlert("提示", SettlementRules::kNoAddressMessage, "知道了");
  return false;
}

void SettlementViewController::submitOrder(std::nullptr_t) {
  // Checked again because the range check runs asynchronously, and the address may have changed in
  // the meantime.
  if (!orderAddressShown()) return;
  const auto address = infoModel->addressModel;
  // Blocks a second send while one is in flight.
  if (isSubmittingOrder_ || orderPlaced_) return;
  // The address, the store or the cart changed while the range check ran: its settlement comes first.
  if (holdsOrderForAddress() || settlesAgainIfBehind()) return;
  // Without its token the server cannot take the order: fetch a fresh settlement.
  if (infoModel->unique.is_null() || (infoModel->unique.is_string() && infoModel->unique.get<std::string>().empty())) {
    // The failure message comes from the null-token test on the line above.
    showFailMessage(std::nullopt);
    getCurrentSettlement();
    return;
  }
  SettlementRules::OrderInputs inputs;
  inputs.addressId = address->addressID;
  inputs.storeId = StoreManager::shareInstance().storeId;
  // The order remark comes first, then the lines' remarks, joined by CRLF.
  inputs.remark = SettlementRules::composeOrderRemark(remarkView_ ? remarkView_->getRemark() : std::string(),
                                                     getProductRemark());
  // The whole composed remark must pass the emoji check; otherwise it is refused with a message.
  if (!SettlementRules::remarkChangeAllowed(inputs.remark)) {
    showFailMessage(std::string(SettlementRules::kRemarkRefused));
    return;
  }
  // Set just before sending. It is cleared by the completion callback or by a failed reply.
  isSubmittingOrder_ = true;
  inputs.unique = infoModel->unique;
  inputs.signatureKey = commonUtilityTable.sharedDeviceId();
  // Only an accepted code; a code under check sends nothing.
  inputs.discountCode = coupon_.discountCode();
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "order/submitOrder";
  setup->params = SettlementRules::submitOrderParams(inputs);
  std::weak_ptr<SettlementViewController> weak = self();
  net_->startWithSetup(
      setup,
      [weak](const sys::Result<Json>& outcome) {
        if (auto screen = weak.lock()) screen->orderReplied(outcome);
      },
      [weak] {
        // The completion clears the flag; after a success, `orderPlaced_` still blocks further
        // orders.
        if (auto screen = weak.lock()) screen->isSubmittingOrder_ = false;
      });
}

std::string SettlementViewController::getProductRemark() const {
  // Empty when there is no settlement.
  return infoModel ? SettlementRules::getProductRemark(infoModel->wareList) : std::string();
}

void SettlementViewController::orderReplied(const sys::Result<Json>& outcome) {
  const auto reply = SettlementRules::classifyOrderReply(outcome ? &*outcome : nullptr);
  if (reply.kind != SettlementRules::OrderReplyKind::Placed) {
    isSubmittingOrder_ = false;
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg(
        reply.kind == SettlementRules::OrderReplyKind::NoReply ? std::nullopt : std::optional<std::string>(reply.msg));
    return;
  }
  // A placed order is final: the button is disabled, the order is uploaded, and the success screen
  // is pushed.
  orderPlaced_ = true;
  if (submitButton_) submitButton_->setEnabled(false);
  uploadOrder(reply.orderId, nullptr);
  auto stack = navigationController();
  if (stack) stack->pushViewController(std::make_shared<SubmitOrderSuccessVC>(), true);
}

}  // namespace mirevo
