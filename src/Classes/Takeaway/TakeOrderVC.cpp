/*
 * Runs the takeaway menu screen: a 100-wide category table on the left, a dish table on the right
 * with one section per category, and the checkout bar below. The controller is the data source and
 * delegate of both tables and tells them apart by identity. getFoodList clears the selection and
 * asks TakeOrderDataManage for the menu; showMenu turns the reply into foodCatagoryArray, from
 * which every count, badge and bar text is recomputed. Tapping a category scrolls the dishes,
 * while dragging the dishes moves the category selection. Checkout needs a login, commits the
 * selection and pushes ChooseEatTimeViewController with the priced order.
 */
#include "Classes/Takeaway/TakeOrderVC.h"

#include <algorithm>

#include "Classes/App/AppDelegate.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Takeaway/ChooseEatTimeViewController.h"
#include "Classes/Takeaway/FoodTableViewCell.h"
#include "Classes/Takeaway/MenuTableViewCell.h"
#include "Classes/Takeaway/TakeOrderDataManage.h"
#include "Classes/Takeaway/TakeOrderRules.h"
#include "Classes/Takeaway/TakeawayClicks.h"
#include "Classes/Takeaway/TakeawayLooks.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

namespace {

// Width of the category table; the dish table fills the rest of the screen.
constexpr double kMenuWidth = 100;
constexpr double kBarHeight = 50;
// Height taken above the tables. With the 50-high bar, a 667-high screen leaves 553 for the tables
// and puts the bar at y 553.
constexpr double kBarsHeight = 64;
// Posted after a login that a dish change asked for.
constexpr const char* kLoginGoneNotification = "noneLogin";

std::shared_ptr<ui::View> clearFooter() {
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, 0, 0});
  footer->setBackgroundColor(ui::Color::clearColor());
  return footer;
}

std::shared_ptr<ui::TableView> menuTable(const ui::Rect& frame, double rowHeight) {
  auto table = std::make_shared<ui::TableView>(frame);
  table->setBackgroundColor(ui::Color::clearColor());
  table->rowHeight = rowHeight;
  table->setTableFooterView(clearFooter());
  return table;
}

}  // namespace

void TakeOrderVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Cleared here so the first viewWillAppear starts the loading state once.
  hasLoad_ = false;
  edgesForExtendedLayout = ui::kRectEdgeNone;
  if (takewayModel) setTitle(takewayModel->nameText());
  buildViews();
  nCount = 0;
  selectIndex = 0;
  foodCatagoryArray.clear();
  view()->setBackgroundColor(takeaway_looks::pageColor());
  // The tables stay hidden until a reply reaches showMenu.
  bgView_->setHidden(true);
  getFoodList();
  // The offline view starts hidden, offset 64 from the top.
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 0, kBarsHeight);
}

void TakeOrderVC::buildViews() {
  const auto screen = ui::Screen::main().bounds();
  const double tableHeight = screen.height() - kBarsHeight - kBarHeight;
  bgView_ = std::make_shared<ui::View>(view()->bounds());
  view()->addSubview(bgView_);
  menuTableView = menuTable({0, 0, kMenuWidth, tableHeight}, 42);
  foodTableView = menuTable({kMenuWidth, 0, screen.width() - kMenuWidth, tableHeight}, 60);
  // Both tables share this controller as data source and delegate; each callback checks which
  // table asked.
  for (const auto& table : {menuTableView, foodTableView}) {
    table->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<TakeOrderVC>());
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<TakeOrderVC>()));
    bgView_->addSubview(table);
  }
  buttomView = TakeButtomView::initWithFrame({0, tableHeight, screen.width(), kBarHeight});
  // The bar holds the controller weakly, so a tap does nothing once the screen is gone.
  buttomView->finishBlock = [weak = weakSelf<TakeOrderVC>()] {
    if (auto menu = weak.lock()) menu->checkout();
  };
  bgView_->addSubview(buttomView);
}

void TakeOrderVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) {
    // The navigation bar hides while the shared login overlay sits on this view.
    const bool overlayUp = LoginView::shareInstance().superview() == view();
    stack->setNavigationBarHidden(overlayUp, false);
  }
  observeNetwork();
  // Loading starts only on the first appearance; later returns leave the menu as it is.
  if (!hasLoad_) {
    hasLoad_ = true;
    startLoading(std::nullopt);
  }
}

void TakeOrderVC::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  observeNetwork();
}

void TakeOrderVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Dropping the observer stops network changes from reaching a screen that is not showing.
  netObserver_.reset();
}

