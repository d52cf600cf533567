/*
 * Shows the order's coupons on two tabbed tables that share this page as data source and delegate.
 * viewDidLoad builds the header and tables, installs the reply and check-box callbacks, then asks
 * for the list. Each use or cancel goes out through send, and every reply replaces lists_ whole
 * and reloads both tables. Each table has two sections, Kiro券 then Tavi券, read from four lists in
 * lists_; an entry is either a coupon or a flag that shows a placeholder row. On leaving, the page
 * asks a nearby assets page to reload its coupon row.
 */
#include "Classes/Settlement/NewCouponVC.h"

#include "Classes/App/UIViewControllerBarItem.h"
#include "Classes/Settlement/MyQzAssetsVC.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/NetworkAPI.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

namespace {

constexpr double kTabHeight = 40;
constexpr double kTableTop = 45;

// The placeholder texts by list.
constexpr const char* kEmptyTexts[] = {"没有可用的Kiro券", "没有可用的Tavi券", "没有不可用的Kiro券", "没有不可用的Tavi券"};

// Grey when idle and red when selected; headerClick moves the selection between the two tabs.
std::shared_ptr<ui::Button> tabButton(const ui::Rect& frame, const char* title) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(std::string(title));
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  button->setTitleColor(hexColor("#888888"));
  button->setTitleColor(hexColor("#f43d40"), ui::kControlStateSelected);
  return button;
}

// A 30-point row, matching the placeholder height in heightForRowAtIndexPath, with grey text and a
// line at its bottom.
std::shared_ptr<ui::TableViewCell> placeholderCell(const char* text) {
  auto cell = std::make_shared<ui::TableViewCell>();
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  auto label = SettlementLooks::label({11, 9, 180, 15}, 12, "#c2c2c2");
  label->setText(text);
  cell->contentView()->addSubview(label);
  cell->contentView()->addSubview(OrderConfirmLooks::rowLine(30));
  return cell;
}

}  // namespace

NewCouponVC::~NewCouponVC() {
  // Clears the network controller's delegate so the controller no longer points back at this page.
  if (network_) network_->delegate.reset();
}

void NewCouponVC::viewDidLoad() {
  OrderSubViewController::viewDidLoad();
  view()->setBackgroundColor(hexColor("#eaeaea"));
  UIViewControllerBarItem::createBackBarItemWithTitle(*this, kTitle);
  // The view starts under the bars; its content starts below them.
  if (commonUtilityTable.systemVersionTimesTen() >= 70) {
    view()->setBounds({0, -64, view()->bounds().width(), view()->bounds().height()});
  }
  lists_ = CouponLists{};
  buildTabHeader();
  tableCanUse_ = makeTable();
  tableCanNotUse_ = makeTable();
  // Both tables share one frame; only alpha and front order decide which one shows, and the usable
  // table shows first.
  tableCanNotUse_->setAlpha(0);
  const auto me = self<NewCouponVC>();
  // The callbacks hold only a weak pointer, so a reply or box tap that comes after the page is
  // gone does nothing.
  didFinishResponse = [weak = std::weak_ptr<NewCouponVC>(me)](NetworkController&, const std::shared_ptr<QZRequestSetup>&,
                                                              const std::optional<Json>& components,
                                                              const std::optional<NetworkControllerError>&) {
    if (auto page = weak.lock()) page->handleReply(components);
  };
  setCouple = [weak = std::weak_ptr<NewCouponVC>(me)](const std::shared_ptr<CouponsModel>& coupon, bool checked,
                                                      QZCheckBox& box) {
    if (auto page = weak.lock()) page->choose(coupon, checked, box);
  };
  fetchCoupons();
}

