/*
 * Runs the import list: each appearance starts an address load for the account's pin, and the
 * reply fills rows_, reloads the table and shows the empty tip when no rows came back. The row
 * height, the cell and the tap all read rows_ by index and check the bounds first. A tap on a
 * served address opens the map picker in import mode, sharing the row's model object with it.
 */
#include "Classes/Address/QZAddressManagerVC.h"

#include "Classes/Address/AddressLooks.h"
#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressMapVC.h"
#include "Classes/Address/QZAddressCell.h"
#include "Classes/Login/AccountManager.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

// The table starts 64 points down and its height is the view's height minus this.
constexpr double kTableTop = 64;

}  // namespace

void QZAddressManagerVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Insets are not adjusted automatically because the table is placed by hand at kTableTop.
  automaticallyAdjustsScrollViewInsets = false;
  const ui::Rect bounds = view()->bounds();
  emptyTip_ = AddressLooks::label({0, bounds.height() / 2, bounds.width(), 30}, 17,
                                  ui::Color::blackColor(), ui::TextAlignment::Center);
  // Hidden until a load returns no rows.
  emptyTip_->setHidden(true);
  rows_.clear();
  setTitle("Korvo收货地址");
  table_ = AddressLooks::listTable({0, kTableTop, bounds.width(), bounds.height() - kTableTop});
  // The table holds this screen as both its data source and its delegate.
  table_->dataSource =
      std::static_pointer_cast<ui::TableViewDataSource>(self<QZAddressManagerVC>());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<QZAddressManagerVC>()));
  view()->addSubview(table_);
  view()->addSubview(emptyTip_);
}

void QZAddressManagerVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  receiveAddressList();
}

void QZAddressManagerVC::receiveAddressList() {
  // Each call takes a new number. With two appearances the loads get 1 and 2, and if reply 1
  // arrives last it sees 2 and is dropped, so only the latest load fills the list.
  const uint64_t generation = ++loadGeneration_;
  Json params = Json::object();
  params["pin"] = AccountManager::shareInstance().qzPin();
  // A weak reference, so a pending request does not keep a closed screen alive; if the screen is
  // gone the reply is ignored.
  std::weak_ptr<QZAddressManagerVC> weak = self<QZAddressManagerVC>();
  AddressManager::sharedAddressManager().getQZAddressModelByPin(
      params, nullptr, "POST",
      [weak, generation](bool success, const std::string& msg,
                         const std::optional<AddressManager::AddressList>& list) {
        auto screen = weak.lock();
        if (!screen || generation != screen->loadGeneration_) return;
        // On failure the previous rows and table stay as they were and only the message is shown.
        if (!success) return screen->showFailMessage(msg);
        // A missing list becomes an empty one.
        screen->rows_ = list.value_or(AddressManager::AddressList());
        screen->table_->reloadData();
        screen->emptyTip_->setText(kEmptyTip);
        // The tip shows exactly when no rows came back.
        screen->emptyTip_->setHidden(!screen->rows_.empty());
      });
}

std::optional<double> QZAddressManagerVC::heightForRowAtIndexPath(ui::TableView&,
                                                                  ui::IndexPath indexPath) {
  // Out-of-range rows get nullopt, leaving their height to the table.
  if (static_cast<size_t>(indexPath.row) >= rows_.size()) return std::nullopt;
  return QZAddressCell::getAddressCellHeightWithAddress(*rows_[indexPath.row]);
}

std::shared_ptr<ui::TableViewCell> QZAddressManagerVC::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QZAddressCell>(
      table.dequeueReusableCellWithIdentifier(QZAddressCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<QZAddressCell>();
  cell->tag = indexPath.row;
  if (static_cast<size_t>(indexPath.row) < rows_.size())
    cell->setAddressWithModel(*rows_[indexPath.row]);
  return cell;
}

void QZAddressManagerVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  if (static_cast<size_t>(indexPath.row) >= rows_.size()) return;
  // Only an open value of 0 is refused; every other value goes on to the map picker.
  if (rows_[indexPath.row]->open == 0) return showFailMessage(kNotServed);
  clickedListMapButtonWithIndex(indexPath.row);
}

void QZAddressManagerVC::clickedListMapButtonWithIndex(long row) {
  // The method is public, so the row is checked again here.
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const auto& address = rows_[row];
  // The shared model itself is changed: a missing cityName, or the text "null", becomes empty
  // text, and since the picker gets the same object, the change stays in rows_ as well.
  if (!address->cityName || *address->cityName == "null") address->cityName = "";
  auto picker = std::make_shared<AddressMapVC>();
  picker->mapType = AddressMapVC::kImport;
  picker->currentModel = address;
  picker->curAddressStr = address->fullAddress;
  picker->hidesBottomBarWhenPushed = true;
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
  // The click is recorded even when there is no navigation controller and nothing was pushed.
  ClickArguments click;
  click.pageParam = "KorvoPin";
  click.eventId = "clickedListMapButtonWithIndex";
  click.eventFunc = "clickedListMapButtonWithIndex";
  click.nextPageName = "AddressMapVC";
  click.nextPageParam = "地址";
  click.searchScreening = "";
  click.searchResult = "";
  uploadClick(click);
}

}  // namespace mirevo
