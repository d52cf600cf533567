/*
 * Drives the home tab screen. It builds a navigation bar, two grouped tables that share one data
 * source and delegate, an offline view and a back-to-top button, then asks FirstStartApp for the
 * start-up location decision. When a delivery location is chosen, four home requests fill member
 * arrays that `mainSections` joins into `dataArr`; otherwise one default request fills
 * `defaultArr` for the second table, and `contentOf` picks which array a table reads. Login,
 * address, logout and network notifications re-run the decision or the load. Scrolling drives
 * pull-to-refresh, which restarts `initData`, and goods paging through `pager`. Every reply
 * callback holds the screen weakly and does nothing once it is gone.
 */
#include "Classes/Home/HomePageViewController.h"

#include <any>

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressModel.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/NewAddressVC.h"
#include "Classes/Address/SendAddressView.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/App/TabRoot.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerListViewController.h"
#include "Classes/Home/FirstStartApp.h"
#include "Classes/Home/HomeManager.h"
#include "Classes/Home/HomeRowLooks.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"
#include "Classes/Takeaway/TakeOrderVC.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "Classes/Takeaway/TakewayModel.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

using home_rows::valueText;

// Reuse identifiers for the row kinds. The default table's first-kind cells use `kNonGps` instead
// of `kMainFirst`, so each table dequeues them under a different identifier.
constexpr const char* kMainFirst = "mainFirst";
constexpr const char* kMainSecond = "mainSecond";
constexpr const char* kMainThird = "mainThird";
constexpr const char* kMainFourth = "mainFourth";
constexpr const char* kNonGps = "nonGps";
// The key under which the delayed `initData` of a pull-to-refresh is registered with the main run
// loop; the destructor cancels every perform that has this screen as its target.
constexpr const char* kInitDataKey = "initData";
// In `dataArr`, section 3 holds the goods: an array of rows, each row an array of goods tiles.
// Paging appends rows to it, and the list-end check reads the last section.
constexpr int kGoodsSection = 3;

ui::Color pageTint() { return ui::Color::rgb255(249, 247, 241); }
ui::Color outNetTint() { return ui::Color::rgb255(210, 201, 182); }

// Copies the elements of a JSON array. Null, an object or any other non-array gives an empty
// vector, so a cell is handed no entries rather than a value it cannot read.
std::vector<Json> entriesOf(const Json& list) {
  std::vector<Json> entries;
  if (list.is_array()) entries.assign(list.begin(), list.end());
  return entries;
}

// Returns a reference, so the missing-reply case needs the function-local static null value; with
// a reply it returns what `valueForKey` gives for "result".
const Json& resultOf(const std::optional<Json>& reply) {
  static const Json kNone;
  return reply ? valueForKey(*reply, "result") : kNone;
}

// Falls back to a new cell with the same identifier when the table has none to reuse or the
// dequeued cell is of another type.
template <class Cell>
std::shared_ptr<Cell> reusableCell(ui::TableView& tableView, const char* identifier) {
  if (auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier)))
    return cell;
  return std::make_shared<Cell>(identifier);
}

}  // namespace

// `mainArr` holds the three fixed entries of section 1. Both `mainSections` and `defaultSections`
// receive it, so section 1 looks the same with or without a chosen location.
HomePageViewController::HomePageViewController() {
  setUpTabRoot(*this, kTitle, "tabbar_index.png", "tabbar_index_selected.png");
  widthScale = home_rows::floatWidthScale();
  mainArr = Json::array({Json{{"name", "超市Ovra"}, {"pic", "supermarket.png"}, {"num", "26"}},
                         Json{{"name", "外卖Ovra"}, {"pic", "cate.png"}, {"num", "892"}},
                         Json{{"name", "鲜花Ovra"}, {"pic", "FreshFlowers.png"}, {"num", "43"}}});
}

// Cancels the pending delayed `initData`, if any, so it cannot run on a destroyed screen.
HomePageViewController::~HomePageViewController() { sys::RunLoop::main().cancelPerforms(this); }

std::weak_ptr<HomePageViewController> HomePageViewController::weakHome() {
  return self<HomePageViewController>();
}

// `makeUI` must run before `initData`, because `answerLocation` and the reply callbacks use `nav`,
// the tables, `outNetView` and `pullDownView` without null checks.
void HomePageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::whiteColor());
  makeUI();
  initData();
  observeNotifications();
}

// The appearance handlers stand in for the base class's: leaving the home
// neither stops the loading dialog nor records a page view.
void HomePageViewController::viewWillAppear(bool animated) {
  showing_ = true;
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, animated);
}

void HomePageViewController::viewWillDisappear(bool animated) {
  showing_ = false;
  // After the home has been left once, `netWorkChange` reacts to the network, and the chooser is
  // told this is not the first appearance.
  isFirstAppear = false;
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, animated);
}