void TakeOrderVC::observeNetwork() {
  // Assigning replaces the stored observer, so the calls from both viewWillAppear and
  // viewDidAppear leave one held. It is tied to a weak reference to the controller.
  netObserver_ = sys::observeWhileAlive(weakSelf<TakeOrderVC>(), kNetStatusChangeNotification,
                                        [](TakeOrderVC& menu, const auto& n) { menu.netWorkChange(n); });
}

void TakeOrderVC::netWorkChange(const sys::Notification& notification) {
  // A loss only marks the state, and shows the offline view only when no menu is loaded; a menu
  // already on screen stays usable.
  if (isNetworkLost(notification)) {
    isOutNet_ = true;
    if (foodCatagoryArray.empty()) outNetView_->show();
    return;
  }
  outNetView_->setHidden(true);
  // The menu is reloaded only when a loss was seen before, so a repeated online notice does not
  // fetch again.
  if (isOutNet_) getFoodList();
  isOutNet_ = false;
}

void TakeOrderVC::getFoodList() {
  foodCatagoryArray.clear();
  resetSelection();
  // The tables show the emptied menu at once: until the new one arrives,
  // a scroll must find no row of the old one.
  reloadTables();
  // Opened without a restaurant (the early first screen's shop row), the
  // menu is asked as for a record that holds nothing, so its loading ends.
  static const TakewayModel kNoRestaurant;
  // Each request bumps menuGeneration_, and a reply whose generation is no longer current is
  // dropped. After two quick reloads, only the second one's reply fills the menu.
  const unsigned long long generation = ++menuGeneration_;
  TakeOrderDataManage::sharedTakeOrderDataManage().getFoodList(
      takewayModel ? *takewayModel : kNoRestaurant, [weak = weakSelf<TakeOrderVC>(), generation](const auto& error, const auto& message,
                                                                  const auto& payload) {
        auto menu = weak.lock();
        if (!menu || generation != menu->menuGeneration_) return;
        menu->showMenu(error, message, payload);
      });
}

// A new menu starts a new selection: counts, bar texts, badges and the
// chosen category all go back to their first state.
void TakeOrderVC::resetSelection() {
  nCount = 0;
  nCountPrice = 0;
  selectIndex = 0;
  // The labels are cleared only when the bar exists.
  if (buttomView) {
    buttomView->countLabel->setText("");
    buttomView->priceLabel->setText("");
  }
}

void TakeOrderVC::showMenu(const std::optional<sys::Error>& error, const std::optional<std::string>& message,
                           const std::optional<Json>& payload) {
  // An error, or a payload that is missing, not an array or empty, all count as failure.
  if (error || !payload || !payload->is_array() || payload->empty()) {
    // With no server message the offline view shows.
    if (!message) {
      outNetView_->show();
      // A screen opened while offline never hears the loss itself: its
      // failed load stands for it, so the next return loads the menu.
      isOutNet_ = true;
    }
    // showFailMessage gets the server's message, or nothing when there was none.
    showFailMessage(message);
  } else {
    outNetView_->setHidden(true);
    for (const Json& entry : *payload) foodCatagoryArray.push_back(FoodCatagoryModel::initWithJsonDictionary(entry));
  }
  stopLoading();
  bgView_->setHidden(false);
  reloadTables();
  // The current category row is highlighted once there is a menu.
  if (!foodCatagoryArray.empty()) selectCurrentCategory(false, ui::TableViewScrollPosition::None);
}

void TakeOrderVC::reloadTables() {
  if (menuTableView) menuTableView->reloadData();
  if (foodTableView) foodTableView->reloadData();
}

// Out-of-range indexes give null, so table callbacks never index past the menu.
std::shared_ptr<FoodCatagoryModel> TakeOrderVC::categoryAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= foodCatagoryArray.size()) return nullptr;
  return foodCatagoryArray[static_cast<size_t>(index)];
}

std::shared_ptr<FoodItemModel> TakeOrderVC::dishAt(ui::IndexPath path) const {
  const auto category = categoryAt(path.section);
  if (!category || path.row < 0 || static_cast<size_t>(path.row) >= category->foodItems.size()) return nullptr;
  return category->foodItems[static_cast<size_t>(path.row)];
}

void TakeOrderVC::selectCurrentCategory(bool animated, ui::TableViewScrollPosition position) {
  // An empty menu or an index past its end leaves nothing to select.
  if (selectIndex >= foodCatagoryArray.size()) return;
  menuTableView->selectRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(selectIndex), 0), animated, position);
}

