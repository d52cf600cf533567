/*
 * Runs the address chooser: a dimmed full-screen layer that closes on a tap, over a window that
 * holds a table of rows and a new-address button. addSelfToVC places the view over an owner screen
 * and calls getAllAddress. The reply rebuilds dataArr through SendAddressRows, with row 0 as the
 * position row and any later rows as saved addresses, but only while it is still the latest load
 * by loadGeneration_. A network-change notice reloads a failed list while the chooser shows, and
 * forgetSavedAddresses moves the generation on so a running reply is dropped. Choosing row 0 opens
 * the address form; choosing a saved row makes it current, tells the owner through
 * SendAddressViewOwner and removes the chooser.
 */
#include "Classes/Address/SendAddressView.h"

#include "Classes/Address/AddressLooks.h"
#include "Classes/Address/AddressManager.h"
#include "Classes/Address/NewAddressVC.h"
#include "Classes/Address/SendAddressRows.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Login/AccountManager.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

constexpr const char* kBrown = "#483515";
constexpr const char* kLine = "#e5dfd3";

// Sizes given through w follow AddressLooks::scaled. Plain numbers in this file, such as 13, 39 or
// 64, stay fixed points.
double w(double units) { return AddressLooks::scaled(units); }

// Every refusal and prompt in the chooser goes through the wait dialog's fail message.
void showMessage(const std::string& text) {
  WaitDialog::sharedWaitDialog().showFailDialogWithMsg(text);
}

}  // namespace

std::shared_ptr<SendAddressView> SendAddressView::createView() {
  return sys::Singleton<SendAddressView>::pointer();
}

// build runs only after make_shared, because it hands self<SendAddressView>() to the gesture, the
// table and the button. The observer captures a weak pointer so the notification center does not
// keep the chooser alive, and networkObserver_ holds the subscription for the view's lifetime.
std::shared_ptr<SendAddressView> SendAddressView::makeSharedInstance() {
  auto view = std::make_shared<SendAddressView>(PrivateTag{});
  view->build();
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<SendAddressView> weak = view;
  view->networkObserver_ = sys::ScopedObserver(
      center, center.addObserver(kNetStatusChangeNotification, [weak](const sys::Notification& notification) {
        if (auto chooser = weak.lock()) chooser->networkChanged(notification);
      }));
  return view;
}

// The frame is the main screen's bounds, and each chooser has its own BrisaNetWork for its list
// requests.
SendAddressView::SendAddressView(PrivateTag)
    : BaseUIView(ui::Screen::main().bounds()), brisaNetWork_(std::make_shared<BrisaNetWork>()) {}

// Layout, top to bottom inside a square window of side w(284): a title w(38) high, a separator
// ending at w(44), the table from w(44) with height side − w(89), then the w(45) button. If w
// scales linearly, these parts add up to the full side.
void SendAddressView::build() {
  const ui::Rect bounds = this->bounds();
  // The dim layer is added before backView_, so backView_ sits above it and only taps on the bare
  // dim layer reach outsideTapped.
  auto dim = std::make_shared<ui::View>(bounds);
  dim->setBackgroundColor(hexColor("#000000").withAlpha(0.4));
  auto outside = std::make_shared<ui::TapGestureRecognizer>();
  outside->addTarget(self<SendAddressView>(), &SendAddressView::outsideTapped);
  dim->addGestureRecognizer(outside);
  addSubview(dim);

  const double side = w(284);
  backView_ = std::make_shared<ui::ImageView>(ui::Rect{w(18), 64, side, side});
  backView_->setImage(ui::Image::named("address_window.png").stretchable(40, 10));
  // Touches inside the window never count as outside taps.
  backView_->userInteractionEnabled = true;
  auto title = AddressLooks::label({0, w(6), side, w(38)}, 13, hexColor(kBrown));
  title->setText("       选择收货地址");
  backView_->addSubview(title);
  backView_->addSubview(AddressLooks::line({0, w(44) - 1, side, 1}, hexColor(kLine)));
  table_ = AddressLooks::listTable({0, w(44), side, side - w(89)});
  // The chooser is both the data source and the delegate, so the rows come straight from dataArr.
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<SendAddressView>());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<SendAddressView>()));
  backView_->addSubview(table_);
  backView_->addSubview(AddressLooks::line({0, table_->bottom() - 1, side, 1}, hexColor(kLine)));
  auto add = std::make_shared<ui::Button>(ui::Rect{0, table_->bottom(), side, w(45)});
  add->setTitle("新建收货地址");
  add->setTitleColor(hexColor("#8b3582"));
  add->titleLabel()->setFont(ui::Font::systemFont(15));
  add->addTarget(self<SendAddressView>(), &SendAddressView::newAddressTapped,
                 ui::kControlEventTouchUpInside);
  backView_->addSubview(add);
  addSubview(backView_);
}

