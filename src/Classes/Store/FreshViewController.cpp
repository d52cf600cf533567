/*
 * Runs the fresh-food home of the current store. viewDidLoad sets up the search button and field,
 * builds the grid and requests the store info. Only when that request succeeds does it request the
 * banner, and also the goods types when the store has an id. Each of these replies appends to its
 * list and reloads the grid. The search field takes the title's place while open and closes on a
 * drag or when the screen goes away. Tile taps, banner taps and search returns go to
 * StoreHomeOpeners with the store's ids.
 */
#include "Classes/Store/FreshViewController.h"

#include "Classes/Store/GoodsTypeCell.h"
#include "Classes/Store/HeadBanner.h"
#include "Classes/Store/StoreDataManager.h"
#include "Classes/Store/StoreHomeSearchBox.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

// Gives this screen's shared pointer as its own type; shared_from_this requires that the screen
// already be owned by a shared_ptr.
std::shared_ptr<FreshViewController> FreshViewController::self() {
  return std::static_pointer_cast<FreshViewController>(shared_from_this());
}

void FreshViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  automaticallyAdjustsScrollViewInsets = false;
  // Read once here, so a later change of the current store does not reach this screen.
  storeId = StoreManager::shareInstance().storeId;
  auto me = self();
  barButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 36, 32});
  showSearchButton();
  barButton_->addTarget(me, &FreshViewController::showOrHiddenSearchaView, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(barButton_), false);
  searchTextField_ = SearchTextField::initWithFrame({20, 9.5, view()->width() - 90, 25}, 1);
  searchTextField_->delegate = std::static_pointer_cast<SearchTextFieldDelegate>(me);
  loadStoreInfo();
  buildGrid();
}

void FreshViewController::buildGrid() {
  const double width = view()->width();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  // Two tiles per row with 1-point gaps: on a 320-wide view each tile is 159 wide, and two tiles
  // plus the gap take 319 points.
  layout->itemSize = {width / 2 - 1, kTileHeight};
  // The banner header keeps a 320:120 shape against the screen width: 120 high on a 320-wide
  // screen, 150 on a 400-wide one.
  layout->headerReferenceSize = {width, ui::Screen::main().bounds().width() * 120 / 320};
  layout->minimumLineSpacing = 1;
  layout->minimumInteritemSpacing = 1;
  // The grid starts below the 64-point top bar and fills the rest of the view.
  grid_ = std::make_shared<ui::CollectionView>(ui::Rect{0, 64, width, view()->height() - 64}, layout);
  grid_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleWidth;
  grid_->setBackgroundColor(ui::Color::clearColor());
  grid_->registerCellClass(GoodsTypeCell::kReuseIdentifier, [] { return std::make_shared<GoodsTypeCell>(); });
  grid_->registerSupplementaryViewClass(ui::kCollectionElementKindSectionHeader, HeadBanner::kReuseIdentifier,
                                        [] { return std::make_shared<HeadBanner>(); });
  auto me = self();
  grid_->dataSource = std::static_pointer_cast<ui::CollectionViewDataSource>(me);
  grid_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
  view()->addSubview(grid_);
}

void FreshViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The bar holds the title and the search button, so it is shown again each time the screen
  // appears.
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, true);
}

void FreshViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Closes the search box without animation, so the screen comes back with its title and search
  // button.
  closeSearch(false);
}

std::string FreshViewController::storeName() const {
  // Empty until the store info arrives.
  return storeInfoModel_ ? storeInfoModel_->storeName.value_or("") : "";
}

StoreHomeIds FreshViewController::storeIds() const {
  // Before the store info arrives only the store id is known, and the vender and shop ids are
  // empty.
  if (!storeInfoModel_) return {"", "", storeId.value_or("")};
  return {storeInfoModel_->venderId.value_or(""), storeInfoModel_->shopId.value_or(""), storeId.value_or("")};
}

void FreshViewController::loadStoreInfo() {
  std::weak_ptr<FreshViewController> weak = self();
  FreshManager::sharedFreshManager().getStoreInfoModel(
      nullptr, Json{{"storeId", storeId.value_or("")}}, "POST",
      [weak](bool success, const std::optional<std::string>& msg, const std::shared_ptr<StoreInfoModel>& store) {
        auto screen = weak.lock();
        if (!screen) return;
        // A failure or a missing store ends the chain, so neither the banner nor the goods types
        // are requested.
        if (!success || !store) return screen->showFailMessage(msg);
        screen->storeInfoModel_ = store;
        screen->setTitle(screen->storeName());
        screen->loadBanner();
        // The goods types need the store id from the reply, so they are requested only when it is
        // non-empty.
        if (store->storeId && !store->storeId->empty()) screen->loadGoodsTypes();
      });
}

