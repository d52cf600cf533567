/*
 * Runs the flower channel screen: a delivery bar, a pull-to-refresh table of flower cards under a
 * banner carousel, and a category panel that slides down from the top. initData fetches banner,
 * recommended list and categories for currentStoreModel_ in parallel. Each list request takes a
 * new listNumber_, so itemsReplied keeps only the latest answer. Choosing a category loads its
 * list, "全部" reloads everything, and updateAddress moves the screen to the flower store found for
 * the new address.
 */
#include "Classes/Flower/FlowerListViewController.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerDataManager.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewAnimation.h"

namespace mirevo {
namespace {

constexpr double kAddressBarHeight = 30;
constexpr double kTopOffset = 64;  // below the status and navigation bars
constexpr double kBannerHeight = 100;
constexpr double kPanelHeight = 100;

ClickArguments click(const char* event, const char* nextPage, const char* nextParam) {
  ClickArguments arguments;
  arguments.pageParam = "";
  arguments.eventId = arguments.eventFunc = event;
  arguments.nextPageName = nextPage;
  arguments.nextPageParam = nextParam;
  return arguments;
}

// Whether two banner lists show the same pictures with the same pages.
bool sameBanners(const std::vector<std::shared_ptr<FlowerBannerModel>>& a,
                 const std::vector<std::shared_ptr<FlowerBannerModel>>& b) {
  // A null entry on either side counts as a difference, so a list with nulls always forces a
  // rebuild.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i] || !b[i] || a[i]->url != b[i]->url || a[i]->activityUrl != b[i]->activityUrl) return false;
  }
  return true;
}

}  // namespace

FlowerListViewController::FlowerListViewController() { setTitle(kTitle); }

// Cancels any pending main-loop performs keyed to this object, such as the delayed refresh.
FlowerListViewController::~FlowerListViewController() { sys::RunLoop::main().cancelPerforms(this); }

template <class Handler>
sys::ScopedObserver FlowerListViewController::observe(const char* name, Handler handler) {
  return sys::observeWhileAlive(weakSelf<FlowerListViewController>(), name, handler);
}

void FlowerListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  automaticallyAdjustsScrollViewInsets = false;
  setTitle(kTitle);
  const auto& store = StoreManager::shareInstance();
  // The screen keeps its own copy of the store ids; later store changes reach it only through
  // updateAddress.
  currentStoreModel_.venderId = store.venderId;
  currentStoreModel_.storeId = store.storeId;

  const double w = screenWidth();
  const double h = view()->bounds().height();
  addressView_ = FlowerListAddressView::make(ui::Rect{0, kTopOffset, w, kAddressBarHeight});
  // The bar starts from the POI address, while updateAddress later shows the plain address.
  addressView_->setAddress(AddressManager::sharedAddressManager().poiAddress);
  addressView_->actionBlock = [] {};
  view()->addSubview(addressView_);

  const double listTop = kTopOffset + kAddressBarHeight;
  tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, listTop, w, h - listTop});
  tableView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  auto me = self<FlowerListViewController>();
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  view()->addSubview(tableView_);
  refreshControl_ = std::make_shared<RefreshControl>(tableView_, std::static_pointer_cast<RefreshControlDelegate>(me));
  refreshControl_->setTopEnabled(true);
  // A zero-height header that is put back when "全部" is chosen in the category panel.
  tableViewHeadView_ = std::make_shared<ui::View>(ui::Rect{0, 0, w, 0});

  // The half-transparent mask covers the whole view and stays hidden until the category panel
  // opens; tapping it calls maskViewTapped.
  maskView_ = std::make_shared<ui::View>(view()->bounds());
  maskView_->setBackgroundColor(ui::Color::blackColor());
  maskView_->setAlpha(0.5);
  maskView_->setHidden(true);
  maskView_->tag = kMaskTag;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(me, &FlowerListViewController::maskViewTapped);
  maskView_->addGestureRecognizer(tap);
  view()->addSubview(maskView_);

  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
  initData();
}

void FlowerListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  netObserver_ = observe(kNetStatusChangeNotification, [](FlowerListViewController& s, const auto& n) {
    s.netWorkChange(n);
  });
}

void FlowerListViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Releases the observer taken in viewWillAppear, so network changes are handled only while the
  // screen is shown.
  netObserver_ = sys::ScopedObserver();
}

void FlowerListViewController::initData() {
  // The probe host's last known status: a load never waits on the network.
  if (outNetView_->canShow()) {
    outNetView_->show();
    return;
  }
  startLoading(std::nullopt);
  auto& manager = FlowerDataManager::sharedFlowerDataManager();
  std::weak_ptr<FlowerListViewController> weak = self<FlowerListViewController>();
  // A failed banner request arrives as an empty list and so removes the carousel.
  manager.getFlowerBanner(currentStoreModel_, [weak](const auto&, const std::string&, const auto& list) {
    if (auto screen = weak.lock()) screen->bannerReplied(list.value_or(FlowerDataManager::RecordList<FlowerBannerModel>{}));
  });
  // Numbering this request lets itemsReplied drop an answer that a later list or category request
  // has overtaken.
  const uint64_t number = ++listNumber_;
  manager.getFlowerList(currentStoreModel_, [weak, number](const auto&, const std::string&, const auto& list) {
    auto screen = weak.lock();
    if (!screen) return;
    // Only the list reply ends the loading indicator; banner and categories may still be pending.
    screen->stopLoading();
    screen->itemsReplied(number, list.value_or(FlowerDataManager::RecordList<FlowerListItemModel>{}));
  });
  manager.getFlowerCategory(currentStoreModel_, [weak](const auto&, const std::string&, const auto& list) {
    if (auto screen = weak.lock()) screen->categories_ = list.value_or(FlowerDataManager::RecordList<FlowerCategoryModel>{});
  });
}

void FlowerListViewController::bannerReplied(const std::vector<std::shared_ptr<FlowerBannerModel>>& banners) {
  if (banners.empty()) {
    // Nothing to show: the carousel goes, and with it its timer.
    if (bannerView_) bannerView_->removeFromSuperview();
    bannerView_.reset();
    shownBanners_.clear();
    tableView_->setTableHeaderView(nullptr);
  } else if (!bannerView_ || !sameBanners(banners, shownBanners_)) {
    if (bannerView_) bannerView_->removeFromSuperview();
    std::vector<Json> pictures;
    // A null banner shows an empty picture URL but keeps its place, so carousel indexes still
    // match shownBanners_.
    for (const auto& banner : banners) pictures.push_back(Json{{"url", banner ? banner->url.value_or("") : ""}});
    bannerView_ = std::make_shared<ScrLoop>(ui::Rect{0, 0, screenWidth(), kBannerHeight}, pictures);
    bannerView_->delegate = std::static_pointer_cast<ScrLoopDelegate>(self<FlowerListViewController>());
    shownBanners_ = banners;
    tableView_->setTableHeaderView(bannerView_);
  } else {
    // Same banners: the header is set again to the existing carousel, in case a category choice
    // had removed it.
    tableView_->setTableHeaderView(bannerView_);
  }
  tableView_->reloadData();
}

void FlowerListViewController::itemsReplied(uint64_t number,
                                            const std::vector<std::shared_ptr<FlowerListItemModel>>& items) {
  // Example: initData takes number 1 and a category tap takes 2; if reply 1 arrives after that, it
  // is ignored and the category list stays.
  if (number != listNumber_) return;
  items_ = items;
  tableView_->reloadData();
}

void FlowerListViewController::netWorkChange(const sys::Notification& notification) {
  // On loss, the no-network view appears only when no flowers are shown; a filled list stays in
  // place.
  if (isNetworkLost(notification)) {
    if (items_.empty()) outNetView_->show();
    return;
  }
  // Any other status counts as regained: the view is hidden and all three requests are sent again.
  outNetView_->setHidden(true);
  initData();
}

void FlowerListViewController::refreshControl(RefreshControl&, int) {
  std::weak_ptr<FlowerListViewController> weak = self<FlowerListViewController>();
  // Waits kRefreshDelay seconds on the main loop under the key "refresh"; the closure holds the
  // screen weakly and finishes the control only when it reports direction 1.
  sys::RunLoop::main().performAfter(this, "refresh", sys::Seconds(kRefreshDelay), [weak] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->refreshData();
    if (screen->refreshControl_->refreshingDirection() == 1) screen->refreshControl_->finishRefreshingDirection(0);
  });
}

