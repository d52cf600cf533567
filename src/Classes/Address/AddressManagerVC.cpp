/*
 * Lists the saved delivery addresses from AddressManager, marks the row that matches the current
 * delivery address, and turns a row tap into a choice according to the mode flags. Takeaway mode
 * (fromFood) first asks checkArea, home mode chooses at once, and any other mode first asks for
 * the stores serving the point. The list reloads on every appearance, and a generation counter
 * drops replies that a newer reload has overtaken. Deletion goes through the service and removes
 * the row by identity. Most reply closures hold the screen weakly, so a closed screen ignores its
 * replies; chooseAddress and updateLastUsedAddressTime keep it alive instead.
 */
#include "Classes/Address/AddressManagerVC.h"

#include <algorithm>
#include <any>

#include "Classes/Address/AddressLooks.h"
#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/NewAddressVC.h"
#include "Classes/Address/QZAddressManagerVC.h"
#include "Classes/Address/SendAddressView.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {
namespace {

// The table starts this many points below the view's top, and its height is the view's height
// minus this.
constexpr double kTableTop = 64;
// The header is 54 points tall and its white band is 45, so 9 clear points stay below the band.
constexpr double kHeaderHeight = 54;
constexpr double kHeaderBand = 45;
// Sent as the page parameter of every click this screen records.
constexpr const char* kPinLabel = "用户Pin";
// The key under which the delayed import message is queued on the main run loop, with this screen
// as its owner.
constexpr const char* kImportMessageKey = "importMessage";

}  // namespace

AddressManagerVC::AddressManagerVC() = default;

// Cancels everything queued with this screen as owner, such as a delayed import message that has
// not yet run.
AddressManagerVC::~AddressManagerVC() { sys::RunLoop::main().cancelPerforms(this); }

void AddressManagerVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  automaticallyAdjustsScrollViewInsets = false;
  const ui::Rect bounds = view()->bounds();
  // The list starts empty, so the table shows no rows until the first reply.
  rows_.clear();
  // The empty-list tip spans the full width at half the view's height, and it stays hidden until a
  // reply shows an empty list.
  emptyTip_ = AddressLooks::label({0, bounds.height() / 2, bounds.width(), 30}, 17,
                                  ui::Color::blackColor(), ui::TextAlignment::Center);
  emptyTip_->setHidden(true);
  setTitle("管理收货地址");

  auto add = std::make_shared<ui::Button>(ui::Rect{0, 0, 50, 20});
  add->setImage(ui::Image::named("add-address"));
  add->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
  add->accessibilityLabel = "add-address";
  add->addTarget(self<AddressManagerVC>(), &AddressManagerVC::addNewAddress,
                 ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(add));

  // Every closure below holds only a weak pointer, so neither the observer nor the table's editing
  // hook keeps the screen alive.
  std::weak_ptr<AddressManagerVC> weak = self<AddressManagerVC>();
  auto& center = sys::NotificationCenter::defaultCenter();
  importObserver_ = sys::ScopedObserver(
      center, center.addObserver(kImportQZSuccesNotification, [weak](const sys::Notification& n) {
        if (auto list = weak.lock()) list->importQZSuccesNot(n);
      }));

  table_ = AddressLooks::listTable({0, kTableTop, bounds.width(), bounds.height() - kTableTop});
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<AddressManagerVC>());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<AddressManagerVC>()));
  // Only the Delete editing style reaches commitDelete; any other style is ignored.
  commitEditingStyle = [weak](ui::TableView& table, ui::TableViewCellEditingStyle style,
                              ui::IndexPath indexPath) {
    if (auto list = weak.lock(); list && style == ui::TableViewCellEditingStyle::Delete) {
      list->commitDelete(table, indexPath);
    }
  };
  // Only a maker-account sign-in offers the import, as decided now.
  if (AccountManager::shareInstance().isQZLogin) buildImportHeader();
  view()->addSubview(table_);
  view()->addSubview(emptyTip_);
}

