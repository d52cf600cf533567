/*
 * Runs the flower checkout screen: a six-section table (address, goods, delivery time and remark,
 * orderer details, coupon, price) with a submit button in its footer. The settlement and the
 * delivery plan are each fetched with a request number, and only the reply to the latest request
 * is applied; a settlement is taken only when the coupon rules adopt it. Keyboard and address
 * observers live from viewDidLoad to the end of the screen, while the network and coupon observers
 * exist only while it is shown. Tapping submit passes commitOrder's gates, then submitOrder's
 * checks, sends the order, and on success asks for a pay signature and opens the web cashier. The
 * typed texts live in inputs_, indexed by input, rather than in the reused cells.
 */
#include "Classes/Flower/FlowerSettleViewController.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Flower/FlowerDataManager.h"
#include "Classes/Flower/FlowerSectionInfoCell.h"
#include "Classes/Flower/FlowerSettleInfoCell.h"
#include "Classes/Flower/WebCashier.h"
#include "Classes/Settlement/CurrentSettlement.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonFunction.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NQTToolbar.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

// Row heights by section.
const std::vector<double> kHeights[] = {{80}, {30, 38}, {38, 38}, {30, 38, 38}, {44}, {140}};

void showAlert(const std::string& title, const std::string& message, const std::string& button) {
  ui::AlertView::make(title, message, {}, button)->show();
}

void showFailure(const std::string& msg) {
  // An empty message is passed on as none rather than as an empty text.
  WaitDialog::sharedWaitDialog().showFailDialogWithMsg(msg.empty() ? std::nullopt : std::optional(msg));
}

std::string nameAndMobile(const std::string& name, const std::string& mobile) { return name + " " + mobile; }

}  // namespace

FlowerSettleViewController::~FlowerSettleViewController() = default;

template <class Handler>
sys::ScopedObserver FlowerSettleViewController::observe(const char* name, Handler handler) {
  // The handler receives the screen by reference; the observer is built from a weak pointer to it.
  return sys::observeWhileAlive(weakSelf<FlowerSettleViewController>(), name, handler);
}

void FlowerSettleViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The views exist before initData starts the requests whose replies fill them.
  setTitle(kTitle);
  initView();
  initData();
  using S = FlowerSettleViewController;
  for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification}) {
    // These observers are kept in lifetimeObservers_ for the screen's whole life, unlike the ones
    // added on each appearance.
    lifetimeObservers_.push_back(observe(name, [](S& s, const auto& n) { s.keyboardAction(n); }));
  }
  for (const char* name : {kEditUpdateAddressNotification, kUpdateAddressNotification}) {
    lifetimeObservers_.push_back(observe(name, [](S& s, const auto&) { s.updateAddress(); }));
  }
  initOutNetView();
}

void FlowerSettleViewController::initView() {
  const double w = screenWidth();
  const double s = widthScale();
  // The table fills the view and resizes with it; its first height is kept as the one to restore
  // when the keyboard hides.
  tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, w, view()->bounds().height()});
  tableView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  tableView_->separatorColor = hexColor("#E5DFD3");
  tableView_->setBackgroundColor(ui::Color::clearColor());
  auto me = self<FlowerSettleViewController>();
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  tableOriginHeight_ = tableView_->frame().height();
  view()->addSubview(tableView_);
  couponView_ = std::make_shared<FlowerSettleCouponView>(ui::Rect{0, 0, w, 44});
  priceView_ = std::make_shared<FlowerSettlePriceView>(ui::Rect{0, 0, w, 140});
  // The type is set before the model so the payment text already reads as online.
  priceView_->setType(FlowerSettlePriceView::kFlowerType);
  priceView_->setViewWithModel(SettlementInfoModel());

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, w, 100 * s});
  auto sawtooth = std::make_shared<ui::ImageView>();
  sawtooth->setImage(ui::Image::named("sawtooth"));
  // The sawtooth strip is as tall as its image, or 0 when the image is missing.
  sawtooth->setFrame({0, 0, w, sawtooth->image() ? sawtooth->image()->size().height : 0});
  footer->addSubview(sawtooth);
  submitButton_ = std::make_shared<ui::Button>(ui::Rect{15 * s, 30 * s, 290 * s, 40 * s});
  submitButton_->setTitle(kSubmitTitle);
  submitButton_->setTitleColor(ui::Color::whiteColor());
  submitButton_->setBackgroundColor(ui::Color::redColor());
  std::weak_ptr<FlowerSettleViewController> weak = me;
  submitButton_->addAction(
      [weak](ui::Control& control) {
        auto screen = weak.lock();
        // The tapped button is passed on so commitOrder can keep it and disable it while an order
        // runs.
        if (screen) screen->commitOrder(std::static_pointer_cast<ui::Button>(control.shared_from_this()));
      },
      ui::kControlEventTouchUpInside);
  footer->addSubview(submitButton_);
  tableView_->setTableFooterView(footer);
  setTitle(kTitle);
}