// ---------------------------------------------------------------- the list

std::shared_ptr<ui::TableViewCell> FlowerListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<FlowerListItemCell>(
      table.dequeueReusableCellWithIdentifier(FlowerListItemCell::kReuseIdentifier));
  // Either way, delegate and index path are set again, since reused cells keep old ones; rows
  // beyond items_ or with a null item are left unfilled.
  if (!cell) cell = std::make_shared<FlowerListItemCell>();
  cell->delegate = std::static_pointer_cast<FlowerListItemCellDelegate>(self<FlowerListViewController>());
  cell->indexPath = indexPath;
  const size_t row = static_cast<size_t>(indexPath.row);
  if (row < items_.size() && items_[row]) cell->showDataWithFlowerItemModel(*items_[row]);
  return cell;
}

std::optional<double> FlowerListViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const size_t row = static_cast<size_t>(indexPath.row);
  const std::string title = row < items_.size() && items_[row] ? items_[row]->title.value_or("") : "";
  // Uses the same title split and measure as the cell, so the row fits the card; rows without a
  // title get the base height.
  return FlowerListItemCell::adaptiveHeightWithText(FlowerListItemCell::splitTitle(title).words);
}

void FlowerListViewController::goDetailViewWithIndexPath(const ui::IndexPath& indexPath) {
  // The click is uploaded before the row check, so it is recorded even when no page opens.
  uploadClick(click("goDetailViewWithIndexPath", "WareInfoBVC", "storeId,wareId"));
  const size_t row = static_cast<size_t>(indexPath.row);
  if (row >= items_.size() || !items_[row]) return;
  const auto& item = *items_[row];
  auto page = std::make_shared<WareInfoBVC>();
  page->storetype = 6;
  page->wareId = item.skuId;
  page->venderId = currentStoreModel_.venderId;
  page->storeId = currentStoreModel_.storeId;
  // The detail page gets the flower words, the title part after the first "_".
  page->flowerDes = FlowerListItemCell::splitTitle(item.title.value_or("")).words;
  if (auto stack = navigationController()) stack->pushViewController(page, true);
}

void FlowerListViewController::btnDown(int32_t index, ui::Button&) {
  uploadClick(click("btnDown", "", ""));
  // The index is checked against the banners actually shown, not the last reply; a banner without
  // a page opens nothing.
  if (index < 0 || static_cast<size_t>(index) >= shownBanners_.size() || !shownBanners_[index]) return;
  const std::string page = shownBanners_[static_cast<size_t>(index)]->activityUrl.value_or("");
  if (page.empty()) return;
  auto web = std::make_shared<WebViewController>();
  web->url = page;
  web->hidesBottomBarWhenPushed = true;
  if (auto stack = navigationController()) stack->pushViewController(web, true);
}

// ---------------------------------------------------------------- the category mode

void FlowerListViewController::initCatalogueNavBarBtn() {
  // Built on the first panel toggle; the tap is captured weakly, so the button does not own the
  // screen.
  categoryButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 36, 32});
  categoryButton_->setImage(ui::Image::named("fenlei"));
  std::weak_ptr<FlowerListViewController> weak = self<FlowerListViewController>();
  categoryButton_->addAction(
      [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->rightItemClick();
      },
      ui::kControlEventTouchUpInside);
}