void NewCouponVC::buildTabHeader() {
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, OrderConfirmLooks::kWidth, kTabHeight});
  header->setBackgroundColor(ui::Color::withPatternImage(ui::Image::named("com_tabbar_bg")));
  btnCanUse_ = tabButton({0, 0, 160, kTabHeight}, "可用的优惠券");
  btnCanUse_->setSelected(true);
  btnCanNotUse_ = tabButton({161, 0, 160, kTabHeight}, "不可用的优惠券");
  // Both tabs share one action; headerClick tells them apart by address.
  for (const auto& button : {btnCanUse_, btnCanNotUse_}) {
    button->addAction(
        [weak = weakSelf<NewCouponVC>()](ui::Control& sender) {
          if (auto page = weak.lock()) page->headerClick(static_cast<const ui::Button&>(sender));
        },
        ui::kControlEventTouchUpInside);
    header->addSubview(button);
  }
  auto divider = std::make_shared<ui::ImageView>(ui::Rect{160, 13, 0.5, 18});
  divider->setImage(ui::Image::named("com_tabbar_divide"));
  header->addSubview(divider);
  view()->addSubview(header);
  // The red bar under the header slides between x 0 and x 160 to mark the selected tab.
  seledTabIndicator_ = std::make_shared<ui::View>(ui::Rect{0, kTabHeight, 160, 1});
  seledTabIndicator_->setBackgroundColor(hexColor("#ec504e"));
  view()->addSubview(seledTabIndicator_);
}

std::shared_ptr<ui::TableView> NewCouponVC::makeTable() {
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kTableTop, OrderConfirmLooks::kWidth, view()->height() - kTableTop}, ui::TableViewStyle::Plain);
  table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table->setBackgroundColor(ui::Color::clearColor());
  const auto me = self<NewCouponVC>();
  table->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  view()->addSubview(table);
  return table;
}

void NewCouponVC::headerClick(const ui::Button& sender) {
  tableCanUse_->setAlpha(0);
  tableCanNotUse_->setAlpha(0);
  btnCanUse_->setSelected(false);
  btnCanNotUse_->setSelected(false);
  // Identity, not the title, decides the tab: any sender other than btnCanUse_ counts as the
  // unusable tab.
  const bool usable = &sender == btnCanUse_.get();
  (usable ? btnCanUse_ : btnCanNotUse_)->setSelected(true);
  auto frame = seledTabIndicator_->frame();
  frame.origin.x = usable ? 0 : 160;
  seledTabIndicator_->setFrame(frame);
  showContentView();
}

void NewCouponVC::showContentView() {
  tableCanUse_->setAlpha(0);
  tableCanNotUse_->setAlpha(0);
  const auto& shown = btnCanUse_->isSelected() ? tableCanUse_ : tableCanNotUse_;
  shown->setAlpha(1);
  view()->bringSubviewToFront(shown.get());
}

void NewCouponVC::fetchCoupons() {
  // The list request uses PinPlace::AdditionalField, while use and cancel in choose use
  // PinPlace::Body.
  send(OrderConfirmRequests::make("order/getCouponList", Json::object(),
                                  OrderConfirmRequests::PinPlace::AdditionalField));
}

void NewCouponVC::send(const std::shared_ptr<RequestSetupModel>& setup) {
  if (!setup) return;
  setup->waitDailog(true, true);
  // Created on the first send and then reused, so one controller serves every request of the page.
  if (!network_) network_ = NetworkController::initWithDelegate(std::static_pointer_cast<NetworkControllerDelegate>(self<NewCouponVC>()));
  // Only the last asked operation is answered.
  if (network_->httpApi()) network_->httpApi()->putup();
  network_->startGetDataWithRequestSetup(setup);
}

void NewCouponVC::choose(const std::shared_ptr<CouponsModel>& coupon, bool checked, QZCheckBox& box) {
  // Only a check is refused, and only while a usable coupon is already selected; an uncheck always
  // goes to the server. For example, with coupon A applied, ticking B shows the alert and clears
  // B's box without sending a request.
  if (checked && lists_.anyUsableSelected()) {
    commonUtilityTable.showPromptAlert(kOneAtATime);
    box.setChecked(false);
    return;
  }
  // The reply's lists show the server's state.
  box.setChecked(!checked);
  // The box keeps its old state until the reply reloads the tables. Use sends the coupon's key and
  // cancel sends its id, both under "couponId".
  send(OrderConfirmRequests::make(checked ? "order/useCoupon" : "order/cancelCoupon",
                                  Json{{"couponId", checked ? coupon->key : coupon->id}},
                                  OrderConfirmRequests::PinPlace::Body));
}

void NewCouponVC::handleReply(const std::optional<Json>& components) {
  // No components means the request failed; the lists and tables stay as they were.
  if (!components) {
    WaitDialog::sharedWaitDialog().showFailDialogWithTitle("错误", "访问服务端失败");
    return;
  }
  // A reply that is not a dictionary is ignored without any message.
  if (!commonUtilityTable.isDictionary(*components)) return;
  // A reply without lists (a refusal) empties them all, as the server has it.
  lists_ = CouponLists::read(valueForKey(*components, "result"));
  // Both tables reload because all four lists are replaced together.
  tableCanUse_->reloadData();
  tableCanNotUse_->reloadData();
  showContentView();
}

