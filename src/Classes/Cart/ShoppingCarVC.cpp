/*
 * Builds and drives the cart screen. viewDidLoad lays out the table, the totals bar and the
 * empty-cart views, all hidden until a cart reply decides which show. Each appearance reloads the
 * cart. Every edit (check, quantity, delete) passes beginChange and sendChange to the data
 * manager. Every reply, load or edit, comes back through cartReplied, which drops stale request
 * numbers, clears the busy flag and loading overlay, and on success regroups the lines by vendor
 * and redraws everything through refreshAllView. Table callbacks read popInfoArray_ as sections of
 * vendors and rows of lines, bounds-checking every index.
 */
#include "Classes/Cart/ShoppingCarVC.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Cart/CartRules.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Flower/FlowerSettleViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/UserManager.h"
#include "Classes/Settlement/SettlementViewController.h"
#include "Classes/Store/StoreClick.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {
namespace {

// Posting this name makes the screen leave through hiddenShopCar.
constexpr const char* kDismissNotification = "notificationDismissShopCar";

// Builds a two-button confirmation alert; the tag tells clickedButtonAtIndex which delete the user
// is confirming.
std::shared_ptr<ui::AlertView> confirmation(const std::string& message, int tag,
                                            const std::shared_ptr<ui::AlertViewDelegate>& delegate) {
  auto alert = ui::AlertView::make("", message, delegate, std::string("确定"), {"取消"});
  alert->tag = tag;
  return alert;
}

}  // namespace

// Needs the controller to be owned by a shared_ptr; it is used from viewDidLoad on to register
// targets and delegates.
std::shared_ptr<ShoppingCarVC> ShoppingCarVC::self() {
  return std::static_pointer_cast<ShoppingCarVC>(shared_from_this());
}

void ShoppingCarVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  selectSkuNum = 0;
  setTitle(kTitle);
  const ui::Rect bounds = view()->bounds();
  // The table stops above the totals bar. For a 568-high view it is 516 high, and the bar starts
  // at y 516.
  table_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - kTotalsBarHeight});
  table_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleWidth;
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table_->setBackgroundColor(ui::Color::clearColor());
  // Stays hidden until refreshAllView sees a non-empty cart.
  table_->setHidden(true);
  auto me = self();
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  std::weak_ptr<ShoppingCarVC> weak = me;
  // Swipe-to-delete does not delete at once; commitDelete asks for confirmation first.
  commitEditingStyle = [weak](ui::TableView&, ui::TableViewCellEditingStyle style, ui::IndexPath indexPath) {
    auto screen = weak.lock();
    if (screen && style == ui::TableViewCellEditingStyle::Delete) screen->commitDelete(indexPath);
  };
  view()->addSubview(table_);
  buildTotalsBar();
  buildEmptyCart();
  auto deleteButton = std::make_shared<ui::Button>(ui::Rect{0, 8, 28, 28});
  deleteButton->setBackgroundColor(ui::Color::clearColor());
  deleteButton->setBackgroundImage(ui::Image::named("shop_delete"), ui::kControlStateNormal);
  deleteButton->accessibilityLabel = "shop_delete";
  deleteButton->addTarget(me, &ShoppingCarVC::deleteSelectProduct, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(deleteButton));
  auto& center = sys::NotificationCenter::defaultCenter();
  // Registered once for the screen's life and held by dismissObserver_. The weak capture keeps the
  // observer from holding the screen.
  dismissObserver_ = sys::ScopedObserver(center, center.addObserver(kDismissNotification, [weak](const auto&) {
    if (auto screen = weak.lock()) screen->hiddenShopCar();
  }));
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void ShoppingCarVC::buildTotalsBar() {
  const ui::Rect bounds = view()->bounds();
  clearingView_ = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - kTotalsBarHeight, bounds.width(),
                                                      kTotalsBarHeight});
  clearingView_->autoresizingMask = ui::kFlexibleTopMargin | ui::kFlexibleWidth;
  clearingView_->setBackgroundColor(ui::Color::rgb255(138, 58, 82));
  clearingView_->setHidden(true);
  priceLabel_ = std::make_shared<ui::Label>(ui::Rect{10, 8, 200, 20});
  priceLabel_->setFont(ui::Font::named("Helvetica-Bold", 15));
  priceLabel_->setTextColor(hexColor("#ffffff"));
  priceLabel_->setText("￥0.00");
  countLabel_ = std::make_shared<ui::Label>(ui::Rect{10, 28, 200, 15});
  countLabel_->setFont(ui::Font::named("Helvetica-Bold", 12));
  countLabel_->setTextColor(hexColor("#e3809e"));
  auto clearing = std::make_shared<ui::Button>(ui::Rect{ui::Screen::main().bounds().width() - 90, 10, 80, 30});
  const ui::EdgeInsets caps{6, 6, 6, 6};
  clearing->setBackgroundImage(ui::Image::named("supermarket_button").resizable(caps), ui::kControlStateNormal);
  clearing->setBackgroundImage(ui::Image::named("supermarket_button-press").resizable(caps),
                               ui::kControlStateHighlighted);
  clearing->setTitle(kClearingTitle);
  clearing->addTarget(self(), &ShoppingCarVC::goClearing, ui::kControlEventTouchUpInside);
  clearingView_->addSubview(priceLabel_);
  clearingView_->addSubview(countLabel_);
  clearingView_->addSubview(clearing);
  view()->addSubview(clearingView_);
}