// Each handler holds the screen weakly and is dropped once the screen is gone. Both login
// notifications reopen the address chooser, and both address notifications make the sent address
// current.
void HomePageViewController::observeNotifications() {
  auto& center = sys::NotificationCenter::defaultCenter();
  const auto weak = weakHome();
  // Captures `center` and `weak` by reference, which is sound only because `on` is called within
  // this function.
  const auto on = [&](const char* name, std::function<void(HomePageViewController&, const sys::Notification&)> handle) {
    observers_.emplace_back(center, center.addObserver(name, [weak, handle](const sys::Notification& n) {
                              if (auto home = weak.lock()) handle(*home, n);
                            }));
  };
  on(kLoginSuccessNotification, [](auto& home, const auto&) { home.otherPageLogin(); });
  on("noneLogin", [](auto& home, const auto&) { home.otherPageLogin(); });
  on(kUpdateAddressNotification, [](auto& home, const auto&) { home.addressReloading(); });
  on("exitAccount", [](auto& home, const auto&) { home.exitNotify(); });
  on(kHomePageNewAddressNotification, [](auto& home, const auto& n) { home.loadNewAddress(n); });
  on(kAddAddressSuccessNotification, [](auto& home, const auto& n) { home.loadNewAddress(n); });
  on(kNetStatusChangeNotification, [](auto& home, const auto& n) { home.netWorkChange(n); });
}

// ---------------------------------------------------------------- building

void HomePageViewController::makeUI() {
  const auto screen = ui::Screen::main().bounds();
  const double W = screen.width();
  const double H = screen.height();
  const double s = widthScale;
  const auto bounds = view()->bounds();
  const auto weak = weakHome();
  // Wraps a member function as a button action that holds the screen weakly, so the navigation bar
  // does not own its screen.
  const auto action = [weak](void (HomePageViewController::*method)()) {
    return [weak, method] {
      if (auto home = weak.lock()) ((*home).*method)();
    };
  };
  nav = std::make_shared<Nav>(ui::Rect{0, 0, bounds.width(), 64 * s}, action(&HomePageViewController::regBtnDown),
                              action(&HomePageViewController::setNewAddressDown),
                              action(&HomePageViewController::changeAddressDown));
  view()->addSubview(nav);
  nav->refreshUI();

  // Leaves 64 points for the bar on top and 49 for the tab bar below; on a 667-point-tall view
  // each table is 554 points tall.
  const ui::Rect tableFrame{0, 64, bounds.width(), bounds.height() - 64 - 49};
  // Both tables get the same frame, data source and delegate; `contentOf` tells them apart by
  // identity, and only one is visible at a time.
  for (auto* slot : {&table, &defaultTable}) {
    auto list = std::make_shared<ui::TableView>(tableFrame, ui::TableViewStyle::Grouped);
    list->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    list->setBackgroundColor(ui::Color::clearColor());
    list->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<HomePageViewController>());
    list->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<HomePageViewController>()));
    view()->addSubview(list);
    *slot = list;
  }
  // The main table starts visible; `loadData` swaps the two by whether a location is chosen.
  defaultTable->setHidden(true);
  makeRefreshView();

  // The offline view covers the same area as the tables and stays hidden until the decision or the
  // network reports a failure.
  outNetView = std::make_shared<ui::View>(ui::Rect{0, 64, W, H - 64 - 49});
  outNetView->setBackgroundColor(pageTint());
  outNetView->setHidden(true);
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{(W - 116 * s) / 2, 40 * s, 116 * s, 146 * s});
  picture->setImage(ui::Image::named("outOfNet.png"));
  outNetView->addSubview(picture);
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 230 * s, W, 30});
  label->setText(kOutNetText);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(outNetTint());
  outNetView->addSubview(label);
  auto refresh = std::make_shared<ui::Button>(ui::Rect{(W - 150 * s) / 2, 290 * s, 150 * s, 30 * s});
  refresh->setTitle(std::string(kRefreshTitle));
  refresh->setTitleColor(ui::Color::whiteColor());
  refresh->setBackgroundColor(outNetTint());
  refresh->addTarget(self<HomePageViewController>(), &HomePageViewController::netRefreshDown,
                     ui::kControlEventTouchUpInside);
  outNetView->addSubview(refresh);
  view()->addSubview(outNetView);

  // Sits 13 points in from the right edge, just above the 49-point tab bar, and appears only once
  // the main table scrolls past `kBackTopOffset`.
  backTopBtn = std::make_shared<ui::Button>(ui::Rect{W - 50 - 13, H - 49 - 50 - 13, 51, 51});
  backTopBtn->setImage(ui::Image::named("MainVC_top.png"));
  backTopBtn->accessibilityIdentifier = "back-to-top";
  backTopBtn->addTarget(self<HomePageViewController>(), &HomePageViewController::backToTop,
                        ui::kControlEventTouchUpInside);
  backTopBtn->setHidden(true);
  view()->addSubview(backTopBtn);
}