void FlowerSettleViewController::initData() {
  // The plan is renewed as a whole: a reload that gets no plan offers none.
  plan_ = {};
  // Each load gets a new number; a reply carrying an older number is dropped, so a slow earlier
  // reply can't overwrite a later plan.
  const uint64_t number = ++planNumber_;
  std::weak_ptr<FlowerSettleViewController> weak = self<FlowerSettleViewController>();
  FlowerDataManager::sharedFlowerDataManager().getFlowerDelivetyTimeWithStoreId(
      StoreManager::shareInstance().storeId,
      [weak, number](bool, const std::string&, const std::optional<FlowerDataManager::Slots>& slots,
                     const std::optional<std::vector<std::string>>& days) {
        auto screen = weak.lock();
        if (!screen || number != screen->planNumber_) return;
        // Missing days or slots in the reply become an empty plan, leaving the picker with nothing
        // to choose.
        screen->plan_ = FlowerSettleRules::planFromReply(days.value_or(std::vector<std::string>{}),
                                                         slots.value_or(FlowerDataManager::Slots{}));
      });
  // Every load also asks for the settlement again.
  getCurrentSettlement();
}

void FlowerSettleViewController::initOutNetView() {
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void FlowerSettleViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  addNotification();
}

void FlowerSettleViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  addressSettlement_.checkoutHidden();
  removeNotification();
}

void FlowerSettleViewController::addNotification() {
  using S = FlowerSettleViewController;
  // Cleared first so appearing again doesn't register the same observers twice.
  shownObservers_.clear();
  shownObservers_.push_back(observe(kNetStatusChangeNotification, [](S& s, const auto& n) { s.netWorkChange(n); }));
  shownObservers_.push_back(
      observe(SettlementCouponView::kUseCouponNotification, [](S& s, const auto&) { s.useCoupon(); }));
}

void FlowerSettleViewController::removeNotification() { shownObservers_.clear(); }

// ---------------------------------------------------------------- settlement

void FlowerSettleViewController::getCurrentSettlement() {
  // The request reflects the current coupon state, so a pending coupon check is sent with it.
  auto setup = CurrentSettlement::request(coupon_);
  const uint64_t number = ++requestNumber_;
  basis_.asked();
  netWork_ = std::make_shared<BrisaNetWork>();
  std::weak_ptr<FlowerSettleViewController> weak = self<FlowerSettleViewController>();
  netWork_->startWithSetup(
      setup,
      [weak, number](const sys::Result<Json>& outcome) {
        if (auto screen = weak.lock()) screen->settlementReplied(number, outcome);
      },
      [] {});
}

void FlowerSettleViewController::settlementReplied(uint64_t number, const sys::Result<Json>& outcome) {
  // A newer request has gone out: its reply decides what shows.
  if (number != requestNumber_) return;
  using SettlementRules::ReplyKind;
  // A missing result is classified as a null body.
  auto reply = SettlementRules::classifySettlementReply(outcome ? &*outcome : nullptr);
  std::shared_ptr<SettlementInfoModel> fresh;
  if (reply.kind == ReplyKind::Accepted) {
    outNetView_->setHidden(true);
    fresh = std::make_shared<SettlementInfoModel>();
    fresh->setDataWithDic(reply.result);
  }
  // The address rules may change the verdict; a model that ends up not accepted is dropped, so
  // nothing from it shows.
  reply = addressSettlement_.judge(std::move(reply), fresh.get());
  if (reply.kind != ReplyKind::Accepted) fresh.reset();
  if (reply.kind == ReplyKind::NoReply || reply.kind == ReplyKind::Refused) showFailure(reply.msg);
  const auto couponOutcome = SettlementRules::afterReply(coupon_, reply.kind, fresh ? fresh->serviceCode : 0,
                                                         fresh ? fresh->serviceMsg : std::string());
  // Only an accepted reply the coupon rules adopt replaces infoModel and refreshes the price
  // block; otherwise the previous settlement stays on screen.
  const bool taken = couponOutcome.adoptSettlement && fresh;
  if (taken) {
    infoModel = fresh;
    basis_.taken();
    priceView_->setViewWithModel(*infoModel);
  }
  addressSettlement_.settlementTaken(taken);
  // The address shown is the settlement's own again.
  if (addressSettlement_.phase() == ShownAddressSettlement::Phase::Settled) shownAddress_.reset();
  applyCouponOutcome(couponOutcome);
  // The table is reloaded only for an accepted reply, even when the coupon rules did not adopt the
  // model.
  if (reply.kind == ReplyKind::Accepted) tableView_->reloadData();
}