void ShoppingCarVC::buildEmptyCart() {
  const ui::Rect bounds = view()->bounds();
  const double w = widthScale();
  // The empty-cart parts stack around the centered hint. With a 568-high view and scale 1, the
  // hint sits at y 274, the 100-point image at y 164, and the button at y 324.
  noProductHintLabel_ = std::make_shared<ui::Label>(ui::Rect{0, (bounds.height() - 20) / 2, bounds.width(), 20});
  noProductHintLabel_->setFont(ui::Font::systemFont(12));
  noProductHintLabel_->setTextColor(ui::Color::lightGrayColor());
  noProductHintLabel_->setTextAlignment(ui::TextAlignment::Center);
  noProductBgImgView_ = std::make_shared<ui::ImageView>(ui::Image::named("no_product"));
  noProductBgImgView_->setFrame(
      {(bounds.width() - 100 * w) / 2, noProductHintLabel_->top() - 10 - 100 * w, 100 * w, 100 * w});
  noProductBgImgView_->contentMode = ui::ContentMode::ScaleAspectFit;
  goHomePageBtn_ = std::make_shared<ui::Button>(
      ui::Rect{(bounds.width() - 60) / 2, noProductHintLabel_->bottom() + 30, 60, 25});
  goHomePageBtn_->titleLabel()->setFont(ui::Font::systemFont(11));
  goHomePageBtn_->setTitleColor(hexColor("#7f735a"));
  goHomePageBtn_->setBackgroundImage(ui::Image::named("homeNav_reg.png"), ui::kControlStateNormal);
  goHomePageBtn_->setTitle(kGoShoppingTitle);
  goHomePageBtn_->addTarget(self(), &ShoppingCarVC::goHomePage, ui::kControlEventTouchUpInside);
  // All three stay hidden until refreshAllView finds no groups.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{noProductHintLabel_, noProductBgImgView_,
                                                                           goHomePageBtn_}) {
    part->setHidden(true);
    view()->addSubview(part);
  }
}

void ShoppingCarVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The bar is shown first and then hidden again if a login overlay is among the subviews.
  if (auto stack = navigationController()) {
    stack->setNavigationBarHidden(false, false);
    // The login overlay keeps the bar hidden while it shows.
    for (const auto& subview : view()->subviews()) {
      if (std::dynamic_pointer_cast<LoginView>(subview)) stack->setNavigationBarHidden(true, false);
    }
  }
  // The cart is reloaded on every appearance, not only the first.
  receiveShopCarList();
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<ShoppingCarVC> weak = self();
  // Replaced on every appearance and reset in viewDidDisappear.
  netObserver_ = sys::ScopedObserver(center, center.addObserver(kNetStatusChangeNotification, [weak](const auto& n) {
    if (auto screen = weak.lock()) screen->netWorkChange(n);
  }));
}