void NewCouponVC::viewWillDisappear(bool) {
  const auto stack = navigationController();
  if (!stack) return;
  const auto& screens = stack->viewControllers();
  std::shared_ptr<MyQzAssetsVC> assets;
  // Looks at the top screen first, then the one just under it; an assets page deeper in the stack
  // is not refreshed.
  if (!screens.empty()) assets = std::dynamic_pointer_cast<MyQzAssetsVC>(screens.back());
  if (!assets && screens.size() >= 2) assets = std::dynamic_pointer_cast<MyQzAssetsVC>(screens[screens.size() - 2]);
  if (assets) assets->refreshPart(0);
}

void NewCouponVC::alert(const std::string& text) { WaitDialog::sharedWaitDialog().showFailDialogWithMsg(text); }

const CouponEntries* NewCouponVC::entriesOf(const ui::TableView& tableView, int section) const {
  // Only sections 0 and 1 exist; any other section has no list.
  if (section < 0 || section > 1) return nullptr;
  // The table's identity picks half of lists_ (UsableFirst or UnusableFirst), and the section adds
  // 0 for Kiro or 1 for Tavi. For example, section 1 of the unusable table reads
  // lists[UnusableFirst + 1].
  const int base = &tableView == tableCanUse_.get() ? CouponLists::UsableFirst : CouponLists::UnusableFirst;
  return &lists_.lists[static_cast<size_t>(base + section)];
}

int NewCouponVC::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int NewCouponVC::numberOfRowsInSection(ui::TableView& tableView, int section) {
  const auto* entries = entriesOf(tableView, section);
  return entries ? static_cast<int>(entries->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> NewCouponVC::cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto* entries = entriesOf(tableView, indexPath.section);
  // An index outside the list gives a blank cell instead of reading past the list.
  if (!entries || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= entries->size()) {
    return std::make_shared<ui::TableViewCell>();
  }
  const auto& entry = (*entries)[static_cast<size_t>(indexPath.row)];
  const bool usable = &tableView == tableCanUse_.get();
  if (std::holds_alternative<NoCouponFlag>(entry)) {
    // For example, a flag in section 1 of the unusable table shows kEmptyTexts[3], "没有不可用的Tavi券".
    return placeholderCell(kEmptyTexts[(usable ? 0 : 2) + indexPath.section]);
  }
  // Reuses a coupon cell when the table has one, else makes a new one. The delegate and coupon are
  // set on every pass, because a reused cell may still hold another row's.
  auto cell = std::dynamic_pointer_cast<CouponCell>(tableView.dequeueReusableCellWithIdentifier(CouponCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<CouponCell>();
  cell->couponCellDelegate = std::static_pointer_cast<CouponCellDelegate>(self<NewCouponVC>());
  cell->setCoupon(std::get<std::shared_ptr<CouponsModel>>(entry));
  cell->setCanUsed(usable);
  return cell;
}

std::optional<double> NewCouponVC::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto* entries = entriesOf(tableView, indexPath.section);
  // 30 points for placeholders and out-of-range rows, CouponCell::kHeight for coupons.
  if (!entries || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= entries->size()) return 30;
  return std::holds_alternative<NoCouponFlag>((*entries)[static_cast<size_t>(indexPath.row)]) ? 30 : CouponCell::kHeight;
}

std::optional<double> NewCouponVC::heightForHeaderInSection(ui::TableView&, int) { return 40; }

std::optional<double> NewCouponVC::heightForFooterInSection(ui::TableView&, int) { return 10; }

std::shared_ptr<ui::View> NewCouponVC::viewForHeaderInSection(ui::TableView&, int section) {
  // Section 0 is titled Kiro券 and any other section Tavi券, in the same order as kEmptyTexts.
  return OrderConfirmLooks::sectionHeader(section == 0 ? "Kiro券" : "Tavi券", view()->width());
}

std::shared_ptr<ui::View> NewCouponVC::viewForFooterInSection(ui::TableView&, int) {
  return OrderConfirmLooks::sectionFooter(view()->width());
}

}  // namespace mirevo