// The pull-down view is placed one screen height above the table's content, so it shows only while
// the table is pulled past its top. The load callbacks later move it into whichever table they
// reload.
void HomePageViewController::makeRefreshView() {
  const auto screen = ui::Screen::main().bounds();
  pullDownView = std::make_shared<PullDownView>(ui::Rect{0, -screen.height(), screen.width(), screen.height()});
  table->addSubview(pullDownView);
}

// ---------------------------------------------------------------- loading

void HomePageViewController::initData() {
  // The decision's type and information come back through the callback; only the type is used, in
  // `answerLocation`.
  FirstStartApp::shareInstance().checkStatus([weak = weakHome()](int32_t type, const Json&) {
    if (auto home = weak.lock()) home->answerLocation(type);
  });
}

// Types: 0 shows the offline view; 1 makes the GPS address current and loads; 2 opens the address
// chooser without loading; 3 loads; 99 loads but shows the bar's failure state. Any other type
// changes nothing here, and `isFirst` is cleared for every type.
void HomePageViewController::answerLocation(int32_t type) {
  FirstStartApp::shareInstance().isFirst = false;
  switch (type) {
    case 0:
      isFirstAppear = false;
      outNetView->setHidden(false);
      view()->bringSubviewToFront(outNetView.get());
      nav->refreshUIFail();
      break;
    case 1:
      refreshData();
      // Copied after the load has started, so the requests already sent used whatever place
      // `HomeManager` held at that moment.
      AddressManager::sharedAddressManager().address = AddressManager::sharedAddressManager().gpsAddress;
      nav->refreshUI();
      break;
    case 2: {
      auto chooser = SendAddressView::createView();
      // Told this is not the first appearance only once the home has stopped being in it;
      // otherwise the chooser keeps its own setting.
      if (!isFirstAppear) chooser->setIsFirstAppear(false);
      chooser->addSelfToVC(self());
      // Ends any running pull-to-refresh, since this path starts no load whose reply would end it.
      downAnimateFinish();
      break;
    }
    case 3:
      refreshData();
      nav->refreshUI();
      break;
    case 99:
      refreshData();
      nav->refreshUIFail();
      break;
    default:
      break;
  }
}

void HomePageViewController::refreshData() {
  isFirstAppear = false;
  loadData();
}

void HomePageViewController::loadData() {
  startLoading(std::string(kLoading));
  // Cancelling first keeps replies of an earlier load from reaching the callbacks below, where
  // they would mix old data into this load's arrays.
  HomeManager::sharedInstance().cancelRequest();
  // Every load starts the goods pages anew: nothing prefetched for an
  // earlier load can show in this one.
  pager.startLoad();
  if (HomeManager::sharedInstance().checkCondition()) {
    // One page until the first goods reply gives the real count from "count".
    pager.setTotalPage(1);
    table->setHidden(false);
    defaultTable->setHidden(true);
    // Reset before the four requests go out, since each reply adds one.
    requestTime = 0;
    loadBannerData();
    loadSecondData();
    loadShopDataWithFloorOne();
    loadShopDataWithFloorTwo();
    return;
  }
  table->setHidden(true);
  defaultTable->setHidden(false);
  // Without a chosen location a single request fills the default table, and `isRequestOver` is not
  // involved.
  HomeManager::sharedInstance().getDefaultInfoWithCompletion(
      [weak = weakHome()](bool flag, const std::optional<std::string>&, const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        // A failed request gives an empty split, so the default table then shows only section 1's
        // fixed entries.
        const DefaultSplit split = flag ? splitDefault(resultOf(reply)) : DefaultSplit{};
        home->bannerArr = split.banners;
        home->underArr = split.rows;
        home->defaultArr = defaultSections(home->bannerArr, home->mainArr, home->underArr);
        home->stopLoading();
        home->pullDownView->stopAnimate();
        home->downAnimateFinish();
        home->defaultTable->reloadData();
        // Moves the pull-down view into the default table so the next pull works there.
        home->defaultTable->addSubview(home->pullDownView);
      });
}

void HomePageViewController::loadBannerData() {
  // Each of the four loaders clears its flag before sending and sets it on the reply, whether it
  // failed or not. This is how `isRequestOver` knows all four have answered.
  isBanner = false;
  HomeManager::sharedInstance().getBannerByPositionWithCompletion(
      [weak = weakHome()](bool flag, const std::optional<std::string>&, const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        home->bannerArr = flag ? objectsOf(resultOf(reply)) : Json::array();
        home->isBanner = true;
        ++home->requestTime;
        home->isRequestOver();
      });
}