void ShoppingCarVC::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  netObserver_.reset();
}

void ShoppingCarVC::receiveShopCarList() {
  // Raises the loading overlay and marks it, so that whichever reply is newest takes it down.
  startLoading(std::nullopt);
  loadingShown_ = true;
  // Bumping the number makes any reply still in flight, from a load or an edit, stale. A load
  // started during an edit therefore also ends that edit's busy state when its own reply arrives.
  const uint64_t number = ++requestNumber_;
  const auto& address = AddressManager::sharedAddressManager();
  // The loading reply holds the screen until it arrives.
  auto screen = self();
  ShopCarDataManager::sharedShopCarDataManager().getShopCarListLongitude(
      address.longitude, address.latitude, storeId, true,
      [screen, number](bool success, const std::string& message, const std::optional<ShopCarLines>& lines) {
        // Replies as a load: quantity false, load true.
        screen->cartReplied(number, success, message, lines, false, true);
      });
}

void ShoppingCarVC::cartReplied(uint64_t number, bool success, const std::string& message,
                                const std::optional<ShopCarLines>& lines, bool quantity, bool load) {
  // A newer cart request has gone out: its reply decides what shows, and
  // ends what the earlier ones started.
  if (number != requestNumber_) return;
  // The busy flag is cleared only by the reply that carries the current number.
  changing_ = false;
  if (loadingShown_) {
    loadingShown_ = false;
    stopLoading();
  }
  if (success) {
    // A success without lines shows the empty cart.
    parseToPopInfoWithSkuArray(lines.value_or(ShopCarLines{}));
    return;
  }
  // A failed load redraws the groups already held. An empty message also brings up the
  // out-of-network view.
  if (load) {
    refreshAllView();
    showFailMessage(message);
    if (message.empty()) outNetView_->show();
    return;
  }
  // A failed edit leaves the screen as it was. A quantity change's reason is first reworded by
  // quantityFailureText.
  showFailMessage(quantity ? quantityFailureText(message) : message);
}

void ShoppingCarVC::parseToPopInfoWithSkuArray(const ShopCarLines& lines) {
  // The groups are replaced whole; nothing from the old groups is kept.
  popInfoArray_ = groupShopCarLines(lines);
  refreshAllView();
}

void ShoppingCarVC::refreshAllView() {
  const bool empty = popInfoArray_.empty();
  // Uses an empty pin when no user is known.
  if (empty) noProductHintLabel_->setText(emptyCartText(UserManager::sharedUserManager().getUserPin().value_or("")));
  noProductBgImgView_->setHidden(!empty);
  noProductHintLabel_->setHidden(!empty);
  goHomePageBtn_->setHidden(!empty);
  table_->setHidden(empty);
  clearingView_->setHidden(empty);
  // selectSkuNum is recomputed from the new groups on every redraw. It gates checkout and
  // delete-selected.
  selectSkuNum = selectedQuantity(popInfoArray_);
  // The total is the data manager's text; it is not summed here.
  priceLabel_->setText("￥" + ShopCarDataManager::sharedShopCarDataManager().totalPrice);
  countLabel_->setText("已选" + std::to_string(selectSkuNum) + "件商品");
  table_->reloadData();
}

void ShoppingCarVC::netWorkChange(const sys::Notification& notification) {
  // While offline, the out-of-network view shows only over an empty cart.
  if (isNetworkLost(notification)) {
    isOutNet_ = true;
    if (popInfoArray_.empty()) outNetView_->setHidden(false);
    return;
  }
  outNetView_->setHidden(true);
  // The cart reloads only on a return from a known loss, not on every change notice.
  if (isOutNet_) receiveShopCarList();
  isOutNet_ = false;
}