void FlowerSettleViewController::applyCouponOutcome(const SettlementRules::CouponOutcome& outcome) {
  coupon_ = outcome.next;
  // Each part of the outcome is applied only when present, so an absent text or state leaves the
  // coupon row as it was.
  if (outcome.rowText) couponView_->setCouponText(*outcome.rowText);
  if (outcome.rowEnabled) couponView_->setEnable(*outcome.rowEnabled);
  if (outcome.alert) showAlert("", *outcome.alert, "确定");
}

void FlowerSettleViewController::useCoupon() {
  // startCheck yields the next coupon state when the typed code can be checked; the settlement is
  // then asked again with it. Otherwise the user is asked for a code.
  if (const auto check = SettlementRules::startCheck(coupon_, couponView_->getCoupon())) {
    coupon_ = *check;
    getCurrentSettlement();
  } else {
    showAlert("", kAskForCode, "确定");
  }
}

bool FlowerSettleViewController::checkAddressDistance(double limit,
                                                      const std::shared_ptr<SettlementAddressModel>& model) const {
  return CurrentSettlement::isTooFarFromUser(limit, model.get());
}

bool FlowerSettleViewController::showsAddressReminder() const {
  // The reminder shows only when the user hasn't picked an address and the settled one fails the
  // distance check.
  return !shownAddress_ &&
         checkAddressDistance(FlowerSettleRules::kAddressDistanceLimit, infoModel ? infoModel->addressModel : nullptr);
}

void FlowerSettleViewController::updateAddress() {
  const auto current = AddressManager::sharedAddressManager().getCurrentAddressModel();
  if (!current) return;
  // The address list reposts its current row at every draw: only a change counts.
  const auto shown = shownAddress_ ? shownAddress_ : (infoModel ? infoModel->addressModel : nullptr);
  if (!SettlementRules::addressDiffers(*current, shown.get())) return;
  // A fresh copy is made instead of keeping the manager's model.
  shownAddress_ = std::make_shared<SettlementAddressModel>();
  SettlementRules::copyAddress(*current, *shownAddress_);
  addressSettlement_.addressChanged(shownAddress_->addressID);
  // Only the address row is redrawn, then the settlement is asked again for the new address.
  tableView_->reloadRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Automatic);
  getCurrentSettlement();
}

void FlowerSettleViewController::netWorkChange(const sys::Notification& notification) {
  if (isNetworkLost(notification)) {
    isOutNet_ = true;
    outNetView_->show();
    return;
  }
  outNetView_->setHidden(true);
  // Data is reloaded only when the network returns after a recorded loss; a repeated "connected"
  // notification sends nothing.
  if (isOutNet_) initData();
  isOutNet_ = false;
}

