/*
 * Runs the supermarket store home. viewDidLoad builds the search bar button, the search box and
 * the goods-type table, then calls loadStore. A store reply that is still current sets the title
 * and ids and chains the goods-type fetch; the banner fetch starts on any successful reply with a
 * store. Every reply checks its load number, so replies of an older load are dropped once a
 * network change restarts loading. Search mode puts the search box in the navigation bar; a second
 * tap, scrolling or leaving the screen ends it.
 */
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"

#include "Classes/App/AppDelegate.h"
#include "Classes/Store/StoreDataManager.h"
#include "Classes/Store/StoreHomeSearchBox.h"
#include "Classes/SuperMarket/HomePageCatalogueCell.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

std::shared_ptr<SuperMarketInfoViewController> SuperMarketInfoViewController::self() {
  // shared_from_this requires that the screen is already owned by a shared_ptr by the time
  // viewDidLoad hands itself out as target and delegate.
  return std::static_pointer_cast<SuperMarketInfoViewController>(shared_from_this());
}

void SuperMarketInfoViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  automaticallyAdjustsScrollViewInsets = false;
  auto me = self();
  barButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 36, 32});
  showSearchButton();
  barButton_->addTarget(me, &SuperMarketInfoViewController::toggleSearchMode, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(barButton_), false);
  // The box is kept here and only reaches the navigation bar through toggleSearchMode.
  searchBox_ = SearchTextField::initWithFrame({15, 9.5, view()->width() - 100, 25}, 1);
  searchBox_->delegate = std::static_pointer_cast<SearchTextFieldDelegate>(me);

  const ui::Rect bounds = view()->bounds();
  // The table starts 64 points down and takes the rest of the view's height.
  table_ = std::make_shared<ui::TableView>(ui::Rect{0, 64, bounds.width(), bounds.height() - 64});
  table_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleWidth;
  table_->setBackgroundColor(ui::Color::clearColor());
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table_->rowHeight = kRowHeight;
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  view()->addSubview(table_);
  loadStore();
  // Added after the table, the offline view lies above it. It stays hidden until a network loss
  // arrives while no store is loaded.
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void SuperMarketInfoViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, true);
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<SuperMarketInfoViewController> weak = self();
  // The block holds the screen only weakly, and the observer is reset on disappearing, so network
  // changes reach the screen only while it is shown.
  netObserver_ = sys::ScopedObserver(center, center.addObserver(kNetStatusChangeNotification, [weak](const auto& n) {
    if (auto screen = weak.lock()) screen->netWorkChange(n);
  }));
}

void SuperMarketInfoViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Leaving puts back the plain title and the search picture without animation, so the screen
  // returns out of search mode.
  netObserver_.reset();
  navigationItem()->setTitleView(nullptr);
  setTitle(storeName_);
  showSearchButton();
  searchMode_ = false;
}

void SuperMarketInfoViewController::showSearchButton() { StoreHomeSearchBox::showSearchPicture(*barButton_); }

void SuperMarketInfoViewController::loadStore() {
  // Each call takes a new number. A reply still carrying load 1 after a network change started
  // load 2 is ignored.
  const uint64_t load = ++load_;
  // Each request starts the loading indicator; only its current reply stops it.
  startLoading(std::nullopt);
  std::weak_ptr<SuperMarketInfoViewController> weak = self();
  SuperMarketManager::sharedFreshManager().getStoreInfoModel(
      nullptr, Json{{"storeId", strStoreID}}, "POST",
      [weak, load](bool success, const std::optional<std::string>& msg, const std::shared_ptr<StoreInfoModel>& store) {
        auto screen = weak.lock();
        // A reply that arrives after the screen is gone, or that belongs to a superseded load, is
        // dropped without touching the indicator.
        if (!screen || load != screen->load_) return;
        screen->stopLoading();
        if (!success || !store) {
          screen->showFailMessage(msg);
          return;
        }
        // The banner is fetched even when the store has no id; the goods types are fetched only
        // once an id is present.
        screen->loadBanner(load);
        if (!store->storeId || store->storeId->empty()) return;
        screen->storeName_ = store->storeName.value_or("");
        screen->setTitle(screen->storeName_);
        screen->store_ = store;
        screen->shopId_ = store->shopId.value_or("");
        screen->venderId_ = store->venderId.value_or("");
        // The same load number is passed down, so a newer load also drops these follow-up replies.
        screen->loadGoodsTypes(load);
      });
}

void SuperMarketInfoViewController::loadBanner(uint64_t load) {
  startLoading(std::nullopt);
  std::weak_ptr<SuperMarketInfoViewController> weak = self();
  SuperMarketManager::sharedFreshManager().getStoreBanner(
      Json{{"bizCode", strStoreID}, {"bizType", "3"}, {"imgType", "0"}}, nullptr, "POST",
      [weak, load](bool success, const std::optional<std::string>& msg,
                   const std::vector<std::shared_ptr<StoreBannerModel>>& models) {
        auto screen = weak.lock();
        if (!screen || !screen->replyArrived(load, success, msg)) return;
        screen->banners_ = storeBannerEntries(models);
        // With no entries, the table keeps whatever header it already had.
        if (screen->banners_.empty()) return;
        const double width = screen->view()->width();
        screen->banner_ = std::make_shared<ScrLoop>(
            ui::Rect{0, 0, width, ui::Screen::main().bounds().width() * 120 / 320}, screen->banners_);
        screen->banner_->delegate = std::static_pointer_cast<ScrLoopDelegate>(screen);
        screen->table_->setTableHeaderView(screen->banner_);
      });
}