void ShoppingCarVC::goClearing() {
  // The last known status of the probe host: no probe holds the tap.
  if (outNetView_->canShow()) {
    outNetView_->setHidden(false);
    return;
  }
  // Uses the count from the last redraw, so a stale cart can block or allow this.
  if (selectSkuNum < 1) {
    ui::AlertView::make("", kNothingSelected, {}, std::string("确定"))->show();
    return;
  }
  if (!AccountManager::shareInstance().isLogin) {
    std::weak_ptr<ShoppingCarVC> weak = self();
    auto reload = [weak] {
      if (auto screen = weak.lock()) screen->receiveShopCarList();
    };
    // Every outcome of the login overlay (all three callbacks) reloads the cart.
    LoginView::shareInstance().addSelfToVC(self(), reload, reload, reload);
    return;
  }
  auto stack = navigationController();
  if (!stack) return;
  // A storeType of 6 routes to flower settlement, after the store manager gets the store id (an
  // empty string when none).
  if (storeType == 6) {
    StoreManager::shareInstance().storeId = storeId.value_or("");
    auto flower = std::make_shared<FlowerSettleViewController>();
    flower->hidesBottomBarWhenPushed = true;
    stack->pushViewController(flower, true);
    uploadClick(storeClick("goClearing", "", std::string("FlowerSettleViewController"), std::string("门店ID")));
    return;
  }
  auto settlement = std::make_shared<SettlementViewController>();
  settlement->hidesBottomBarWhenPushed = true;
  stack->pushViewController(settlement, true);
  uploadClick(storeClick("goClearing", "", std::string("SettlementViewController"), std::string()));
}

void ShoppingCarVC::goHomePage() {
  // Pops to the root first, then switches to tab 0 unless it is already selected.
  if (auto stack = navigationController()) stack->popToRootViewControllerAnimated(true);
  const auto app = AppDelegate::shared();
  if (app && app->tabbarController && app->tabbarController->selectedIndex() != 0) {
    app->tabbarController->setSelectedIndex(0);
  }
}

std::shared_ptr<ShopCarSkuModel> ShoppingCarVC::lineOf(ShopCarCell& cell) const {
  const auto at = table_->indexPathForCell(cell);
  // Returns null for a cell the table no longer places, or an index outside the current groups,
  // for example after a reload shrank them.
  if (!at || at->section < 0 || static_cast<size_t>(at->section) >= popInfoArray_.size()) return nullptr;
  const auto& lines = popInfoArray_[static_cast<size_t>(at->section)]->productsArray;
  if (at->row < 0 || static_cast<size_t>(at->row) >= lines.size()) return nullptr;
  return lines[static_cast<size_t>(at->row)];
}

bool ShoppingCarVC::beginChange() {
  // Returns false while a change runs. Callers that checked changing_ beforehand ignore the
  // result.
  if (changing_) return false;
  changing_ = true;
  return true;
}

void ShoppingCarVC::sendChange(CartOperation operation, const CartItems& items, bool quantity) {
  // Edits share the numbering with loads, so only the newest request of either kind is shown.
  const uint64_t number = ++requestNumber_;
  const auto& address = AddressManager::sharedAddressManager();
  std::weak_ptr<ShoppingCarVC> weak = self();
  ShopCarDataManager::sharedShopCarDataManager().send(
      operation, CartPlace{address.longitude, address.latitude, storeId, true}, items,
      [weak, number, quantity](bool success, const std::string& message, const std::optional<ShopCarLines>& lines) {
        // Unlike a load, an edit's reply holds the screen only weakly and is dropped if the screen
        // is gone.
        if (auto screen = weak.lock()) screen->cartReplied(number, success, message, lines, quantity, false);
      });
}

void ShoppingCarVC::selectProductWithCell(ShopCarCell& cell) {
  const auto line = lineOf(cell);
  // The early changing_ check means the beginChange below always succeeds.
  if (!line || changing_) return;
  // A line of an unknown kind is sent as a single product.
  auto items = lineRequestItems(*line, "1");
  if (!items) {
    items = CartItems{};
    items->skus.push_back(SKUModel::make(line->mainSku ? line->mainSku->skuId : Json(), "1"));
  }
  beginChange();
  // A checked line is unchecked and an unchecked one is checked; the "1" goes out either way.
  sendChange(line->isChecked() ? CartOperation::UncheckItem : CartOperation::CheckItem, *items, false);
}