// A tap anywhere in the header opens the import, because the recognizer sits on the whole header.
void AddressManagerVC::buildImportHeader() {
  const double width = view()->bounds().width();
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::clearColor());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(self<AddressManagerVC>(), &AddressManagerVC::clickedQZAddress);
  header->addGestureRecognizer(tap);
  auto band = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeaderBand});
  band->setBackgroundColor(ui::Color::whiteColor());
  // The band takes no touches, so taps on it fall through to the header's recognizer.
  band->userInteractionEnabled = false;
  const double line = AddressLooks::hairline();
  band->addSubview(AddressLooks::line({0, 0, width, line}, hexColor("#e5ded2")));
  // The lower hairline starts one hairline above the band's bottom, so it ends flush with the
  // band's edge.
  band->addSubview(AddressLooks::line({0, kHeaderBand - line, width, line}, hexColor("#e5ded2")));
  auto title = AddressLooks::label({15, 0, width - 30, kHeaderBand}, 12, hexColor("#463417"));
  title->setText(kImportHeaderTitle);
  band->addSubview(title);
  header->addSubview(band);
  table_->setTableHeaderView(header);
}

void AddressManagerVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  // Reloading on each appearance makes additions and edits made on pushed forms show on return.
  receiveAddressList();
}

void AddressManagerVC::showRows(std::vector<std::shared_ptr<AddressModel>> rows) {
  rows_ = std::move(rows);
  table_->reloadData();
  // The tip text is set on every show, but the tip is visible only when the list is empty.
  emptyTip_->setText(kEmptyTip);
  emptyTip_->setHidden(!rows_.empty());
}

void AddressManagerVC::receiveAddressList() {
  // Each reload takes a new number. For example, if reloads 1 and 2 are both in flight and 1
  // answers last, 1 != 2, so that reply is dropped and the loading indicator is left for reply 2
  // to stop.
  const uint64_t generation = ++loadGeneration_;
  startLoading(std::nullopt);
  std::weak_ptr<AddressManagerVC> weak = self<AddressManagerVC>();
  AddressManager::sharedAddressManager().getAddressList(
      nullptr, nullptr, "POST",
      [weak, generation](bool success, const std::string& msg,
                         const std::optional<AddressManager::AddressList>& list) {
        auto screen = weak.lock();
        // A reload started since answers for itself.
        if (!screen || generation != screen->loadGeneration_) return;
        screen->stopLoading();
        // A failure shows the server's message and leaves the rows shown before.
        if (!success) return screen->showFailMessage(msg);
        // A success without a list counts as an empty list, which shows the empty tip.
        screen->showRows(list.value_or(AddressManager::AddressList()));
      });
}

// Both the place and the id must be set on both sides and be equal. An unset field on either side,
// even on both, means no match, and with no current address nothing matches.
bool AddressManagerVC::judgeIsEqualAddress(const AddressModel& row, const AddressModel* current) {
  if (!current) return false;
  const auto same = [](const AddressModel::Text& a, const AddressModel::Text& b) {
    return a && b && *a == *b;
  };
  return same(row.poi, current->poi) && same(row.addressId, current->addressId);
}

bool AddressManagerVC::judgeIsEqualAddress(const AddressModel& row) const {
  return judgeIsEqualAddress(row,
                             AddressManager::sharedAddressManager().getCurrentAddressModel().get());
}

std::optional<double> AddressManagerVC::heightForRowAtIndexPath(ui::TableView&,
                                                                ui::IndexPath indexPath) {
  // A row past the list's end gets no height of its own.
  if (static_cast<size_t>(indexPath.row) >= rows_.size()) return std::nullopt;
  return AddressCell::getAddressCellHeightWithAddress(*rows_[indexPath.row]);
}

std::shared_ptr<ui::TableViewCell> AddressManagerVC::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<AddressCell>(
      table.dequeueReusableCellWithIdentifier(AddressCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<AddressCell>();
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->setBackgroundColor(ui::Color::clearColor());
  cell->delegate = std::static_pointer_cast<AddressCellDelegate>(self<AddressManagerVC>());
  // The tag carries the row index back to clickedEditButton.
  cell->tag = indexPath.row;
  // A row past the list's end gets a configured but empty cell.
  if (static_cast<size_t>(indexPath.row) >= rows_.size()) return cell;
  const auto& address = rows_[indexPath.row];
  const bool current = judgeIsEqualAddress(*address);
  cell->setAddressWithModel(*address, current);
  if (current) {
    // Each drawing of the current row makes it current again and says so.
    AddressManager::sharedAddressManager().saveCurrentAddressWithModel(address);
    sys::NotificationCenter::defaultCenter().post(
        kEditUpdateAddressNotification,
        std::static_pointer_cast<ui::ViewController>(self<AddressManagerVC>()));
  }
  return cell;
}

void AddressManagerVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  if (static_cast<size_t>(indexPath.row) >= rows_.size()) return;
  const auto address = rows_[indexPath.row];
  // Takeaway mode wins over home mode, and home mode wins over the store check.
  if (fromFood) return checkFoodArea(address);
  if (fromHome) return chooseAddress(address);
  checkStoreId(address);
}

