/*
 * The checkout screen lays out a grouped table from the pricing reply in `orderDic`: the receiver
 * address, one row per dish, the meal-time and remark inputs, and the fees. It hands the meal
 * window, delivery time, remark and address rules to `eat_time` and submits the order to
 * "ovrameishi/order/create". `viewDidLoad` registers observers, then runs `analysisData` (reads
 * the reply, picks the window, finds an address), `buildTable` and `loadData`, in that order.
 * `setDeliveryMoment` keeps `deliveryMoment_` and `orderDeliveryTime_` in step, and `canNoOrder`
 * and `placed_` drive the submit button. `isSubmittingOrder` and the button's selected state
 * together hold back a second submission while one is in flight.
 */
#include "Classes/Takeaway/ChooseEatTimeViewController.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "Classes/Takeaway/TakeawayCheckoutRows.h"
#include "Classes/Takeaway/TakeawayClicks.h"
#include "Classes/Takeaway/TakeawayLooks.h"
#include "Common/CommonFunction.h"
#include "Common/ScreenMetrics.h"
#include "Common/WaitDialog.h"
#include "platform/sys/TimeZone.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"

namespace mirevo {

namespace {

// These indices must match both the `numberOfRowsInSection` switch and the `cellForRowAtIndexPath`
// switch; the fee section is the latter's default case.
constexpr int kAddressSection = 0;
constexpr int kDishSection = 1;
constexpr int kInputSection = 2;
constexpr int kFeeSection = 3;
// The table and the no-network cover start this far down; the table height and its height under
// the keyboard both subtract it.
constexpr double kBarsHeight = 64;

// A clear footer 10 points high with a half-point split line at its top (y 0) and its bottom (y
// 9.5); it goes under every section except the fee section.
std::shared_ptr<ui::View> splitFooter() {
  const double width = ui::Screen::main().bounds().width();
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 10});
  footer->setBackgroundColor(ui::Color::clearColor());
  for (const double y : {0.0, 9.5}) {
    auto line = std::make_shared<ui::ImageView>(ui::Rect{0, y, width, 0.5});
    line->setImage(ui::Image::named("o2o_splitline_h.png"));
    footer->addSubview(line);
  }
  return footer;
}

// The window as "%@-%@" of its raw start and end; `chooseMealWindow` compares it with `windowKey_`
// to tell whether the window changed.
std::string windowKeyOf(const eat_time::MealWindow& window) {
  return eat_time::objectText(window.start) + "-" + eat_time::objectText(window.end);
}

}  // namespace

// Each handler is called with the screen itself, held weakly; the subscriptions are kept in
// `lifetimeObservers_` or `netObserver_`.
sys::ScopedObserver ChooseEatTimeViewController::observe(const char* name, Handler handler) {
  return sys::observeWhileAlive(weakSelf<ChooseEatTimeViewController>(), name, handler);
}

void ChooseEatTimeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  net_ = std::make_shared<BrisaNetWork>();
  automaticallyAdjustsScrollViewInsets = false;
  // With no model the title is just "-结算".
  setTitle((model ? model->nameText() : std::string()) + "-结算");
  using S = ChooseEatTimeViewController;
  for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification}) {
    lifetimeObservers_.push_back(observe(name, [](S& s, const auto& n) { s.keyboardAction(n); }));
  }
  for (const char* name : {kUpdateAddressNotification, kEditUpdateAddressNotification}) {
    lifetimeObservers_.push_back(observe(name, [](S& s, const auto&) { s.addressChanged(); }));
  }
  // This notification fires for any text field, so only a sender that is the same object as the
  // live remark field reaches `remarkChanged`; once that field is gone nothing happens.
  lifetimeObservers_.push_back(observe(ui::kTextFieldTextDidChangeNotification, [](S& s, const auto& n) {
    const auto* sender = std::any_cast<std::shared_ptr<ui::View>>(&n.object);
    auto mine = s.remarkField_.lock();
    if (mine && sender && *sender == mine) s.remarkChanged(*mine);
  }));
  // The network observer is replaced in `viewDidAppear` and dropped in `viewWillDisappear`, so a
  // hidden screen does not react to network changes.
  netObserver_ = observe(kNetStatusChangeNotification, [](S& s, const auto& n) { s.netWorkChange(n); });
  // `analysisData` runs before the table exists so that the dishes, fees and window are ready for
  // the first layout; `loadData` needs `submitButton_` and `table_`, so it must come after
  // `buildTable`.
  analysisData();
  buildTable();
  loadData();
  // The cover is added last, hidden, on top of the table.
  outNetView_ = OutNetBgView::addHiddenTo(*view(), kBarsHeight, kBarsHeight);
}

void ChooseEatTimeViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Cleared on both appear and disappear so a flag left set while another screen was on top does
  // not block a submission; `placed_` still prevents a second order.
  isSubmittingOrder = false;
}

void ChooseEatTimeViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  using S = ChooseEatTimeViewController;
  netObserver_ = observe(kNetStatusChangeNotification, [](S& s, const auto& n) { s.netWorkChange(n); });
}

void ChooseEatTimeViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  view()->endEditing(true);
  netObserver_.reset();
  isSubmittingOrder = false;
}

// The device offset is read at the same moment, so a zone change is reflected in the next reading.
eat_time::MealClock ChooseEatTimeViewController::clock() const {
  const int64_t now = sys::wallSeconds();
  return {now, sys::TimeZone::device().offsetAt(now)};
}

void ChooseEatTimeViewController::analysisData() {
  // `outNetView_` is still null on the first call from `viewDidLoad`, which is why it is checked
  // here.
  if (outNetView_ && !orderDic.is_null()) outNetView_->setHidden(true);
  foodInfoList = eat_time::foodInfoList(orderDic);
  goodPrice_ = eat_time::feeText(orderDic, "goodPrice");
  packagePrcie_ = eat_time::feeText(orderDic, "packagePrcie");
  freightPrice_ = eat_time::feeText(orderDic, "freightPrice");
  // `orderPrice_` only feeds the total row; it is not part of `OrderInputs`.
  orderPrice_ = eat_time::feeText(orderDic, "orderPrice");
  chooseMealWindow();
  currentModel = AddressManager::sharedAddressManager().getCurrentAddressModel();
  // With no current address, the last used one is fetched asynchronously and arrives through the
  // update-address notification.
  if (!currentModel) getLastUserAddress();
}

// A day whose windows are over takes no order, as a closed restaurant.
void ChooseEatTimeViewController::chooseMealWindow(bool chooseTimeAgain) {
  // One clock reading serves both the window choice and the default time, so the two cannot
  // straddle a window's end.
  const auto now = clock();
  window_ = eat_time::chosenWindow(orderDic, now);
  // No order is possible when both windows read "0-0" or when no window of today is still open.
  canNoOrder = eat_time::isClosed(orderDic) || !window_;
  const std::string key = window_ ? windowKeyOf(*window_) : std::string();
  // The default time is recomputed only when forced, when the window changed, or when there is no
  // moment yet. Otherwise a user's pick survives a re-parse: with the window "1100-1400" unchanged
  // after a reconnect, a chosen 12:15 stays.
  if (chooseTimeAgain || key != windowKey_ || !deliveryMoment_) {
    windowKey_ = key;
    setDeliveryMoment(window_ ? eat_time::defaultDeliveryMoment(*window_, now) : std::nullopt);
  }
}

void ChooseEatTimeViewController::setDeliveryMoment(std::optional<int64_t> moment) {
  deliveryMoment_ = moment;
  orderDeliveryTime_ =
      moment ? eat_time::deliveryTimeText(*moment, sys::TimeZone::device().offsetAt(*moment)) : std::string();
}

bool ChooseEatTimeViewController::mealTimeGone() const {
  // False while no moment is set.
  return deliveryMoment_ && eat_time::isGone(*deliveryMoment_, clock());
}

void ChooseEatTimeViewController::getLastUserAddress() {
  // The body carries only the account pin; the reply is ignored once the screen is gone.
  AddressManager::sharedAddressManager().getLastUeserAddress(
      Json{{"pin", AccountManager::shareInstance().pin()}}, Json(), "POST",
      [weak = weakSelf<ChooseEatTimeViewController>()](bool success, const std::string& msg, const auto& address) {
        auto screen = weak.lock();
        if (!screen) return;
        // A failure shows its message; a success with no address changes nothing.
        if (!success) {
          screen->showFailMessage(msg);
          return;
        }
        if (!address) return;
        screen->currentModel = address;
        AddressManager::sharedAddressManager().saveCurrentAddressWithModel(address);
        // Made current for the whole application, as a choice in the address
        // list is: the home takes it too, so it names where this order goes.
        // This screen hears it as well and shows the address.
        sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification, screen);
      });
}