void HomePageViewController::loadSecondData() {
  isMain = false;
  HomeManager::sharedInstance().getStroreIdInCoordinatorAndTypeWithCompletion(
      [weak = weakHome()](bool flag, const std::optional<std::string>&, const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        // A failed reply stores empty picks, and `secondBtnDown` then shows its no-store message
        // instead of opening a store.
        const StorePicks picks = flag ? pickStores(resultOf(reply)) : StorePicks{};
        home->superMarketDic = picks.superMarket;
        home->freshDic = picks.fresh;
        home->isMain = true;
        ++home->requestTime;
        home->isRequestOver();
      });
}

void HomePageViewController::loadShopDataWithFloorOne() {
  isShop = false;
  HomeManager::sharedInstance().getMrvFloorInformationWithFloor(
      "1", [weak = weakHome()](bool flag, const std::optional<std::string>&, const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        // Cleared before parsing, so a failed reply shows no restaurants rather than the earlier
        // ones. The city, area, freight and delay values change only when "restaurantItems" is an
        // array.
        home->shopArr = Json::array();
        const Json& result = resultOf(reply);
        if (flag && valueForKey(result, "restaurantItems").is_array()) {
          home->shopArr = objectsOf(valueForKey(result, "restaurantItems"));
          home->cityId = valueText(result, "cityId");
          home->areaId = valueText(result, "areaId");
          home->freightPrice = valueText(result, "freightPrice");
          home->delayTime = valueText(result, "delayTime");
        }
        home->isShop = true;
        ++home->requestTime;
        home->isRequestOver();
      });
}

void HomePageViewController::loadShopDataWithFloorTwo() {
  isItem = false;
  HomeManager::sharedInstance().getMrvFloorInformationWithFloor(
      "2", pager.page(), GoodsPager::kPageSize,
      [weak = weakHome()](bool flag, const std::optional<std::string>&, const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        home->itemArr = Json::array();
        const Json& result = resultOf(reply);
        if (flag && result.is_object()) {
          // The real page count replaces the single page assumed in `loadData` before the pager
          // decides whether to prefetch.
          home->pager.setTotalPage(totalPages(valueForKey(result, "count")));
          home->itemArr = goodsRows(*reply).value_or(Json::array());
        }
        home->isItem = true;
        ++home->requestTime;
        home->isRequestOver();
        // When the pager asks for one, the next page is fetched now, so scrolling to the end can
        // append it without waiting.
        if (const auto next = home->pager.firstPageAnswered(home->pager.totalPage())) home->loadMore(*next);
      });
}

void HomePageViewController::loadMore(int32_t page) {
  HomeManager::sharedInstance().getMrvFloorInformationWithFloor(
      "2", page, GoodsPager::kPageSize,
      [weak = weakHome(), load = pager.load(), page](bool flag, const std::optional<std::string>&,
                                                     const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        home->pager.prefetchAnswered(load, page, flag && reply ? goodsRows(*reply) : std::nullopt);
      });
}

// Shows the page only once all four flags are set. The counter is reset when the page is shown, or
// once four replies have been counted without all flags set.
void HomePageViewController::isRequestOver() {
  if (isBanner && isShop && isItem && isMain) {
    refreshUI();
    requestTime = 0;
  } else if (requestTime >= 4) {
    requestTime = 0;
  }
}

void HomePageViewController::refreshUI() {
  stopLoading();
  Json sections = mainSections(bannerArr, mainArr, shopArr, itemArr);
  // A thin result is not shown yet: `loadUnderData` first pads it with the default rows.
  if (isThinContent(sections)) {
    loadUnderData(std::move(sections));
    return;
  }
  // `dataArr` is replaced only here and in `loadUnderData`, right before the reload, so the data
  // source never describes rows the table has not been told about.
  dataArr = std::move(sections);
  outNetView->setHidden(true);
  downAnimateFinish();
  table->reloadData();
  table->addSubview(pullDownView);
}

void HomePageViewController::loadUnderData(Json sections) {
  // The list keeps showing, and its data keeps holding, the earlier load
  // until the padding comes: a row must never stand for goods that are gone.
  HomeManager::sharedInstance().getDefaultInfoWithCompletion(
      [weak = weakHome(), sections = std::move(sections)](bool flag, const std::optional<std::string>&,
                                                          const std::optional<Json>& reply) {
        auto home = weak.lock();
        if (!home) return;
        // A failed padding request pads with nothing, and the main sections still show.
        home->underArr = flag ? paddingRows(resultOf(reply)) : Json::array();
        home->dataArr = paddedSections(sections, home->underArr);
        home->outNetView->setHidden(true);
        home->table->reloadData();
        home->downAnimateFinish();
        home->table->addSubview(home->pullDownView);
      });
}