void AddressManagerVC::chooseAddress(const std::shared_ptr<AddressModel>& address) {
  // Keeps the screen alive to the end of the method, since the pop below may drop the last other
  // reference.
  const auto keep = self<AddressManagerVC>();
  // The address becomes current before it is reported, because the report sends the current
  // address's id.
  AddressManager::sharedAddressManager().saveCurrentAddressWithModel(address);
  updateLastUsedAddressTime();
  sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification,
                                                std::static_pointer_cast<ui::ViewController>(keep));
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void AddressManagerVC::checkStoreId(const std::shared_ptr<AddressModel>& address) {
  Json params = Json::object();
  // The industry list, the coordinates and address when set, and the coordinate type make up the
  // store query.
  params["openXWIndustryName"] = Json::array({"1", "2", "3", "4", "5", "6"});
  if (address->longitude) params["longitude"] = *address->longitude;
  if (address->latitude) params["latitude"] = *address->latitude;
  if (address->fullAddress) params["address"] = *address->fullAddress;
  params["coordType"] = "2";
  std::weak_ptr<AddressManagerVC> weak = self<AddressManagerVC>();
  AddressManager::sharedAddressManager().getStroreIdInCoordinatorAndType(
      params, nullptr, "POST",
      [weak, address](bool success, const std::string&, const std::optional<Json>& stores) {
        auto screen = weak.lock();
        if (!screen) return;
        // Only a successful reply with stores that StoreManager says serve the address leads to a
        // choice.
        if (success && stores && StoreManager::shareInstance().servesAddressWithStores(*stores)) {
          return screen->chooseAddress(address);
        }
        // Every other outcome, a failed request included, shows the out-of-range message instead
        // of the server's text.
        screen->showFailMessage(kStoreOutOfRangeMessage);
      });
}

void AddressManagerVC::checkFoodArea(const std::shared_ptr<AddressModel>& address) {
  Json params = Json::object();
  // The pin is sent only when it is not empty.
  if (const std::string pin = AccountManager::shareInstance().pin(); !pin.empty())
    params["pin"] = pin;
  if (address->addressId) params["addressId"] = *address->addressId;
  // The restaurant's area goes out as decimal text; the default 0 sends "0".
  params["areaId"] = std::to_string(areaId);
  params["orderType"] = "4";
  if (address->poi) params["address"] = *address->poi;
  std::weak_ptr<AddressManagerVC> weak = self<AddressManagerVC>();
  AddressManager::sharedAddressManager().checkArea(
      params, nullptr, "POST", [weak, address](bool success, const std::string& msg, bool inRange) {
        auto screen = weak.lock();
        if (!screen) return;
        if (!success) return screen->showFailMessage(msg);
        if (inRange) return screen->chooseAddress(address);
        // The address waits in pendingAddress_ until the alert answers through
        // clickedButtonAtIndex.
        screen->pendingAddress_ = address;
        ui::AlertView::make(
            "", "您选择的地址不在该餐厅的配送范围内，点击“确定”回到首页重新选择餐厅",
            std::static_pointer_cast<ui::AlertViewDelegate>(screen), std::string("确定"), {"取消"})
            ->show();
      });
}

void AddressManagerVC::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Only button index 0 proceeds, and only while an address is pending.
  if (buttonIndex != 0 || !pendingAddress_) return;
  const auto keep = self<AddressManagerVC>();
  // The navigation controller is taken before chooseAddress pops this screen, so the pop to the
  // root still has a stack to act on.
  const auto navigation = navigationController();
  chooseAddress(pendingAddress_);
  if (navigation) navigation->popToRootViewControllerAnimated(true);
}

void AddressManagerVC::updateLastUsedAddressTime() {
  // Not awaited: its failure may show after the screen has gone.
  const auto self = this->self<AddressManagerVC>();
  AddressManager::sharedAddressManager().updateLastUsedTimeOfCurrentAddress(
      [self](bool success, const std::string& msg) {
        if (!success) self->showFailMessage(msg);
      });
}

void AddressManagerVC::recordClick(const char* eventId,
                                   const std::optional<std::string>& eventParam,
                                   const std::optional<std::string>& nextPage,
                                   const std::optional<std::string>& nextPageParam) {
  ClickArguments click;
  click.pageParam = kPinLabel;
  click.eventId = eventId;
  // The event function repeats the event id, and both search fields go out as empty text.
  click.eventFunc = eventId;
  click.eventParam = eventParam;
  click.nextPageName = nextPage;
  click.nextPageParam = nextPageParam;
  click.searchScreening = "";
  click.searchResult = "";
  uploadClick(click);
}