void ChooseEatTimeViewController::buildTable() {
  const auto screen = ui::Screen::main().bounds();
  const double s = widthScale();
  // The height with no keyboard; `keyboardAction` restores it when the keyboard hides.
  tableHeight_ = screen.height() - kBarsHeight;
  table_ = std::make_shared<ui::TableView>(ui::Rect{0, kBarsHeight, view()->bounds().width(), tableHeight_},
                                           ui::TableViewStyle::Grouped);
  table_->setBackgroundColor(ui::Color::clearColor());
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLineEtched;
  // The screen serves as both data source and delegate.
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<ChooseEatTimeViewController>());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<ChooseEatTimeViewController>()));
  // The footer (100 × scale points high) holds the sawtooth strip at its top and the submit button
  // 30 × scale points down.
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, screen.width(), 100 * s});
  const auto sawtooth = ui::Image::named("sawtooth");
  auto teeth = std::make_shared<ui::ImageView>(ui::Rect{0, 0, screen.width(), sawtooth.size().height});
  teeth->setImage(sawtooth);
  footer->addSubview(teeth);
  submitButton_ = std::make_shared<ui::Button>(ui::Rect{15 * s, 30 * s, 290 * s, 40 * s});
  submitButton_->setTitle(kSubmitTitle, ui::kControlStateNormal);
  submitButton_->setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
  submitButton_->addTarget(self<ChooseEatTimeViewController>(), &ChooseEatTimeViewController::confirmDown,
                           ui::kControlEventTouchUpInside);
  footer->addSubview(submitButton_);
  table_->setTableFooterView(footer);
  view()->addSubview(table_);
}

void ChooseEatTimeViewController::refreshSubmitLook() {
  // A closed day only greys the button out, leaving it enabled; `confirmDown` refuses that case
  // itself. Only `placed_` disables the button.
  submitButton_->setBackgroundColor(canNoOrder ? ui::Color::grayColor() : ui::Color::redColor());
  submitButton_->setEnabled(!placed_);
}

void ChooseEatTimeViewController::loadData() {
  // Clearing `updateAddress_` means that after a full reload `showsAddress` once more depends on
  // whether the position is the device's fix.
  updateAddress_ = false;
  refreshSubmitLook();
  table_->reloadData();
}

int ChooseEatTimeViewController::numberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case kAddressSection: return 1;
    // One row per dish line; `cellForRowAtIndexPath` indexes `foodInfoList` with the row directly.
    case kDishSection: return static_cast<int>(foodInfoList.size());
    case kInputSection: return 2;
    // Four fee rows plus the fixed payment-method row.
    case kFeeSection: return 5;
    default: return 0;
  }
}

void ChooseEatTimeViewController::addressChanged() {
  updateAddress_ = true;
  currentModel = AddressManager::sharedAddressManager().getCurrentAddressModel();
  // Only the address section is redrawn; the other sections keep their cells.
  table_->reloadSections({kAddressSection}, ui::TableViewRowAnimation::Automatic);
}

bool ChooseEatTimeViewController::showsAddress() const {
  return eat_time::showsAddress(currentModel ? currentModel->fullAddress : std::nullopt,
                                AddressManager::sharedAddressManager().isFromGps, updateAddress_);
}

void ChooseEatTimeViewController::showAddress(OrderAddressCell& cell) {
  const bool shown = showsAddress();
  // The reminder covers the labels exactly when no address is shown.
  cell.addAddressRemind->setHidden(shown);
  // Behind the reminder the labels keep what they showed, except after an
  // address change, which writes them whatever it brought.
  if (!currentModel || !(shown || updateAddress_)) return;
  cell.address->setText(currentModel->fullAddress.value_or(""));
  // The gap between name and number is one space after an address change and two otherwise.
  const char* gap = updateAddress_ ? " " : "  ";
  // The receiver as the order names it (a long name is cut there).
  cell.nameAndTel->setText(eat_time::linkmanOf(currentModel->name.value_or("")) + gap +
                           currentModel->mobile.value_or(""));
}