void FlowerSettleViewController::keyboardAction(const sys::Notification& notification) {
  const ui::Rect keyboard =
      ui::Keyboard::rectFromJson(notification.userInfo.value(ui::kKeyboardFrameEndUserInfoKey, Json()));
  // The animation lasts 0.25 seconds when the notification gives no duration.
  const double duration = notification.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25);
  const bool showing = notification.name == ui::kKeyboardWillShowNotification;
  // The height to come back to is the one the table had, laid out, when the keyboard came.
  if (showing && !keyboardShown_) tableOriginHeight_ = tableView_->frame().height();
  keyboardShown_ = showing;
  // For a 568-point view and a 216-point keyboard: 568 − 216 − 10 − 44 = 298.
  const double height = showing ? view()->bounds().height() - keyboard.height() - 10 - 44 : tableOriginHeight_;
  auto table = tableView_;
  // The row being typed into stays in view, so its field keeps the keyboard.
  std::optional<ui::IndexPath> edited;
  for (const auto& cell : table->visibleCells()) {
    const auto input = std::dynamic_pointer_cast<FlowerSettleInputCell>(cell);
    // If several fields report editing, the last visible one found wins.
    if (input && input->inputTextField->isEditing()) edited = table->indexPathForCell(*input);
  }
  ui::View::animate(duration, [table, height, edited] {
    ui::Rect frame = table->frame();
    frame.size.height = height;
    table->setFrame(frame);
    // The scroll runs inside the animation, after the new height is set, so the row is brought
    // into the smaller table.
    if (edited) table->scrollToRowAtIndexPath(*edited, ui::TableViewScrollPosition::None, false);
  });
}

// ---------------------------------------------------------------- the table

int FlowerSettleViewController::numberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case 1:
      // Section 1 is a title row followed by one row per goods line; without a settlement it has
      // only the title.
      return 1 + (infoModel ? static_cast<int>(infoModel->wareList.size()) : 0);
    case 2:
      return 2;
    case 3:
      return 3;
    default:
      // Sections 0, 4 and 5 have a single row each.
      return 1;
  }
}

std::optional<double> FlowerSettleViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Sections outside the table give none, leaving the height to the table's default.
  if (indexPath.section < 0 || indexPath.section > 5) return std::nullopt;
  const auto& heights = kHeights[indexPath.section];
  // The row index is clamped to the last entry, so every goods row of section 1 is 38 high: row 3
  // uses heights[1].
  return heights[std::min(static_cast<size_t>(std::max(indexPath.row, 0)), heights.size() - 1)];
}

std::optional<double> FlowerSettleViewController::heightForHeaderInSection(ui::TableView&, int section) {
  // Every section but the first gets a 10-point gap above it.
  return section == 0 ? 0 : 10;
}