void TakeOrderVC::reloadCountPrice() {
  // Totals are recomputed from every dish each time rather than adjusted step by step.
  const auto selection = take_order::countSelection(foodCatagoryArray);
  nCount = selection.count;
  nCountPrice = selection.price;
  buttomView->countLabel->setText(take_order::countText(nCount));
  buttomView->priceLabel->setText(take_order::priceText(nCountPrice));
  // Reloading the category table refreshes the badges, and the current category is then selected
  // again.
  menuTableView->reloadData();
  selectCurrentCategory(false, ui::TableViewScrollPosition::None);
}

void TakeOrderVC::askForLogin(std::function<void()> afterLogin) {
  // The same closure is passed in both of the first two callback slots.
  LoginView::shareInstance().addSelfToVC(self(), afterLogin, afterLogin, [] {});
}

void TakeOrderVC::dishChanged(const std::shared_ptr<FoodItemModel>& dish) {
  if (!AccountManager::shareInstance().isLogin) {
    // Without a login, the change is undone on the dish before the login overlay appears.
    dish->setCheckNum(0);
    askForLogin([weak = weakSelf<TakeOrderVC>()] {
      // After that login the screen pops to the navigation root and "noneLogin" is posted.
      if (auto menu = weak.lock(); menu && menu->navigationController()) {
        menu->navigationController()->popToRootViewControllerAnimated(true);
      }
      sys::NotificationCenter::defaultCenter().post(kLoginGoneNotification);
    });
    return;
  }
  // With a login, the bar, badges and totals follow the new count.
  reloadCountPrice();
}

void TakeOrderVC::checkout() {
  // An empty selection only shows kNothingChosen.
  if (nCount == 0) {
    ui::AlertView::make("", kNothingChosen, {}, "确认")->show();
    return;
  }
  if (!AccountManager::shareInstance().isLogin) {
    // Without a login, the order is committed after the login, if the screen still exists.
    askForLogin([weak = weakSelf<TakeOrderVC>()] {
      if (auto menu = weak.lock()) menu->commitOrder();
    });
    return;
  }
  commitOrder();
}

void TakeOrderVC::commitOrder() {
  // Without a restaurant record nothing is sent.
  if (!takewayModel) return;
  startLoading(std::nullopt);
  TakeOrderDataManage::sharedTakeOrderDataManage().takeOrderCommit(
      TakeOrderDataManage::foodItemList(foodCatagoryArray), *takewayModel,
      [weak = weakSelf<TakeOrderVC>()](const auto& error, const auto& message, const auto& payload) {
        auto menu = weak.lock();
        if (!menu) return;
        // A transport error shows the generic failure. An object payload opens the eat-time step
        // with the priced order and this restaurant. Anything else shows the server's message.
        if (error) {
          menu->showFailMessage(std::nullopt);
        } else if (payload && payload->is_object()) {
          auto checkout = std::make_shared<ChooseEatTimeViewController>();
          checkout->orderDic = *payload;
          checkout->model = menu->takewayModel;
          if (auto stack = menu->navigationController()) stack->pushViewController(checkout, true);
          menu->uploadClick(takeawayClick("goClearing", "ChooseEatTimeViewController", "订单ID"));
        } else {
          menu->showFailMessage(message);
        }
        // Loading stops on every path that reaches a live controller.
        menu->stopLoading();
      });
}

void TakeOrderVC::backButtonTouchEvents() {
  // The count is recomputed from the dishes before deciding, so it matches the models.
  nCount = take_order::countSelection(foodCatagoryArray).count;
  // Leaving would lose the selection, so the user confirms first; the alert's answer comes to
  // clickedButtonAtIndex.
  if (nCount != 0) {
    ui::AlertView::make("", kLeaveWarning, std::static_pointer_cast<ui::AlertViewDelegate>(self<TakeOrderVC>()),
                        "确认", {"取消"})
        ->show();
    return;
  }
  if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
}

void TakeOrderVC::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Only button 0 leaves; any other index keeps the screen and its selection.
  if (buttonIndex != 0) return;
  if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
}

int TakeOrderVC::numberOfSectionsInTableView(ui::TableView& table) {
  // The category table has one section; the dish table has one per category.
  return &table == menuTableView.get() ? 1 : static_cast<int>(foodCatagoryArray.size());
}