std::shared_ptr<ui::TableViewCell> ChooseEatTimeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      ui::IndexPath path) {
  switch (path.section) {
    case kAddressSection: {
      auto cell = std::dynamic_pointer_cast<OrderAddressCell>(
          table.dequeueReusableCellWithIdentifier(OrderAddressCell::kReuseIdentifier));
      if (!cell) cell = OrderAddressCell::make();
      cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
      cell->setBackgroundColor(takeaway_looks::pageColor());
      showAddress(*cell);
      return cell;
    }
    case kDishSection: {
      auto cell =
          std::dynamic_pointer_cast<OderInfoCell>(table.dequeueReusableCellWithIdentifier(OderInfoCell::kReuseIdentifier));
      if (!cell) cell = OderInfoCell::make();
      cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
      cell->showLine(foodInfoList[static_cast<size_t>(path.row)]);
      return cell;
    }
    case kInputSection: {
      auto cell = std::dynamic_pointer_cast<OrderInputCell>(
          table.dequeueReusableCellWithIdentifier(OrderInputCell::kReuseIdentifier));
      if (!cell) cell = OrderInputCell::make();
      cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      // Row 0 is the meal time, shown as a label; row 1 is the remark, shown as a text field.
      const bool mealTime = path.row == 0;
      cell->nameLabel->setText(mealTime ? "用餐时间" : "订单备注");
      cell->valueTextField->setHidden(mealTime);
      cell->timeLabel->setHidden(!mealTime);
      if (mealTime) {
        cell->timeLabel->tag = kMealTimeTag;
        // On a day with no order the label shows `kClosedText` instead of a time.
        cell->timeLabel->setText(canNoOrder ? kClosedText : eat_time::shownTime(orderDeliveryTime_));
      } else {
        auto& field = *cell->valueTextField;
        field.tag = kRemarkTag;
        field.setPlaceholder(kRemarkPlaceholder);
        field.delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self<ChooseEatTimeViewController>());
        // The text comes back from `remark_` because a reused cell may carry another field's
        // contents.
        field.setText(remark_);
        // Updated on every build so the text-change filter in `viewDidLoad` compares against the
        // field now on screen.
        remarkField_ = cell->valueTextField;
      }
      return cell;
    }
    default: {
      auto cell =
          std::dynamic_pointer_cast<OrderSumCell>(table.dequeueReusableCellWithIdentifier(OrderSumCell::kReuseIdentifier));
      if (!cell) cell = OrderSumCell::make();
      cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
      static const char* const kNames[] = {"餐费", "包装费", "配送费", "应付总金额", "支付方式"};
      // The first four row names pair with these fees in this order; row 4 shows the fixed "餐到付款".
      const std::optional<std::string>* fees[] = {&goodPrice_, &packagePrcie_, &freightPrice_, &orderPrice_};
      const auto row = static_cast<size_t>(path.row);
      cell->nameLabel->setText(kNames[row]);
      // An absent fee is passed to `yuanText` as the empty text.
      cell->valueLabel->setText(row < 4 ? yuanText(Json(fees[row]->value_or(""))) : "餐到付款");
      return cell;
    }
  }
}

std::optional<double> ChooseEatTimeViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == kAddressSection) return 98;
  return path.section == kFeeSection ? 30 : 38;
}

std::optional<double> ChooseEatTimeViewController::heightForHeaderInSection(ui::TableView&, int section) {
  if (section == kAddressSection) return 0.5;
  return section == kDishSection ? 30 : 0.1;
}

std::optional<double> ChooseEatTimeViewController::heightForFooterInSection(ui::TableView&, int section) {
  return section == kFeeSection ? 0.1 : 10;
}

std::shared_ptr<ui::View> ChooseEatTimeViewController::viewForHeaderInSection(ui::TableView&, int section) {
  if (section != kDishSection) return nullptr;
  const double s = widthScale();
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 20});
  header->setBackgroundColor(ui::Color::whiteColor());
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 10, 10 * s, 12 * s});
  icon->setImage(ui::Image::named("order_icon_un_remark"));
  header->addSubview(icon);
  auto title = takeaway_looks::label({12 * s + 20, 5, 200, 20}, 12, "#463417");
  title->setText("订单信息");
  header->addSubview(title);
  return header;
}