void SuperMarketInfoViewController::loadGoodsTypes(uint64_t load) {
  startLoading(std::nullopt);
  std::weak_ptr<SuperMarketInfoViewController> weak = self();
  SuperMarketManager::sharedFreshManager().getStoreGoodsType(
      Json{{"storeId", strStoreID}}, Json{{"bizType", "3"}}, "POST",
      [weak, load](bool success, const std::optional<std::string>& msg,
                   const std::vector<std::shared_ptr<StoreGoodsModel>>& types) {
        auto screen = weak.lock();
        if (!screen || !screen->replyArrived(load, success, msg)) return;
        screen->goodsTypes_ = types;
        // Reloading makes the table ask for one row per type through the data source methods
        // below.
        screen->table_->reloadData();
      });
}

bool SuperMarketInfoViewController::replyArrived(uint64_t load, bool success, const std::optional<std::string>& msg) {
  // The number is checked before stopLoading, so a stale reply leaves the current load's indicator
  // alone.
  if (load != load_) return false;
  stopLoading();
  if (!success) showFailMessage(msg);
  return success;
}

void SuperMarketInfoViewController::netWorkChange(const sys::Notification& notification) {
  if (isNetworkLost(notification)) {
    // The offline view appears only while no store has loaded; a page already showing a store
    // stays as it is.
    if (!store_) outNetView_->show();
    return;
  }
  outNetView_->setHidden(true);
  // Regaining the network hides that view and reloads from the start, which supersedes any load in
  // flight.
  loadStore();
}

void SuperMarketInfoViewController::toggleSearchMode() {
  // Toggling goes by whether the bar shows a title view, not by searchMode_.
  if (navigationItem()->titleView()) {
    leaveSearchMode();
    return;
  }
  searchMode_ = true;
  StoreHomeSearchBox::open(navigationItem(), searchBox_, barButton_);
}

void SuperMarketInfoViewController::leaveSearchMode() {
  searchMode_ = false;
  auto item = navigationItem();
  std::weak_ptr<SuperMarketInfoViewController> weak = self();
  // The title is swapped inside the animation. The screen is held weakly, so it is left untouched
  // if it is gone by then.
  ui::View::animate(0.3, [item, weak] {
    item->setTitleView(nullptr);
    if (auto screen = weak.lock()) {
      screen->setTitle(screen->storeName_);
      screen->showSearchButton();
    }
  });
  // Resigning the field ends editing, which also dismisses the keyboard.
  searchBox_->searchTextField->resignFirstResponder();
}

StoreHomeIds SuperMarketInfoViewController::storeIds() const { return {venderId_, shopId_, strStoreID}; }

void SuperMarketInfoViewController::searchTextFieldClickedReturn() {
  view()->endEditing(true);
  // The text is cleared only when the opener returns true.
  if (StoreHomeOpeners::openKeywordSearch(*this, searchBox_->getSearchText(), storeIds(), false)) {
    searchBox_->setSearchText("");
  }
}

void SuperMarketInfoViewController::btnDown(int32_t index, ui::Button&) {
  // The tapped index is looked up in banners_, the list the banner was built from.
  StoreHomeOpeners::openBanner(*this, banners_, index);
}

int SuperMarketInfoViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(goodsTypes_.size());
}

std::shared_ptr<ui::TableViewCell> SuperMarketInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<HomePageCatalogueCell>(
      table.dequeueReusableCellWithIdentifier(HomePageCatalogueCell::kReuseIdentifier));
  // A reused cell of another class casts to null, and a fresh one is made instead.
  if (!cell) cell = std::make_shared<HomePageCatalogueCell>();
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  // An out-of-range row gets a blank cell instead of reading past goodsTypes_.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= goodsTypes_.size()) return cell;
  const auto& type = *goodsTypes_[static_cast<size_t>(indexPath.row)];
  // Colours follow the row's position, not the type, so reordering the list changes a type's
  // colour.
  const auto [panel, tags] = catalogueColors(static_cast<size_t>(indexPath.row));
  cell->catalogueBgView->setBackgroundColor(hexColor(panel, ui::Color::whiteColor()));
  cell->subcatalogueLableColor = hexColor(tags, ui::Color::whiteColor());
  // Only the first icon URL is used; a missing or non-array list falls back to a null Json.
  const Json& icon = type.iconUrls.is_array() && !type.iconUrls.empty() ? type.iconUrls.front() : Json();
  cell->catalogueTypeView->setImageWithURL(textOfValue(icon));
  cell->catalogueTypeLable->setText(type.cateName.value_or(""));
  cell->setSubcatalogue(sloganTags(type.cateSlogan));
  return cell;
}

std::shared_ptr<ui::View> SuperMarketInfoViewController::viewForFooterInSection(ui::TableView&, int) {
  // Each section ends in a 10-point white strip, matching heightForFooterInSection.
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 10});
  footer->setBackgroundColor(ui::Color::whiteColor());
  return footer;
}

void SuperMarketInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= goodsTypes_.size()) return;
  StoreHomeOpeners::openGoodsType(*this, *goodsTypes_[static_cast<size_t>(indexPath.row)], storeIds());
}

void SuperMarketInfoViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
  // Starting a drag ends search mode, which closes the box and the keyboard.
  if (searchMode_) leaveSearchMode();
}

}  // namespace mirevo