// Clears both refresh flags so a new pull can start, then over half a second removes the inset a
// pull held on both tables. When that ends it scrolls both to the top and stops the pull
// animation.
void HomePageViewController::downAnimateFinish() {
  isDownRefresh = false;
  isStartAnimate = false;
  ui::View::animate(
      0.5,
      [this] {
        table->setContentInset({});
        defaultTable->setContentInset({});
      },
      [weak = weakHome()](bool) {
        auto home = weak.lock();
        if (!home) return;
        home->table->setContentOffset({0, 0});
        home->defaultTable->setContentOffset({0, 0});
        home->pullDownView->stopAnimate();
      });
}

// On failure the offline view covers the tables and the account is marked offline. On success only
// the offline view is hidden; reloading is left to FirstStartApp's `netWorkResuccess`.
void HomePageViewController::netWorkRefresh(bool failed) {
  if (failed) {
    outNetView->setHidden(false);
    view()->bringSubviewToFront(outNetView.get());
    AccountManager::shareInstance().isNetWork = false;
    nav->refreshUIFail();
    return;
  }
  outNetView->setHidden(true);
  FirstStartApp::shareInstance().netWorkResuccess();
  nav->refreshUI();
}

// Flashes the offline view brown and back, 0.2 seconds each way, then rechecks the network from
// FirstStartApp's flag.
void HomePageViewController::netRefreshDown() {
  ui::View::animate(
      0.2, [this] { outNetView->setBackgroundColor(ui::Color::brownColor()); },
      [weak = weakHome()](bool) {
        auto home = weak.lock();
        if (!home) return;
        ui::View::animate(
            0.2, [&home] { home->outNetView->setBackgroundColor(pageTint()); },
            [weak = home->weakHome()](bool) {
              if (auto again = weak.lock()) again->netWorkRefresh(!FirstStartApp::shareInstance().isNetWorkOk);
            });
      });
}

// ---------------------------------------------------------------- notifications

void HomePageViewController::removeChooser() { SendAddressView::createView()->removeFromSuperview(); }

// Runs on both login notifications; the bar is refreshed before the chooser opens as a first
// appearance.
void HomePageViewController::otherPageLogin() {
  auto chooser = SendAddressView::createView();
  chooser->setIsFirstAppear(true);
  nav->refreshUI();
  chooser->addSelfToVC(self());
}

// The chosen address is stored before `refreshData`, so `checkCondition` in `loadData` already
// sees it. Resetting `lastScrollY` makes the next pull start from zero.
void HomePageViewController::addressReloading() {
  outNetView->setHidden(true);
  lastScrollY = 0;
  HomeManager::sharedInstance().upDataAddress();
  removeChooser();
  refreshData();
  nav->refreshUI();
}

void HomePageViewController::exitNotify() {
  removeChooser();
  // Whoever signs in next must not see the names and numbers of the account that left.
  SendAddressView::createView()->forgetSavedAddresses();
  refreshData();
  nav->refreshUI();
}

void HomePageViewController::loadNewAddress(const sys::Notification& notification) {
  // The pointer form of `any_cast` gives null when the notification carries no address model;
  // then, and for an empty model, the home reloads with the place it already had.
  const auto* model = std::any_cast<std::shared_ptr<AddressModel>>(&notification.object);
  // An address added or edited is made current, and so the last-used one:
  // a pull, the network's return and a restart all take it again.
  if (model && *model) HomeManager::sharedInstance().upDataAddress(*model);
  removeChooser();
  refreshData();
  nav->refreshUI();
}

// A lost network shows the offline view; a regained one lets FirstStartApp decide again.
void HomePageViewController::netWorkChange(const sys::Notification& notification) {
  // Before the first answer the decision itself deals with the network.
  if (isFirstAppear) return;
  netWorkRefresh(isNetworkLost(notification));
}

// ---------------------------------------------------------------- actions

void HomePageViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  // Every screen opened from the home hides the tab bar; without a navigation controller nothing
  // is pushed.
  screen->hidesBottomBarWhenPushed = true;
  if (auto stack = navigationController()) stack->pushViewController(screen, true);
}

void HomePageViewController::recordClick(const std::string& eventId, const std::string& nextPage,
                                         const std::string& nextParam) {
  uploadClick(ClickArguments{"", eventId, eventId, std::nullopt, nextPage, nextParam, std::nullopt, std::nullopt});
}

void HomePageViewController::regBtnDown() {
  const auto weak = weakHome();
  // Both outcomes the overlay reports end the first appearance, so a later chooser is not opened
  // as a first one.
  const auto signedIn = [weak] {
    if (auto home = weak.lock()) home->isFirstAppear = false;
  };
  // The third callback is the overlay's phone binding, which it never runs.
  LoginView::shareInstance().addSelfToVC(self(), signedIn, signedIn, nullptr);
}