void FreshViewController::loadBanner() {
  // From here on the list is set, so the header is refreshed with it even while it is empty; the
  // reply appends to it.
  bannerList_ = std::vector<Json>();
  std::weak_ptr<FreshViewController> weak = self();
  FreshManager::sharedFreshManager().getStoreBanner(
      Json{{"bizCode", storeId.value_or("")}, {"bizType", "3"}, {"imgType", "0"}}, nullptr, "GET",
      [weak](bool success, const std::optional<std::string>& msg,
             const std::vector<std::shared_ptr<StoreBannerModel>>& models) {
        auto screen = weak.lock();
        if (!screen) return;
        if (!success) return screen->showFailMessage(msg);
        auto entries = storeBannerEntries(models);
        screen->bannerList_->insert(screen->bannerList_->end(), entries.begin(), entries.end());
        screen->grid_->reloadData();
      });
}

void FreshViewController::loadGoodsTypes() {
  goodsTypeList_.clear();
  std::weak_ptr<FreshViewController> weak = self();
  FreshManager::sharedFreshManager().getStoreGoodsType(
      Json{{"storeId", storeInfoModel_->storeId.value_or("")}}, Json{{"bizType", "3"}}, "GET",
      [weak](bool success, const std::optional<std::string>& msg,
             const std::vector<std::shared_ptr<StoreGoodsModel>>& types) {
        auto screen = weak.lock();
        if (!screen) return;
        if (!success) return screen->showFailMessage(msg);
        screen->goodsTypeList_.insert(screen->goodsTypeList_.end(), types.begin(), types.end());
        screen->grid_->reloadData();
      });
}

// ---------------------------------------------------------------- search box

void FreshViewController::showSearchButton() { StoreHomeSearchBox::showSearchPicture(*barButton_); }

void FreshViewController::showOrHiddenSearchaView() {
  // A tap while the box is open closes it, so the bar button toggles the box.
  if (beginSearch_) return closeSearch(true);
  beginSearch_ = true;
  StoreHomeSearchBox::open(navigationItem(), searchTextField_, barButton_);
}

void FreshViewController::closeSearch(bool animated) {
  // The flag drops at once, before any animation ends, so a drag or tap during the animation does
  // not start a second close.
  beginSearch_ = false;
  std::weak_ptr<FreshViewController> weak = self();
  // Holds the screen weakly so that the animation block does not keep the screen alive.
  const auto close = [weak] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->navigationItem()->setTitleView(nullptr);
    screen->setTitle(screen->storeName());
    screen->showSearchButton();
  };
  if (animated) {
    ui::View::animate(0.3, close);
  } else {
    close();
  }
  // The keyboard goes down both with and without animation, outside the animation block.
  searchTextField_->searchTextField->resignFirstResponder();
}

void FreshViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
  // A drag of the grid closes an open search box with animation.
  if (beginSearch_) closeSearch(true);
}

void FreshViewController::searchTextFieldClickedReturn() {
  view()->endEditing(true);
  // The field is cleared only when openKeywordSearch reports true; otherwise the text stays in it.
  if (StoreHomeOpeners::openKeywordSearch(*this, searchTextField_->getSearchText(), storeIds(), true)) {
    searchTextField_->setSearchText("");
  }
}

// ---------------------------------------------------------------- grid

int FreshViewController::numberOfItemsInSection(ui::CollectionView&, int) {
  return static_cast<int>(goodsTypeList_.size());
}

std::shared_ptr<ui::CollectionViewCell> FreshViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                    ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<GoodsTypeCell>(
      grid.dequeueReusableCell(GoodsTypeCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<GoodsTypeCell>();
  cell->setBackgroundColor(ui::Color::whiteColor());
  // A row past the list gets a blank white cell.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= goodsTypeList_.size()) return cell;
  const auto& type = *goodsTypeList_[static_cast<size_t>(indexPath.row)];
  // The tile uses the first icon address. If there are no icons or iconUrls is not an array, a
  // null Json goes to textOfValue instead.
  const Json& icon = type.iconUrls.is_array() && !type.iconUrls.empty() ? type.iconUrls.front() : Json();
  cell->imageView->setImageWithURL(textOfValue(icon));
  cell->titleLabel->setText(type.cateName.value_or(""));
  cell->detailLable->setText(sloganWithBlanks(type.cateSlogan));
  return cell;
}

std::shared_ptr<ui::CollectionReusableView> FreshViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& grid, const std::string& kind, ui::IndexPath indexPath) {
  auto header = std::dynamic_pointer_cast<HeadBanner>(
      grid.dequeueReusableSupplementaryView(kind, HeadBanner::kReuseIdentifier, indexPath));
  // With no header, or before the banner request starts, the header is returned as dequeued,
  // without a refresh.
  if (!header || !bannerList_) return header;
  header->refresh(*bannerList_);
  // Banner taps come back to btnDown with the index of the tapped banner.
  header->scrLoop->delegate = std::static_pointer_cast<ScrLoopDelegate>(self());
  return header;
}

void FreshViewController::didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= goodsTypeList_.size()) return;
  // A tile tap opens that goods type's list with the store's ids.
  StoreHomeOpeners::openGoodsType(*this, *goodsTypeList_[static_cast<size_t>(indexPath.row)], storeIds());
}

void FreshViewController::btnDown(int32_t index, ui::Button&) {
  // Before the banner request starts, the opener gets an empty list.
  StoreHomeOpeners::openBanner(*this, bannerList_.value_or(std::vector<Json>()), index);
}

}  // namespace mirevo