void ShoppingCarVC::addProductWithCell(ShopCarCell& cell) {
  const auto line = lineOf(cell);
  // Taps are ignored while the row's swipe-delete button is showing.
  if (!line || changing_ || cell.showingDeleteConfirmation()) return;
  // Stock is judged by the text the cell's status label shows.
  if (cell.skuView->productStatus->text() == CarSkuView::kOutOfStock) {
    ui::AlertView::make("没货啦", "", {}, std::string("好的"))->show();
    return;
  }
  // The new count is sent as text: a line of 3 sends "4". beginChange runs only after the items
  // are built, so a line that yields none leaves no busy flag behind.
  const auto items = lineRequestItems(*line, std::to_string(line->quantity() + 1));
  if (!items || !beginChange()) return;
  sendChange(CartOperation::ChangeItemNum, *items, true);
}

void ShoppingCarVC::deleteProductWithCell(ShopCarCell& cell) {
  const auto line = lineOf(cell);
  if (!line || changing_ || cell.showingDeleteConfirmation()) return;
  // A line of 1 (or less) asks to delete instead of sending 0. A line of 2 sends "1".
  if (line->quantity() <= 1) {
    askToDelete(*line);
    return;
  }
  const auto items = lineRequestItems(*line, std::to_string(line->quantity() - 1));
  if (!items || !beginChange()) return;
  sendChange(CartOperation::ChangeItemNum, *items, true);
}

void ShoppingCarVC::askToDelete(const ShopCarSkuModel& line) {
  // Copies only the fields the confirmed delete rebuilds its request from. The one model is
  // reused, so each new request to delete overwrites the last.
  currentDeleteModel_->suitType = line.suitType;
  currentDeleteModel_->mainSku = line.mainSku;
  currentDeleteModel_->suitPromotion = line.suitPromotion;
  confirmation(kAskDeleteOne, kDeleteOneAlert, self())->show();
}

void ShoppingCarVC::commitDelete(ui::IndexPath indexPath) {
  // Swipe-delete indexes are checked against the groups, and the swipe is ignored while an edit
  // runs.
  if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= popInfoArray_.size()) return;
  const auto& lines = popInfoArray_[static_cast<size_t>(indexPath.section)]->productsArray;
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= lines.size()) return;
  if (changing_) return;
  askToDelete(*lines[static_cast<size_t>(indexPath.row)]);
  uploadClick(storeClick("deleteSku", ""));
}

void ShoppingCarVC::selectShopAllProduct(int section) {
  if (section < 0 || static_cast<size_t>(section) >= popInfoArray_.size() || changing_) return;
  const auto& group = *popInfoArray_[static_cast<size_t>(section)];
  beginChange();
  // A group whose lines are all checked is unchecked as a whole; otherwise every line in it is
  // checked.
  sendChange(group.allChecked() ? CartOperation::UncheckItem : CartOperation::CheckItem, vendorSelectAllItems(group),
             false);
  uploadClick(storeClick("selectShopAllProduct", ""));
}

void ShoppingCarVC::deleteSelectProduct() {
  if (popInfoArray_.empty() || changing_) return;
  // Nothing is asked when the last redraw counted no selected items.
  if (selectSkuNum < 1) {
    ui::AlertView::make("提示", "请选择您要删除的商品", {}, std::string("确定"))->show();
    return;
  }
  confirmation(kAskDeleteSelected, kDeleteSelectedAlert, self())->show();
}

void ShoppingCarVC::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Only button 0 acts, and only when no edit runs by now.
  if (buttonIndex != 0 || !beginChange()) return;
  if (alert.tag == kDeleteSelectedAlert) {
    // Removing the checked lines sends no item list.
    sendChange(CartOperation::RemoveCheckedItem, {}, false);
    return;
  }
  const auto items = lineRequestItems(*currentDeleteModel_, "1");
  // An unknown tag or a line that yields no items releases the flag beginChange just set;
  // otherwise every later edit would be refused.
  if (alert.tag != kDeleteOneAlert || !items) {
    changing_ = false;
    return;
  }
  sendChange(CartOperation::RemoveItem, *items, false);
  uploadClick(storeClick("deleteSku", ""));
}

int ShoppingCarVC::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(popInfoArray_.size()); }