void HomePageViewController::setNewAddressDown() {
  recordClick("setNewAddressDown", "NewAddressVC", "");
  auto form = std::make_shared<NewAddressVC>();
  form->setTitle(kNewAddressTitle);
  push(form);
}

// Opens the chooser as `answerLocation`'s type 2 does, but leaves any pull-to-refresh running.
void HomePageViewController::changeAddressDown() {
  auto chooser = SendAddressView::createView();
  if (!isFirstAppear) chooser->setIsFirstAppear(false);
  chooser->addSelfToVC(self());
}

// Answers the no-address alert from `secondBtnDown`: any button other than index 0 opens the
// new-address form.
void HomePageViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex != 0) setNewAddressDown();
}

void HomePageViewController::backToTop() {
  recordClick("backToTop", "HomePageViewController", "");
  table->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, true);
}

// Only the default table reads `defaultArr`; any other table, the main one included, reads
// `dataArr`.
const Json& HomePageViewController::contentOf(const ui::TableView& tableView) const {
  return &tableView == defaultTable.get() ? defaultArr : dataArr;
}

// Finds the tapped banner from the button's cell and that cell's section, in whichever table holds
// it. A missing cell or path, an out-of-range section or index, a non-object entry or an empty
// "activityUrl" does nothing.
void HomePageViewController::firstSectionDown(int32_t index, ui::Button& btn) {
  auto* cell = home_rows::ancestorOf<ui::TableViewCell>(btn);
  auto* list = cell ? cell->tableView() : nullptr;
  const auto path = list ? list->indexPathForCell(*cell) : std::nullopt;
  if (!path) return;
  const Json& content = contentOf(*list);
  if (path->section >= static_cast<int>(content.size())) return;
  const Json& banners = content[static_cast<size_t>(path->section)];
  if (!banners.is_array() || index < 0 || index >= static_cast<int32_t>(banners.size())) return;
  const Json& entry = banners[static_cast<size_t>(index)];
  if (!entry.is_object()) return;
  const std::string url = valueText(entry, "activityUrl");
  if (url.empty()) return;
  auto page = std::make_shared<WebViewController>();
  page->url = url;
  push(page);
}

// Without a chosen location, a signed-out user gets the login overlay and a signed-in one an alert
// offering to add an address. With one, `isFromGps` is set to whether the user is signed out, and
// the button's tag picks the store kind.
void HomePageViewController::secondBtnDown(ui::Button& button) {
  const bool chosen = HomeManager::sharedInstance().checkCondition();
  const bool loggedIn = AccountManager::shareInstance().isLogin;
  if (!chosen) {
    if (!loggedIn) {
      regBtnDown();
    } else {
      ui::AlertView::make(kNoAddressTitle, kNoAddressMessage, std::static_pointer_cast<ui::AlertViewDelegate>(self<HomePageViewController>()),
                          std::string("取消"), {"确定"})
          ->show();
    }
    return;
  }
  AddressManager::sharedAddressManager().isFromGps = !loggedIn;
  auto& store = StoreManager::shareInstance();
  switch (button.tag) {
    case MainSecondCell::kButtonTag: {
      // A missing store for the kind shows a failure message and opens nothing.
      if (!superMarketDic) return WaitDialog::sharedWaitDialog().showFailDialogWithMsg(std::string(kNoSupermarket));
      recordClick("secondBtnDown:", "SuperMarketInfoViewController", "strStoreID");
      auto market = std::make_shared<SuperMarketInfoViewController>();
      market->strStoreID = valueText(*superMarketDic, "storeId");
      store.storeId = market->strStoreID;
      store.storeType = 1;
      push(market);
      return;
    }
    case MainSecondCell::kButtonTag + 1:
      recordClick("secondBtnDown:", "TakeWayHomeVC", "");
      push(std::make_shared<TakeWayHomeVC>(Json(), 0));
      return;
    case MainSecondCell::kButtonTag + 2:
      if (!freshDic) return WaitDialog::sharedWaitDialog().showFailDialogWithMsg(std::string(kNoFlowerStore));
      recordClick("secondBtnDown:", "FlowerListViewController", "storeId");
      store.venderId = valueText(*freshDic, "venderId");
      store.storeId = valueText(*freshDic, "storeId");
      store.storeType = 6;
      push(std::make_shared<FlowerListViewController>());
      return;
    default:
      return;
  }
}