void FlowerListViewController::rightItemClick() {
  uploadClick(click("rightItemClick", "", ""));
  if (!categoryButton_) initCatalogueNavBarBtn();
  // The button's selected state is the panel's open state, toggled on each tap and again when an
  // item is chosen.
  categoryButton_->setSelected(!categoryButton_->isSelected());
  if (!categoryView_) {
    categoryView_ = std::make_shared<FlowerCategoryView>(
        ui::Rect{0, -kPanelHeight, screenWidth(), kPanelHeight});
    // Titles are taken once, when the panel is first built: "全部" followed by categories_ as it is
    // then, so panel index i > 0 is category i - 1.
    std::vector<std::string> titles{"全部"};
    for (const auto& category : categories_) titles.push_back(category ? category->title.value_or("") : "");
    categoryView_->setTitleItems(titles);
    ui::Rect frame = categoryView_->frame();
    // The panel starts fully above the view; showCategoryView slides it down by its own height.
    frame.origin.y = -frame.height();
    categoryView_->setFrame(frame);
    std::weak_ptr<FlowerListViewController> weak = self<FlowerListViewController>();
    categoryView_->itemActionBlock = [weak](int index, const std::vector<std::string>& names) {
      auto screen = weak.lock();
      if (!screen) return;
      screen->categoryButton_->setSelected(!screen->categoryButton_->isSelected());
      if (index >= 0 && static_cast<size_t>(index) < names.size()) screen->setTitle(names[static_cast<size_t>(index)]);
      // Choice 0 ("全部") restores the empty header, resets the title to kTitle and reloads banner,
      // list and categories; any other choice keeps the chosen name as title, removes the header
      // and loads that category's list.
      if (index == 0) {
        screen->tableView_->setTableHeaderView(screen->tableViewHeadView_);
        screen->setTitle(kTitle);
        screen->initData();
      } else {
        screen->tableView_->setTableHeaderView(nullptr);
        screen->showCategoryListDataWithType(static_cast<size_t>(index - 1));
      }
      screen->showCategoryView(false);
      screen->tableView_->reloadData();
    };
    view()->addSubview(categoryView_);
  }
  showCategoryView(categoryButton_->isSelected());
}

void FlowerListViewController::showCategoryView(bool show) {
  if (!categoryView_) return;
  // Visibility changes at once; only the shift and the mask are animated, so a closing panel
  // vanishes before the content slides back.
  categoryView_->setHidden(!show);
  const double shift = show ? categoryView_->frame().height() : 0;
  auto mask = maskView_;
  // Panel, address bar and table all move by the panel's height: a 100-high panel lands at y 0 and
  // the content sits 100 lower, while hiding resets the shift to 0.
  std::vector<std::shared_ptr<ui::View>> moved{categoryView_, addressView_, tableView_};
  ui::View::animate(0.25, [moved, mask, shift, show] {
    for (const auto& view : moved) view->setTransform(ui::AffineTransform::translation(0, shift));
    mask->setHidden(!show);
  });
}

void FlowerListViewController::showCategoryListDataWithType(size_t categoryIndex) {
  // An index outside categories_ or a null category sends no request.
  if (categoryIndex >= categories_.size() || !categories_[categoryIndex]) return;
  // A new list number means an older recommended list reply can no longer replace this category's
  // list.
  const uint64_t number = ++listNumber_;
  std::weak_ptr<FlowerListViewController> weak = self<FlowerListViewController>();
  FlowerDataManager::sharedFlowerDataManager().getFlowerListFromCategoryModel(
      *categories_[categoryIndex], currentStoreModel_, [weak, number](const auto&, const std::string&, const auto& list) {
        if (auto screen = weak.lock())
          screen->itemsReplied(number, list.value_or(FlowerDataManager::RecordList<FlowerListItemModel>{}));
      });
}

void FlowerListViewController::updateAddress() {
  const auto& address = AddressManager::sharedAddressManager();
  // The bar shows the address record's full address here, not the POI address used at load.
  addressView_->setAddress(address.address);
  std::weak_ptr<FlowerListViewController> weak = self<FlowerListViewController>();
  FlowerDataManager::sharedFlowerDataManager().refreshFlowerStoreCompletion(
      [weak](bool success, const std::string&, const std::optional<std::string>& venderId,
             const std::optional<std::string>& storeId) {
        auto screen = weak.lock();
        if (!screen) return;
        // On success, the screen adopts the found vendor and store and reloads everything for
        // them.
        if (success) {
          screen->currentStoreModel_.storeId = storeId;
          screen->currentStoreModel_.venderId = venderId;
          screen->initData();
          return;
        }
        // On failure, the screen empties its list and categories and shows an empty table; banner
        // and store ids are left as they were.
        screen->items_.clear();
        screen->categories_.clear();
        screen->tableView_->reloadData();
      });
}

}  // namespace mirevo