void AddressManagerVC::addNewAddress() {
  recordClick("addNewAddress", std::nullopt, "NewAddressVC", "地址类型");
  // Twenty saved rows already block adding; for example, with 20 rows the message shows and no
  // form opens.
  if (rows_.size() >= kMaxAddresses) return showFailMessage(kFullMessage);
  auto form = std::make_shared<NewAddressVC>();
  form->currentType = 0;
  form->setTitle("新建收货地址");
  form->hidesBottomBarWhenPushed = true;
  if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

void AddressManagerVC::clickedEditButton(AddressCell& cell) {
  // A tag outside the current rows, such as one from a cell drawn before a deletion, is ignored.
  if (cell.tag < 0 || static_cast<size_t>(cell.tag) >= rows_.size()) return;
  recordClick("clickedEditButton", std::nullopt, "NewAddressVC", "地址ID");
  auto form = std::make_shared<NewAddressVC>();
  form->currentType = 3;
  // The form gets the row's own model rather than a copy of it.
  form->currentModel = rows_[cell.tag];
  form->setTitle("编辑收货地址");
  form->hidesBottomBarWhenPushed = true;
  if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

void AddressManagerVC::clickedQZAddress() {
  recordClick("clickedQZAddress", std::nullopt, "QZAddressManagerVC", "KorvoPin");
  // Importing is held to the same limit of kMaxAddresses rows as adding.
  if (rows_.size() >= kMaxAddresses) return showFailMessage(kFullMessage);
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<QZAddressManagerVC>(), true);
  }
}

void AddressManagerVC::commitDelete(ui::TableView& table, ui::IndexPath indexPath) {
  if (static_cast<size_t>(indexPath.row) >= rows_.size()) return;
  const auto address = rows_[indexPath.row];
  // The current address cannot be deleted; the message shows and the table leaves editing.
  if (judgeIsEqualAddress(*address)) {
    showFailMessage(kCurrentNotDeletable);
    return table.setEditing(false, true);
  }
  Json params = Json::object();
  // The request carries "id" only when the row has an address id.
  if (address->addressId) params["id"] = *address->addressId;
  std::weak_ptr<AddressManagerVC> weak = self<AddressManagerVC>();
  AddressManager::sharedAddressManager().deleteDeliveryAddressWithAddressModel(
      params, nullptr, "POST", [weak, address](bool success, const std::string& msg) {
        auto screen = weak.lock();
        if (!screen) return;
        if (!success) {
          screen->showFailMessage(msg);
          return screen->table_->setEditing(false, true);
        }
        // The row may have moved meanwhile: it is found by its address.
        const auto at = std::find(screen->rows_.begin(), screen->rows_.end(), address);
        // If the row is gone, for example after a reload replaced the models, nothing is deleted
        // here and the reload below redraws the table.
        if (at != screen->rows_.end()) {
          const int row = static_cast<int>(at - screen->rows_.begin());
          screen->rows_.erase(at);
          screen->table_->deleteRowsAtIndexPaths({{0, row}}, ui::TableViewRowAnimation::Top);
        }
        screen->table_->reloadData();
        screen->emptyTip_->setText(kEmptyTip);
        screen->emptyTip_->setHidden(!screen->rows_.empty());
        SendAddressView::createView()->getAllAddress();
        screen->recordClick("DeleteAddress", "地址ID", std::nullopt, std::nullopt);
      });
}

void AddressManagerVC::importQZSuccesNot(const sys::Notification& notification) {
  // Only a notification whose object holds a std::string is acted on; other objects are ignored.
  const auto* text = std::any_cast<std::string>(&notification.object);
  if (!text) return;
  std::weak_ptr<AddressManagerVC> weak = self<AddressManagerVC>();
  // The message shows kImportMessageDelay (0.6) seconds later, queued with this screen as owner so
  // the destructor can cancel it.
  sys::RunLoop::main().performAfter(this, kImportMessageKey, sys::Seconds(kImportMessageDelay),
                                    [weak, message = *text] {
                                      if (auto screen = weak.lock())
                                        screen->showImportQZAddres(message);
                                    });
}

// The import message is shown the same way as failure messages.
void AddressManagerVC::showImportQZAddres(const std::string& text) { showFailMessage(text); }

}  // namespace mirevo