// The restaurants are section 2 of `dataArr`, and the button's tag minus `kButtonTag` is the index
// among them; anything out of range is ignored.
void HomePageViewController::thirdBtnDown(ui::Button& button) {
  if (dataArr.size() <= 2 || !dataArr[2].is_array()) return;
  const Json& restaurants = dataArr[2];
  const int position = button.tag - MainThirdCell::kButtonTag;
  if (position < 0 || position >= static_cast<int>(restaurants.size())) return;
  recordClick("thirdBtnDown:", "TakeOrderVC", "takewayModel");
  auto restaurant = TakewayModel::initModelWithJsonDictionary(restaurants[static_cast<size_t>(position)]);
  restaurant->cityId = cityId;
  restaurant->areaId = areaId;
  // Read as the finder reads them: "5.5" is 5.5, not 5.
  restaurant->freightPrice = leadingNumber(freightPrice);
  restaurant->delayTime = leadingNumber(delayTime);
  auto menu = std::make_shared<TakeOrderVC>();
  menu->takewayModel = restaurant;
  push(menu);
}

// The tile's row comes from its cell's path in the main table and the goods from the tag offset
// within that row. Every step bounds-checks and gives up silently.
void HomePageViewController::fourthBtnDown(ui::View& tile) {
  auto* cell = home_rows::ancestorOf<ui::TableViewCell>(tile);
  const auto path = cell ? table->indexPathForCell(*cell) : std::nullopt;
  if (!path || dataArr.size() <= kGoodsSection) return;
  const Json& rows = dataArr[kGoodsSection];
  if (!rows.is_array() || path->row >= static_cast<int>(rows.size())) return;
  const Json& row = rows[static_cast<size_t>(path->row)];
  const int position = tile.tag - MainFourthCell::kTileTag;
  if (!row.is_array() || position < 0 || position >= static_cast<int>(row.size())) return;
  recordClick("fourthBtnDown:", "WareInfoBVC", "storeId");
  AddressManager::sharedAddressManager().isFromGps = !AccountManager::shareInstance().isLogin;
  const Json& goods = row[static_cast<size_t>(position)];
  auto product = std::make_shared<WareInfoBVC>();
  // Value texts: a missing value is handed in as "", which the page counts.
  const std::string storeId = valueText(goods, "storeId");
  product->venderId = valueText(goods, "venderId");
  product->storeId = storeId;
  product->wareId = valueText(goods, "wareid");
  product->shopId = valueText(goods, "shopId");
  StoreManager::shareInstance().storeId = storeId;
  push(product);
}

// ---------------------------------------------------------------- tables

int HomePageViewController::numberOfSectionsInTableView(ui::TableView& tableView) {
  // One section per element of the table's own content array; an empty array gives an empty table.
  return static_cast<int>(contentOf(tableView).size());
}

// The default table shows one row per section. In the main table, section 1 always has one row,
// the goods section has one per goods row (five rows give 5), and any other section has one row
// only when it holds a non-empty array.
int HomePageViewController::numberOfRowsInSection(ui::TableView& tableView, int section) {
  const Json& content = contentOf(tableView);
  if (section < 0 || section >= static_cast<int>(content.size())) return 0;
  if (&tableView == defaultTable.get()) return 1;
  const Json& element = content[static_cast<size_t>(section)];
  if (section == 1) return 1;
  if (section == kGoodsSection) return element.is_array() ? static_cast<int>(element.size()) : 0;
  return element.is_array() && !element.empty() ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> HomePageViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 ui::IndexPath indexPath) {
  const Json& content = contentOf(tableView);
  const Json element =
      indexPath.section < static_cast<int>(content.size()) ? content[static_cast<size_t>(indexPath.section)] : Json();
  const bool isDefault = &tableView == defaultTable.get();
  // Section 1 gets the same cell kind in both tables, whatever the section holds.
  if (indexPath.section == 1) {
    auto cell = reusableCell<MainSecondCell>(tableView, kMainSecond);
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->delegate = std::static_pointer_cast<SecondSectionDelegate>(self<HomePageViewController>());
    cell->refreshWithDic(entriesOf(element));
    return cell;
  }
  if (!isDefault && indexPath.section == 2) {
    auto cell = reusableCell<MainThirdCell>(tableView, kMainThird);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->delegate = std::static_pointer_cast<ThirdSectionDelegate>(self<HomePageViewController>());
    cell->refreshUIWithArr(entriesOf(element));
    return cell;
  }
  if (!isDefault && indexPath.section == kGoodsSection) {
    auto cell = reusableCell<MainFourthCell>(tableView, kMainFourth);
    cell->setBackgroundColor(hexColor("#FAF7F2"));
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->delegate = std::static_pointer_cast<FourthSectionDelegate>(self<HomePageViewController>());
    // A row past the end gives the cell an empty tile list.
    const Json row = element.is_array() && indexPath.row < static_cast<int>(element.size())
                         ? element[static_cast<size_t>(indexPath.row)]
                         : Json::array();
    cell->refreshUIWithArr(entriesOf(row));
    cell->setIndexPath(indexPath);
    return cell;
  }
  // Every section not handled above, in either table, is a first-kind cell. It is only refreshed
  // when its element is an array, otherwise it is left as dequeued or created.
  auto cell = reusableCell<MainFirstCell>(tableView, isDefault ? kNonGps : kMainFirst);
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->delegate = std::static_pointer_cast<FirstSectionDelegate>(self<HomePageViewController>());
  if (element.is_array()) cell->refreshWithArr(entriesOf(element));
  return cell;
}