// The table reloads because fillCell shows row 1's icon only once isFirstAppear_ is false. The
// same flag makes outsideTapped refuse to close the chooser.
void SendAddressView::setIsFirstAppear(bool on) {
  isFirstAppear_ = on;
  table_->reloadData();
}

// A null owner does nothing. The owner is kept weakly, and the list loads only for a logged-in
// account; otherwise dataArr stays as it is.
void SendAddressView::addSelfToVC(const std::shared_ptr<ui::ViewController>& vc) {
  if (!vc) return;
  tempVc_ = vc;
  vc->view()->addSubview(self<SendAddressView>());
  if (AccountManager::shareInstance().isLogin) getAllAddress();
}

void SendAddressView::getAllAddress() {
  // Each load takes a new generation number. A reply whose captured number no longer matches,
  // because a later load or forgetSavedAddresses has bumped it, is ignored.
  const uint64_t generation = ++loadGeneration_;
  auto setup = BrisaRequestSetupModel::model();
  setup->params = Json{{"pin", AccountManager::shareInstance().pin()}};
  setup->specialParams = Json::object();
  setup->functionId = "addressmrv/getAddressList";
  setup->reqeustMethod = "GET";
  std::weak_ptr<SendAddressView> weak = self<SendAddressView>();
  brisaNetWork_->startWithSetup(
      setup,
      [weak, generation](const sys::Result<Json>& outcome) {
        auto chooser = weak.lock();
        // Only the latest load decides the rows.
        if (!chooser || generation != chooser->loadGeneration_) return;
        const auto& manager = AddressManager::sharedAddressManager();
        // rowsAfterLoad gets the device position and the reply body, or nullptr on failure. The
        // rows are replaced either way.
        auto loaded = SendAddressRows::rowsAfterLoad(manager.gpsAddress, manager.gpsLatitude,
                                                     manager.gpsLontitude,
                                                     outcome.ok() ? &outcome.value() : nullptr);
        // The position stays out of the log.
        sys::Log::debug("address", "chooser: rows rebuilt");
        chooser->dataArr = std::move(loaded.rows);
        // A missing count marks a failed load. The old total is kept and listFailed_ lets
        // networkChanged retry later.
        if (loaded.count) chooser->totalAddressCount_ = *loaded.count;
        chooser->listFailed_ = !loaded.count;
        chooser->table_->reloadData();
        // Row 0 always exists here when the list is not empty; the table returns to it without
        // animation.
        chooser->table_->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
      },
      [] {});
}

void SendAddressView::networkChanged(const sys::Notification& notification) {
  // The chooser reloads only when the notice is not a loss, the last load failed and the view is
  // on screen. For example, a "work" notice after a failed load while the chooser shows triggers
  // one new request.
  if (isNetworkLost(notification) || !listFailed_ || !superview()) return;
  if (AccountManager::shareInstance().isLogin) getAllAddress();
}

// Bumping the generation discards any reply still on its way. The list keeps only the position
// row, and an empty list stays empty.
void SendAddressView::forgetSavedAddresses() {
  ++loadGeneration_;
  listFailed_ = false;
  if (dataArr.size() > 1) dataArr.resize(1);
  // A zero count lets newAddressTapped pass its limit check again.
  totalAddressCount_ = 0;
  table_->reloadData();
}

// The text is measured in the 10-point system font, within 160 wide and w(18) high. fillCell adds
// 10 to this width, so a text measuring 40 gives a tag 50 wide, ending at the window's right edge.
double SendAddressView::getWidth(const std::string& text) {
  return ui::TextMetrics::boundingSize(text, ui::Font::systemFont(10), {160, w(18)},
                                       ui::LineBreakMode::WordWrap)
      .width;
}

// The text is measured in the 13-point system font, 160 wide, with height left open.
double SendAddressView::getHeight(const std::string& text) {
  return ui::TextMetrics::boundingSize(text, ui::Font::systemFont(13), {160, 1e9},
                                       ui::LineBreakMode::WordWrap)
      .height;
}

std::optional<double> SendAddressView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  // Every row is w(70) high, matching the separator fillCell draws at w(70) − 1.
  return w(70);
}

std::shared_ptr<ui::TableViewCell> SendAddressView::cellForRowAtIndexPath(ui::TableView& table,
                                                                          ui::IndexPath indexPath) {
  // Reused cells keep nothing of their old content, because fillCell rebuilds it each time.
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell)
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  fillCell(*cell, indexPath.row);
  return cell;
}