int TakeOrderVC::numberOfRowsInSection(ui::TableView& table, int section) {
  if (&table == menuTableView.get()) return static_cast<int>(foodCatagoryArray.size());
  const auto category = categoryAt(section);
  return category ? static_cast<int>(category->foodItems.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> TakeOrderVC::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (&table == menuTableView.get()) {
    auto cell = std::dynamic_pointer_cast<MenuTableViewCell>(
        table.dequeueReusableCellWithIdentifier(MenuTableViewCell::kReuseIdentifier));
    if (!cell) cell = MenuTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, MenuTableViewCell::kReuseIdentifier);
    if (const auto category = categoryAt(path.row)) {
      cell->nameLabel->setText(textOfValue(category->name));
      cell->setBadgeCount(take_order::categoryCount(*category));
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<FoodTableViewCell>(
      table.dequeueReusableCellWithIdentifier(FoodTableViewCell::kReuseIdentifier));
  // The change closure is attached only when a cell is created. It gets the dish as its argument
  // and reaches the cell through a weak reference, so a reused cell keeps working for whichever
  // dish it shows.
  if (!cell) {
    cell = FoodTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, FoodTableViewCell::kReuseIdentifier);
    std::weak_ptr<FoodTableViewCell> row = cell;
    auto changed = [weak = weakSelf<TakeOrderVC>(), row](const std::shared_ptr<FoodItemModel>& dish) {
      auto menu = weak.lock();
      if (!menu || !dish) return;
      if (auto shown = row.lock(); shown && AccountManager::shareInstance().isLogin) {
        // The name is fitted to the new count only with a login, since without one dishChanged
        // resets the count to 0.
        shown->fitNameToCount(dish->checkNum());
      }
      menu->dishChanged(dish);
    };
    cell->editNumberView->addBlock = changed;
    cell->editNumberView->deleteBlock = changed;
  }
  // An index path outside the menu leaves the cell as it was last shown.
  if (const auto dish = dishAt(path)) cell->showDish(dish);
  return cell;
}

std::optional<double> TakeOrderVC::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
  // These heights match the rowHeight each table was built with.
  return &table == menuTableView.get() ? 42 : 60;
}

std::optional<double> TakeOrderVC::heightForHeaderInSection(ui::TableView& table, int) {
  // Only dish sections have a header, 22 high.
  return &table == menuTableView.get() ? 0 : 22;
}

std::shared_ptr<ui::View> TakeOrderVC::viewForHeaderInSection(ui::TableView& table, int section) {
  if (&table == menuTableView.get()) return nullptr;
  // The header spans the dish table's width: the screen width less the category table's 100.
  const double width = ui::Screen::main().bounds().width() - kMenuWidth;
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, 22});
  header->setBackgroundColor(takeaway_looks::pageColor());
  auto title = takeaway_looks::label({0, 0, width, 22}, 12, "#7f735a", ui::TextAlignment::Center);
  if (const auto category = categoryAt(section)) title->setText(take_order::sectionTitle(*category));
  header->addSubview(title);
  return header;
}

void TakeOrderVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (&table != menuTableView.get()) return;
  // Only a tap on the category table sets the selection; taps on dishes do nothing here.
  selectIndex = static_cast<size_t>(path.row);
  reloadFoodListByCatagoryID();
  uploadClick(takeawayClick("ClickFoodMenu"));
}

void TakeOrderVC::reloadFoodListByCatagoryID() {
  if (selectIndex >= foodCatagoryArray.size()) return;
  // Cleared so the programmatic scroll that follows does not feed back into the category selection
  // through scrollViewDidScroll.
  IsDragging = false;
  const int section = static_cast<int>(selectIndex);
  if (foodCatagoryArray[selectIndex]->foodItems.empty()) {
    // No row to scroll to: bring the empty category's header up, as far as
    // the dishes go; past their end the list would show blank space.
    const double headerTop = foodTableView->rectForSection(section).origin.y;
    // Example: a header at y 900 with a maximum offset of 700 scrolls to 700.
    foodTableView->setContentOffset({0, std::min(headerTop, foodTableView->maximumContentOffset().y)}, true);
    return;
  }
  // A non-empty category scrolls so that its first dish sits at the top.
  foodTableView->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section), ui::TableViewScrollPosition::Top, true);
}

// Only a user's drag turns on category following.
void TakeOrderVC::scrollViewWillBeginDragging(ui::ScrollView&) { IsDragging = true; }

void TakeOrderVC::scrollViewDidScroll(ui::ScrollView& scroll) {
  if (&scroll != foodTableView.get() || !IsDragging) return;
  const auto visible = foodTableView->indexPathsForVisibleRows();
  if (visible.empty()) return;
  // The section of the first visible row becomes the current category.
  const auto section = static_cast<size_t>(visible.front().section);
  if (section == selectIndex) return;
  selectIndex = section;
  // Selecting at the Bottom position keeps the newly chosen category row in view as it changes.
  selectCurrentCategory(true, ui::TableViewScrollPosition::Bottom);
}

}  // namespace mirevo