// Heights follow the same choice of cell kind as `cellForRowAtIndexPath`; the first kind is 160
// points scaled by width.
std::optional<double> HomePageViewController::heightForRowAtIndexPath(ui::TableView& tableView,
                                                                      ui::IndexPath indexPath) {
  const bool isDefault = &tableView == defaultTable.get();
  if (indexPath.section == 1) return MainSecondCell::cellHeight();
  if (!isDefault && indexPath.section == 2) return MainThirdCell::cellHeight();
  if (!isDefault && indexPath.section == kGoodsSection) return MainFourthCell::cellHeight(indexPath);
  return 160 * widthScale;
}

std::optional<double> HomePageViewController::heightForFooterInSection(ui::TableView& tableView, int section) {
  // Only the main table's goods section gets a visible footer, 15 points scaled, matched by
  // `viewForFooterInSection`.
  if (&tableView == table.get() && section == kGoodsSection) return 15 * widthScale;
  return 0.1;
}

std::shared_ptr<ui::View> HomePageViewController::viewForFooterInSection(ui::TableView& tableView, int section) {
  if (&tableView != table.get() || section != kGoodsSection) return nullptr;
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 15 * widthScale});
  footer->setBackgroundColor(hexColor("#FAF7F2"));
  return footer;
}

// ---------------------------------------------------------------- scrolling

void HomePageViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Starts the pull animation once per pull, when the offset is negative and still moving upward;
  // `isStartAnimate` keeps it from restarting until the drag ends or a load finishes.
  const double previous = lastScrollY;
  const double y = scrollView.contentOffset().y;
  lastScrollY = y;
  if (y < 0 && !isStartAnimate && previous > y) {
    pullDownView->startAnimate();
    isStartAnimate = true;
  }
  // The button and paging respond only to the main table.
  if (&scrollView != table.get()) return;
  backTopBtn->setHidden(y <= kBackTopOffset * widthScale);
  // At the end when the offset passes the content height minus the visible height: with 2000
  // points of content in a 554-point table, when y exceeds 1446. Paging also needs the last
  // section to be an array of at least two rows.
  const bool atEnd = y > table->contentSize().height - table->bounds().height();
  if (atEnd && !dataArr.empty() && dataArr.back().is_array() && dataArr.back().size() >= 2) reachedEndOfList();
}

// End shows the list-end message. Append adds the pager's held rows to `itemArr`, copies them into
// the last section and reloads. The pager may also ask for the next page in the same call.
void HomePageViewController::reachedEndOfList() {
  GoodsPager::Pull pulled = pager.pull();
  if (pulled.kind == GoodsPager::Pull::Kind::End) {
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg(std::string(kListEnd));
    return;
  }
  if (pulled.kind == GoodsPager::Pull::Kind::Append) {
    for (auto& row : pulled.rows) itemArr.push_back(std::move(row));
    dataArr.back() = itemArr;
    table->reloadData();
  }
  if (pulled.prefetch) loadMore(*pulled.prefetch);
}

void HomePageViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  const double y = scrollView.contentOffset().y;
  const double pull = kPullDistance * widthScale;
  // A release beyond the pull distance starts a refresh: a new pager load, so answers for earlier
  // pages are dropped, and the inset held at the pull distance. `initData` then runs again after
  // 0.1 seconds, and `isDownRefresh` blocks a second refresh until `downAnimateFinish`.
  if (y <= -pull && !isDownRefresh) {
    isDownRefresh = true;
    pager.startLoad();
    ui::ScrollView* dragged = &scrollView;
    ui::View::animate(
        0.2, [dragged, pull] { dragged->setContentInset({pull, 0, 0, 0}); },
        [weak = weakHome()](bool) {
          auto home = weak.lock();
          if (!home) return;
          home->isFirstAppear = false;
          // The screen is held weakly while the decision waits to start.
          sys::RunLoop::main().performAfter(home.get(), kInitDataKey, sys::Seconds(0.1), [weak] {
            if (auto again = weak.lock()) again->initData();
          });
        });
  } else if (y > -pull && y < 0) {
    pullDownView->stopAnimate();
    isStartAnimate = false;
  }
}

// Hides the button when scrolling settles above the threshold, covering offsets that
// `scrollViewDidScroll` last saw differently.
void HomePageViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView == table.get() && scrollView.contentOffset().y < kBackTopOffset * widthScale) {
    backTopBtn->setHidden(true);
  }
}

}  // namespace mirevo