std::shared_ptr<ui::View> FlowerSettleViewController::viewForHeaderInSection(ui::TableView&, int) {
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, screenWidth(), 10});
  header->setBackgroundColor(ui::Color::clearColor());
  return header;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    ui::IndexPath indexPath) {
  switch (indexPath.section) {
    case 0:
      return cellWithSendAddressView(table);
    case 1:
      return cellWithOrderInfoAtIndexPath(table, indexPath);
    case 2:
      return cellWithDeliveryTimeAtIndexPath(table, indexPath);
    case 3:
      return cellWithSendPeopleInfoAtIndexPath(table, indexPath);
    case 4:
      return holderCell(table, "identifierCouponView", couponView_);
    default:
      // The price block is refreshed from the current settlement, or an empty model, every time
      // its row is drawn.
      priceView_->setViewWithModel(infoModel ? *infoModel : SettlementInfoModel());
      return holderCell(table, "identifierPriceView", priceView_);
  }
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::cellWithSendAddressView(ui::TableView& table) {
  auto cell = std::dynamic_pointer_cast<FlowerAddressCell>(
      table.dequeueReusableCellWithIdentifier(FlowerAddressCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FlowerAddressCell>();
  // A picked address takes precedence over the settled one and never shows the reminder.
  if (shownAddress_) {
    cell->address->setText(shownAddress_->fullAddress);
    cell->nameAndTel->setText(nameAndMobile(shownAddress_->name, shownAddress_->mobile));
    cell->addAddressRemind->setHidden(true);
    return cell;
  }
  const auto settled = infoModel ? infoModel->addressModel : nullptr;
  // When the reminder shows, the address labels are left as they are.
  if (showsAddressReminder()) {
    // Too far from the user: the reminder, and no order until an address is chosen.
    cell->addAddressRemind->setHidden(false);
    return cell;
  }
  cell->addAddressRemind->setHidden(true);
  cell->address->setText(settled ? settled->fullAddress : "");
  cell->nameAndTel->setText(settled ? nameAndMobile(settled->name, settled->mobile) : "");
  return cell;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::sectionTitleCell(ui::TableView& table, const char* icon,
                                                                               const char* title) {
  auto cell = std::dynamic_pointer_cast<FlowerSectionInfoCell>(
      table.dequeueReusableCellWithIdentifier(FlowerSectionInfoCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FlowerSectionInfoCell>();
  cell->setIconStr(icon);
  cell->setSectionTitle(title);
  return cell;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::cellWithOrderInfoAtIndexPath(ui::TableView& table,
                                                                                           ui::IndexPath indexPath) {
  if (indexPath.row == 0) return sectionTitleCell(table, "settle_flower_icon", "花单信息");
  auto cell = std::dynamic_pointer_cast<FlowerSettleInfoCell>(
      table.dequeueReusableCellWithIdentifier(FlowerSettleInfoCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FlowerSettleInfoCell>();
  // Row 0 is the title, so row n shows goods line n − 1.
  const size_t line = static_cast<size_t>(indexPath.row - 1);
  // A missing or out-of-range line leaves the cell as dequeued.
  if (infoModel && line < infoModel->wareList.size() && infoModel->wareList[line]) {
    cell->setViewWithModel(*infoModel->wareList[line]);
  }
  return cell;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::cellWithDeliveryTimeAtIndexPath(ui::TableView& table,
                                                                                              ui::IndexPath indexPath) {
  if (indexPath.row == 1) {
    auto cell = inputCell(table, Input::Remark);
    auto row = std::static_pointer_cast<FlowerSettleInputCell>(cell);
    row->setTitle("订单备注");
    row->setPlaceholder("(限30字)");
    // The limit is set on each draw because the cell may have come from a phone or nickname row
    // with another limit.
    row->limitNum = 30;
    row->setKeyboardType(ui::KeyboardType::Default);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<FlowerSettleInfoCell>(
      table.dequeueReusableCellWithIdentifier(FlowerSettleInfoCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FlowerSettleInfoCell>();
  // A row that showed a goods line shows no count here.
  cell->numberLabel->setHidden(true);
  cell->setTitle(kSlotTitle);
  // Empty until a slot is taken in the picker.
  cell->setSubTitle(chosenSlotText_);
  // The arrow makes setArrowShow move the value label left of it.
  cell->setArrowShow(true);
  return cell;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::cellWithSendPeopleInfoAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.row == 0) return sectionTitleCell(table, "settle_head_icon", "订花人信息");
  const bool phone = indexPath.row == 1;
  auto cell = std::static_pointer_cast<FlowerSettleInputCell>(inputCell(table, phone ? Input::Phone : Input::Nickname));
  cell->setTitle(phone ? "手机" : "昵称");
  cell->setPlaceholder(phone ? "订花人手机号 必填" : "不填写则为匿名赠送");
  // The phone allows 11 units on a number pad with a toolbar; the nickname allows 10 on the
  // default keyboard.
  cell->limitNum = phone ? 11 : 10;
  cell->setKeyboardType(phone ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
  if (phone) {
    auto toolbar = NQTToolbar::defaultToolbar();
    toolbar->setNavigationButtonsTintColor(ui::Color::grayColor());
    toolbar->setInputFields({cell->inputTextField});
    cell->inputTextField->setInputAccessoryView(toolbar);
  } else {
    // Cleared because a reused cell may still carry the phone row's toolbar.
    cell->inputTextField->setInputAccessoryView(nullptr);
  }
  return cell;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::inputCell(ui::TableView& table, Input input) {
  auto cell = std::dynamic_pointer_cast<FlowerSettleInputCell>(
      table.dequeueReusableCellWithIdentifier(FlowerSettleInputCell::kReuseIdentifier));
  if (!cell) cell = FlowerSettleInputCell::make();
  // Each row keeps its own text, whichever cell draws it.
  cell->setInputText(inputs_[static_cast<size_t>(input)]);
  std::weak_ptr<FlowerSettleViewController> weak = self<FlowerSettleViewController>();
  // The callback is rebound on every draw, so a reused cell writes into the row it now shows; it
  // holds a weak pointer to the screen.
  cell->onTextChange = [weak, input](const std::string& text) {
    if (auto screen = weak.lock()) screen->inputs_[static_cast<size_t>(input)] = text;
  };
  return cell;
}

std::shared_ptr<ui::TableViewCell> FlowerSettleViewController::holderCell(ui::TableView& table, const char* identifier,
                                                                         const std::shared_ptr<ui::View>& content) {
  auto cell = table.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  }
  // The coupon and price views are single instances moved into whichever cell draws them; they are
  // added again only when they sit elsewhere.
  if (content->superview() != cell->contentView()) cell->contentView()->addSubview(content);
  return cell;
}

void FlowerSettleViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  // Only the delivery-time row, section 2 row 0, opens the picker.
  if (indexPath.section == 2 && indexPath.row == 0) showPickerView();
}

// ---------------------------------------------------------------- the slot picker

void FlowerSettleViewController::showPickerView() {
  std::weak_ptr<FlowerSettleViewController> weak = self<FlowerSettleViewController>();
  // The sheet is kept in pickerSheet_ while shown; its confirm callback reaches the screen through
  // a weak pointer.
  pickerSheet_ = ui::PickerSheet::withPickerView(kPickerTitle, [weak](ui::PickerView& picker) {
    if (auto screen = weak.lock()) screen->takeSlot(picker);
  });
  auto picker = pickerSheet_->pickerView();
  auto me = self<FlowerSettleViewController>();
  picker->dataSource = std::static_pointer_cast<ui::PickerViewDataSource>(me);
  picker->delegate = std::static_pointer_cast<ui::PickerViewDelegate>(me);
  pickerSheet_->show();
}

int FlowerSettleViewController::numberOfRowsInComponent(ui::PickerView& picker, int component) {
  if (component == 0) return static_cast<int>(plan_.days.size());
  // The slot column follows the day currently selected; a selection of -1 gives zero rows through
  // slotsOfDay.
  return static_cast<int>(FlowerSettleRules::slotsOfDay(plan_, picker.selectedRowInComponent(0)).size());
}

std::optional<std::string> FlowerSettleViewController::titleForRow(ui::PickerView& picker, int row, int component) {
  if (component == 0) {
    if (row < 0 || static_cast<size_t>(row) >= plan_.days.size()) return std::nullopt;
    return plan_.days[static_cast<size_t>(row)];
  }
  const auto slot = FlowerSettleRules::slotAt(plan_, picker.selectedRowInComponent(0), row);
  // Both an invalid position and a slot without time text give none.
  return slot ? slot->promiseTimeText : std::nullopt;
}

void FlowerSettleViewController::didSelectRow(ui::PickerView& picker, int, int component) {
  // A new day changes the slot column's contents, so it is reloaded.
  if (component == 0) picker.reloadComponent(1);
}

void FlowerSettleViewController::takeSlot(ui::PickerView& picker) {
  const int day = picker.selectedRowInComponent(0);
  const auto slot = FlowerSettleRules::slotAt(plan_, day, picker.selectedRowInComponent(1));
  // Without a day and a slot there is nothing to take.
  if (!slot) return;
  chosenSlot_ = slot;
  chosenSlotText_ = FlowerSettleRules::slotText(plan_.days[static_cast<size_t>(day)], *slot);
  // Only the delivery-time row is redrawn with the new text.
  tableView_->reloadRowsAtIndexPaths({{2, 0}}, ui::TableViewRowAnimation::None);
}

// ---------------------------------------------------------------- the order

void FlowerSettleViewController::setSubmitEnabled(bool enabled) {
  // The button is held weakly, so nothing happens if it has gone.
  if (auto button = commintBtn_.lock()) button->setEnabled(enabled);
}

void FlowerSettleViewController::commitOrder(const std::shared_ptr<ui::Button>& button) {
  commintBtn_ = button;
  // A running or already placed order ignores further taps.
  if (orderRunning_ || orderPlaced_) return;
  // The address shown is settled before anything is asked about it; the
  // settlement is sent at once and `this` is alive throughout.
  if (addressSettlement_.holdsOrder([this] { getCurrentSettlement(); })) return;
  // A settlement behind the store or the cart is asked again; the next tap orders what it shows.
  if (basis_.shownIsBehind()) {
    getCurrentSettlement();
    return;
  }
  const auto settled = infoModel ? infoModel->addressModel : nullptr;
  // Whether the settled address may be used depends on the reminder staying hidden.
  if (!SettlementRules::mayOrderWithAddress(settled.get(), !showsAddressReminder())) {
    showAlert("提示", FlowerSettleRules::kNoAddress, "知道了");
    return;
  }
  submitOrder();
}

void FlowerSettleViewController::submitOrder() {
  if (orderRunning_ || orderPlaced_) return;
  FlowerSettleRules::SubmitInputs check;
  check.slotChosen = chosenSlot_ != nullptr;
  check.phone = inputText(Input::Phone);
  const auto verdict = FlowerSettleRules::checkSubmission(check);
  ClickArguments click;
  click.eventId = click.eventFunc = "submitOrder";
  click.pageParam = click.eventParam = click.nextPageName = click.nextPageParam = "";
  // The tap is reported before the verdict, so rejected taps are recorded too.
  uploadClick(click);
  if (verdict.kind == FlowerSettleRules::SubmitVerdict::Kind::Alert) {
    showAlert("提示", verdict.message, "知道了");
    return;
  }
  FlowerSettleRules::OrderInputs order;
  order.addressId = infoModel->addressModel->addressID;
  order.storeId = StoreManager::shareInstance().storeId;
  order.remark = FlowerSettleRules::foldRemark(inputText(Input::Nickname), check.phone, inputText(Input::Remark));
  order.unique = infoModel->unique;
  order.signatureKey = commonUtilityTable.sharedDeviceId();
  // The coupon code goes in only when the coupon state carries one.
  order.discountCode = coupon_.discountCode();
  order.slot = *chosenSlot_;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "order/submitOrder";
  setup->params = FlowerSettleRules::orderParams(order);
  // Marked running and disabled before sending, so a second tap is refused by the guard above.
  orderRunning_ = true;
  setSubmitEnabled(false);
  orderNet_ = std::make_shared<BrisaNetWork>();
  std::weak_ptr<FlowerSettleViewController> weak = self<FlowerSettleViewController>();
  orderNet_->startWithSetup(
      setup,
      [weak](const sys::Result<Json>& outcome) {
        if (auto screen = weak.lock()) screen->orderReplied(outcome);
      },
      [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        // The failure callback clears the running mark and enables the button again for another
        // try.
        screen->orderRunning_ = false;
        screen->setSubmitEnabled(true);
      });
}

void FlowerSettleViewController::orderReplied(const sys::Result<Json>& outcome) {
  // Cleared before the verdict; a refused order enables the button again and shows the failure.
  orderRunning_ = false;
  const Json* body = outcome ? &*outcome : nullptr;
  const auto reply = SettlementRules::classifyOrderReply(body);
  if (reply.kind != SettlementRules::OrderReplyKind::Placed) {
    setSubmitEnabled(true);
    showFailure(reply.msg);
    return;
  }
  // The order is placed: the checkout is done, whatever the payment does.
  orderPlaced_ = true;
  // A result that isn't an object is replaced by an empty one, so the lookups that follow find
  // nothing.
  const Json& result = valueForKey(*body, "result");
  gotoPayOnlineWithResult(result.is_object() ? result : Json::object());
}

void FlowerSettleViewController::gotoPayOnlineWithResult(const Json& result) {
  const Json& orderId = valueForKey(result, "orderId");
  std::optional<std::string> wareName;
  // The first goods line's name becomes the trade name; with no goods the signature request stops
  // after the store.
  if (infoModel && !infoModel->wareList.empty() && infoModel->wareList.front()) {
    wareName = infoModel->wareList.front()->skuName;
  }
  const Json order =
      FlowerSettleRules::paySignDictionary(orderId, StoreManager::shareInstance().storeId, wareName);
  // The order is recorded at the settlement's amount, or 0 without a settlement.
  uploadOrder(orderId, Json(FlowerSettleRules::orderRecordPrice(infoModel ? infoModel->payPrice : 0)));
  std::weak_ptr<FlowerSettleViewController> weak = self<FlowerSettleViewController>();
  FlowerDataManager::sharedFlowerDataManager().getPaySignWithDictionary(
      order, [weak](bool success, const std::string& msg, const std::optional<Json>& signedResult) {
        auto screen = weak.lock();
        if (!screen) return;
        // A failed signature only shows the message, and the placed order still blocks submitting
        // again.
        if (!success) return showFailure(msg);
        pushWebCashier(screen->navigationController(), signedResult.value_or(Json::object()));
      });
}

}  // namespace mirevo