std::shared_ptr<ui::View> ChooseEatTimeViewController::viewForFooterInSection(ui::TableView&, int section) {
  return section == kFeeSection ? nullptr : splitFooter();
}

void ChooseEatTimeViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  // Tapping any row except the remark row ends editing; only the meal-time row opens the picker.
  const bool remarkRow = path.section == kInputSection && path.row == 1;
  if (!remarkRow) view()->endEditing(true);
  if (path.section == kInputSection && path.row == 0) createPickerView();
}

// ------------------------------------------------------------------ meal time

void ChooseEatTimeViewController::createPickerView() {
  // No picker is shown on a closed day, and none when `pickerRange` gives no range.
  if (canNoOrder || !window_) return;
  const auto range = eat_time::pickerRange(*window_, clock());
  if (!range) return;
  picker_ = ui::PickerSheet::withDatePicker(
      kPickerTitle, ui::DatePickerMode::Time, sys::wallTimeOf(range->earliest),
      [weak = weakSelf<ChooseEatTimeViewController>()](sys::WallTime picked) {
        if (auto screen = weak.lock()) screen->timeWasSelected(picked);
      });
  auto& picker = *picker_->datePicker();
  // Five-minute steps match the boundaries that `earliestPick` and `nextStep` produce.
  picker.minuteInterval = 5;
  picker.minimumDate = sys::wallTimeOf(range->earliest);
  picker.maximumDate = sys::wallTimeOf(range->latest);
  // The picker always opens on the earliest allowed time, not on the time already chosen.
  picker.setDate(sys::wallTimeOf(range->earliest));
  picker_->show();
  uploadClick(takeawayClick("SelectMealsTime"));
}

void ChooseEatTimeViewController::timeWasSelected(sys::WallTime picked) {
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(picked.time_since_epoch()).count();
  // The seconds are dropped, so `isGone` later compares the start of the chosen minute with the
  // clock.
  setDeliveryMoment(eat_time::minuteStart(seconds));
  reloadMealTimeRow();
}

void ChooseEatTimeViewController::reloadMealTimeRow() {
  table_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(0, kInputSection)}, ui::TableViewRowAnimation::None);
}

// ------------------------------------------------------------------ remark

std::optional<bool> ChooseEatTimeViewController::shouldChangeCharactersInRange(ui::TextField&, ui::Range,
                                                                               const std::string& replacement) {
  // A replacement containing any emoji is refused as a whole, paste included.
  return !CommonFunction::isContainsEmoji(replacement);
}

std::optional<bool> ChooseEatTimeViewController::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

void ChooseEatTimeViewController::remarkChanged(ui::TextField& field) {
  // A present marked-text range means an input method is still composing, and `filterRemark` holds
  // off its cut in that case.
  const std::string filtered = eat_time::filterRemark(field.text(), field.markedTextRange().has_value(),
                                                      field.textInputModePrimaryLanguage());
  // The field is written only when filtering changed its text.
  if (filtered != field.text()) field.setText(filtered);
  // Read back from the field so `remark_` holds exactly what the field shows.
  remark_ = field.text();
}

// ------------------------------------------------------------------ submission

eat_time::OrderInputs ChooseEatTimeViewController::orderInputs() const {
  eat_time::OrderInputs in;
  // Without a model the restaurant ids stay empty.
  if (model) {
    in.cityId = model->cityId;
    in.areaId = model->areaId;
    in.restaurantId = model->RestaurantID;
  }
  // Only the address the block shows receives the order; behind the
  // reminder there is none, and the order is refused as one without.
  if (currentModel && showsAddress()) {
    in.fullAddress = currentModel->fullAddress;
    in.name = currentModel->name;
    in.mobile = currentModel->mobile;
    in.addressId = currentModel->addressId;
    in.addressCityId = currentModel->cityId;
    in.provinceId = currentModel->provinceId;
  }
  // The remark is always present, even when empty.
  in.remark = remark_;
  // With no delivery time both of these are the empty text.
  in.shownTime = eat_time::shownTime(orderDeliveryTime_);
  in.deliveryTime = orderDeliveryTime_;
  in.goodPrice = goodPrice_;
  in.freightPrice = freightPrice_;
  in.packagePrcie = packagePrcie_;
  in.foodInfoList = foodInfoList;
  return in;
}