void SendAddressView::fillCell(ui::TableViewCell& cell, int row) {
  // The loop walks a copy of the subview list, because each removeFromSuperview changes the
  // original.
  for (const auto& part : std::vector(cell.contentView()->subviews())) part->removeFromSuperview();
  cell.setBackgroundColor(ui::Color::clearColor());
  cell.selectionStyle = ui::TableViewCellSelectionStyle::None;
  // An index outside dataArr leaves a blank, clear cell.
  if (row < 0 || static_cast<size_t>(row) >= dataArr.size()) return;
  const Json& data = dataArr[row];
  const auto content = cell.contentView();
  const double windowWidth = backView_->width();
  // Only rows 0 and 1 get an icon view. On the first appearance, row 1's icon stays without an
  // image.
  if (row <= 1) {
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{13, w(13), w(18), w(18)});
    if (row == 0) {
      icon->setImage(ui::Image::named("Main_Address_Location.png"));
    } else if (!isFirstAppear_) {
      icon->setImage(ui::Image::named("Main_Address_Current.png"));
    }
    content->addSubview(icon);
  }
  auto title = AddressLooks::label({39, w(13), w(200), w(18)}, 15, hexColor(kBrown));
  title->setText(row == 0 ? "当前位置" : SendAddressRows::text(data, "name"));
  content->addSubview(title);
  auto address = AddressLooks::label({39, w(36), w(200), w(18)}, 12, hexColor("#96865c"));
  if (row == 0) {
    // The arrow sits 30 points before the window's right edge.
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect{windowWidth - 30, w(13), w(18), w(18)});
    arrow->setImage(ui::Image::named("address_arrow.png"));
    content->addSubview(arrow);
    const std::string poi = SendAddressRows::text(data, "poi");
    // An empty "poi" shows the message that no position is known.
    address->setText(poi.empty() ? "当前没有定位，请在设置中打开定位" : poi);
  } else {
    auto phone = AddressLooks::label({140, w(13), w(90), w(18)}, 13, hexColor(kBrown));
    phone->setText(SendAddressRows::text(data, "mobile"));
    content->addSubview(phone);
    const std::string group = SendAddressRows::text(data, "groupName");
    if (!group.empty()) {
      // The group tag is right-aligned against the window's edge, its width fitted to the text
      // plus 10.
      const double tagWidth = getWidth(group) + 10;
      auto tag = AddressLooks::label({windowWidth - tagWidth, w(13), tagWidth, w(18)}, 10,
                                     ui::Color::whiteColor(), ui::TextAlignment::Center);
      tag->setBackgroundColor(hexColor("#cd6181"));
      tag->setText(group);
      content->addSubview(tag);
    }
    address->setText(SendAddressRows::text(data, "fullAddress"));
  }
  content->addSubview(address);
  // The separator runs from x = 39 to the window's right edge, along the bottom of the row.
  content->addSubview(AddressLooks::line({39, w(70) - 1, windowWidth - 39, 1}, hexColor(kLine)));
}

void SendAddressView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Out-of-range taps are ignored. Row 0 is the position, and every other row is a saved address.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= dataArr.size()) return;
  if (indexPath.row == 0) return choosePosition();
  chooseSavedAddress(dataArr[indexPath.row]);
}

void SendAddressView::choosePosition() {
  const auto& manager = AddressManager::sharedAddressManager();
  // positionRowRefusal weighs the position row, the saved count and the area name. When it returns
  // a message, that message is shown and no form opens.
  if (auto refusal = SendAddressRows::positionRowRefusal(dataArr.front(), totalAddressCount_,
                                                         manager.gpsAreaName)) {
    return showMessage(*refusal);
  }
  // The chooser stays on screen while the form is pushed. If the owner is gone or has no
  // navigation controller, nothing happens.
  auto form = std::make_shared<NewAddressVC>();
  form->hidesBottomBarWhenPushed = true;
  form->isFromGps = true;
  form->setTitle("新建收货地址");
  const auto owner = tempVc();
  if (const auto navigation = owner ? owner->navigationController() : nullptr) {
    navigation->pushViewController(form, true);
  }
}

void SendAddressView::chooseSavedAddress(const Json& row) {
  // This strong reference keeps the chooser alive until the method ends, even after
  // removeFromSuperview drops the superview's hold.
  const auto keep = self<SendAddressView>();
  auto address = AddressModel::initWithJsonDictionary(row);
  auto& manager = AddressManager::sharedAddressManager();
  // The order is: save the address as current, tell the owner when it answers
  // SendAddressViewOwner, report the use, then close the chooser.
  manager.saveCurrentAddressWithModel(address);
  if (auto owner = std::dynamic_pointer_cast<SendAddressViewOwner>(tempVc()))
    owner->addressReloading();
  manager.reportCurrentAddressUsed();
  removeFromSuperview();
}

void SendAddressView::newAddressTapped() {
  // At or above the limit, the full message is shown and the owner is not asked.
  if (totalAddressCount_ >= SendAddressRows::kMaxAddresses)
    return showMessage(SendAddressRows::kFull);
  if (auto owner = std::dynamic_pointer_cast<SendAddressViewOwner>(tempVc()))
    owner->setNewAddressDown();
}

void SendAddressView::outsideTapped() {
  // On the first appearance a tap outside cannot close the chooser; the user must choose or add an
  // address.
  if (isFirstAppear_) return showMessage(kMustChoose);
  removeFromSuperview();
}

}  // namespace mirevo