int ShoppingCarVC::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || static_cast<size_t>(section) >= popInfoArray_.size()) return 0;
  return static_cast<int>(popInfoArray_[static_cast<size_t>(section)]->productsArray.size());
}

std::optional<double> ShoppingCarVC::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  // Rows scale with the screen width: 90 points at scale 1.
  return 90 * widthScale();
}

std::shared_ptr<ui::TableViewCell> ShoppingCarVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<ShopCarCell>(table.dequeueReusableCellWithIdentifier(ShopCarCell::kReuseIdentifier));
  if (!cell) {
    cell = ShopCarCell::make();
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  }
  // The edit delegate is set again on reused cells as well as new ones.
  cell->editDelegate = std::static_pointer_cast<ShopCarCellDelegate>(self());
  if (indexPath.section >= 0 && static_cast<size_t>(indexPath.section) < popInfoArray_.size()) {
    const auto& lines = popInfoArray_[static_cast<size_t>(indexPath.section)]->productsArray;
    if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < lines.size()) {
      cell->shopCarWithSkuModel(*lines[static_cast<size_t>(indexPath.row)], false, false);
    }
  }
  return cell;
}

std::shared_ptr<ui::View> ShoppingCarVC::viewForHeaderInSection(ui::TableView&, int section) {
  const double s = 25 * widthScale();
  // Headers are built anew for each request, so their marks always show the current groups.
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 40});
  header->setBackgroundColor(ui::Color::whiteColor());
  const bool all = section >= 0 && static_cast<size_t>(section) < popInfoArray_.size() &&
                   popInfoArray_[static_cast<size_t>(section)]->allChecked();
  auto mark = std::make_shared<ui::ImageView>(ui::Image::named(all ? "choose.png" : "unchoose.png"));
  // The mark is centered in the 40-point header: at scale 1 it is 25 points at y 7.5.
  mark->setFrame({10, (40 - s) / 2, s, s});
  auto label = std::make_shared<ui::Label>(ui::Rect{mark->right() + 5, 0, 200, 40});
  label->setText("全选");
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(hexColor("#5a5a5a"));
  std::weak_ptr<ShoppingCarVC> weak = self();
  for (const auto& target : std::initializer_list<std::shared_ptr<ui::View>>{mark, label}) {
    target->tag = section;
    target->userInteractionEnabled = true;
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Mark and label both carry the section and call selectShopAllProduct with it.
    tap->addAction([weak, section](ui::GestureRecognizer&) {
      if (auto screen = weak.lock()) screen->selectShopAllProduct(section);
    });
    target->addGestureRecognizer(tap);
    header->addSubview(target);
  }
  // A half-point line along the bottom of the 40-point header.
  auto separator = std::make_shared<ui::View>(ui::Rect{10, 39.5, view()->width() - 20, 0.5});
  separator->setBackgroundColor(hexColor("#efefef"));
  header->addSubview(separator);
  return header;
}

std::shared_ptr<ui::View> ShoppingCarVC::viewForFooterInSection(ui::TableView&, int) {
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, view()->width(), 10});
  footer->setBackgroundColor(ui::Color::clearColor());
  return footer;
}

void ShoppingCarVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Deselection happens before the bounds checks, so the highlight clears even for an out-of-range
  // index.
  table.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= popInfoArray_.size()) return;
  const auto& lines = popInfoArray_[static_cast<size_t>(indexPath.section)]->productsArray;
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= lines.size()) return;
  const auto& line = *lines[static_cast<size_t>(indexPath.row)];
  auto page = std::make_shared<WareInfoBVC>();
  // The detail page gets the vendor id, the product id text, the line's current quantity, and the
  // store id when the product has a vendor record.
  page->venderId = line.venderId();
  if (line.mainSku) page->wareId = line.mainSku->skuIdText();
  page->skuIdCount = line.quantity();
  const auto& pop = line.mainSku ? line.mainSku->popInfo : nullptr;
  if (pop) page->storeId = pop->storeId;
  if (auto stack = navigationController()) stack->pushViewController(page, true);
  uploadClick(storeClick("ClickWareDetail", "", std::string("WareInfoBVC"), std::string("商品ID")));
}

}  // namespace mirevo