void ChooseEatTimeViewController::confirmDown() {
  // A closed day, or an order already placed, sends nothing.
  if (canNoOrder || placed_) return;
  // A checkout left open past its meal time shows the time the clock allows
  // now (or that the day's windows are over) and sends nothing: the user
  // sees what the next tap would send.
  if (mealTimeGone()) {
    // Forcing a new choice recomputes the default from now; if the day's windows are over,
    // `canNoOrder` becomes true, which is why the button look is refreshed.
    chooseMealWindow(true);
    refreshSubmitLook();
    reloadMealTimeRow();
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg("请选择用餐时间");
    return;
  }
  // The same gathered inputs are used for validation and for the request body, so what is checked
  // is what is sent.
  const auto inputs = orderInputs();
  if (const auto failure = eat_time::validationFailure(inputs)) {
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg(*failure);
    return;
  }
  // The button stays selected until a reply arrives; `isSubmittingOrder` is cleared by the last
  // callback or by a failed reply.
  if (submitButton_->isSelected()) return;
  submitButton_->setSelected(true);
  if (isSubmittingOrder) return;
  isSubmittingOrder = true;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "ovrameishi/order/create";
  setup->reqeustMethod = "POST";
  // No special parameters are sent; the order itself is in `params`.
  setup->specialParams = Json::object();
  setup->params = eat_time::orderParams(inputs);
  std::weak_ptr<ChooseEatTimeViewController> weak = self<ChooseEatTimeViewController>();
  net_->startWithSetup(
      setup,
      [weak](const sys::Result<Json>& outcome) {
        // A reply that arrives after the screen is gone is dropped.
        if (auto screen = weak.lock()) screen->orderReplied(outcome);
      },
      [weak] {
        if (auto screen = weak.lock()) screen->isSubmittingOrder = false;
      });
}

void ChooseEatTimeViewController::orderReplied(const sys::Result<Json>& outcome) {
  // Every reply deselects the button, success or failure.
  submitButton_->setSelected(false);
  // A failed request becomes a null reply, which `orderCreated` treats as no order.
  const Json* reply = outcome ? &*outcome : nullptr;
  if (!eat_time::orderCreated(reply)) {
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg("提交订单失败");
    // After a failure the user may tap again.
    isSubmittingOrder = false;
    return;
  }
  // A placed order disables the button for the rest of this screen's life; appearing again does
  // not undo it.
  placed_ = true;
  refreshSubmitLook();
  // The serial number is the empty text when the reply has no "result".
  uploadOrder(valueForKey(valueForKey(*reply, "result"), "serialNo"), Json(goodPrice_.value_or("")));
  // The success screen is pushed before the finish dialog is shown.
  if (auto stack = navigationController()) stack->pushViewController(std::make_shared<SubmitOrderSuccessVC>(), true);
  WaitDialog::sharedWaitDialog().showFinishDialogWithMsg("提交订单成功");
}

// ------------------------------------------------------------------ keyboard and network

void ChooseEatTimeViewController::keyboardAction(const sys::Notification& notification) {
  const ui::Rect keyboard =
      ui::Keyboard::rectFromJson(notification.userInfo.value(ui::kKeyboardFrameEndUserInfoKey, Json()));
  // The animation lasts 0.25 seconds when the notification carries no duration.
  const double duration = notification.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25);
  const bool showing = notification.name == ui::kKeyboardWillShowNotification;
  // While the keyboard is showing, the table fits above it: a 667-point view with a 216-point
  // keyboard gives 667 − 64 − 216 = 387.
  const double height = showing ? view()->bounds().height() - kBarsHeight - keyboard.height() : tableHeight_;
  auto table = table_;
  ui::View::animate(duration, [table, height] {
    ui::Rect frame = table->frame();
    frame.size.height = height;
    table->setFrame(frame);
  });
}

void ChooseEatTimeViewController::netWorkChange(const sys::Notification& notification) {
  // A lost connection shows the cover and marks the screen so that the return of the connection
  // reloads it.
  if (isNetworkLost(notification)) {
    outNetView_->show();
    isOutNet_ = true;
    return;
  }
  outNetView_->setHidden(true);
  // The reply is re-read only after a loss; re-parsing picks the window again, keeps the chosen
  // time while the window is the same, and fetches the last address when none is current.
  if (isOutNet_) {
    analysisData();
    loadData();
  }
  isOutNet_ = false;
}

}  // namespace mirevo
