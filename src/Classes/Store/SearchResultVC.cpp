/*
 * Builds the results screen: its own title bar, a sort bar, the table and a floating cart.
 * receiveSearchResult picks the road for searchType, numbers the search and sends it off the main
 * thread. searchEnded drops any reply that is no longer the newest, then appends the page or rolls
 * paging back. Scrolling asks for the next page, while sorting or a category pick starts again
 * from page 1. The cart count is numbered the same way, so only the newest count is shown.
 */
#include "Classes/Store/SearchResultVC.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/NetService/QZNetServiceSearch.h"
#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/ResultCell.h"
#include "Classes/Store/StoreSlideVC.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

const sys::Setting kSearchGatewayUrl{"SEARCH_GATEWAY_URL", "https://gw.mirevo.com/client?functionId="};

namespace {

// The facade's list for a search of the facade's kinds (blocks its thread).
QZNetServiceSearch::GoodsList facadeSearch(const GoodsSearch& search) {
  const FacadeText location = search.userLocation;
  const FacadeText order = search.orderType;
  const int page = static_cast<int>(search.page);
  // Kinds 100 and 101 both fall to the keyword search. The page is narrowed to int for the
  // facade's calls.
  switch (search.searchType) {
    case kSearchByCategoryOfVender:
      return QZNetServiceSearch::searchByCatInVender(search.venderId, optionalTextOfValue(search.catId), location,
                                                     kFacadeLocalType, order, page, kResultPageSize);
    case kSearchWithinAnHour:
      return QZNetServiceSearch::searchAnHourGoodsByRadius(kWithinAnHourRadius, location, kFacadeLocalType, order,
                                                           page, kResultPageSize);
    default:
      return QZNetServiceSearch::searchGoodsByKeyword(search.searchTitle, location, kFacadeLocalType, order, page,
                                                      kResultPageSize);
  }
}

}  // namespace

SearchResultVC::SearchResultVC() = default;
SearchResultVC::~SearchResultVC() = default;

void SearchResultVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  isBlock = false;
  currentPage = 1;
  currentOrderType = kSortByDistance;
  automaticallyAdjustsScrollViewInsets = false;
  addNavBarView();
  // The sort bar sits under the 64-point title bar, and the table starts under both.
  addSortView(kTitleBarHeight);
  addTable(kTitleBarHeight + SortBarView::kHeight);
  addShopCarView();
  getShopCarNumber();
  // The first search uses whatever kind and inputs the opener set before the view loaded.
  receiveSearchResult();
  // The observer holds the screen weakly and lives in categoryObserver_. A category picked
  // elsewhere then reruns the search as an in-store category search.
  categoryObserver_ = sys::observeWhileAlive(weakSelf<SearchResultVC>(), kShopCategorySetNotification,
                                             [](SearchResultVC& screen, const auto& n) { screen.shopCategory(n); });
}

void SearchResultVC::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, true);
  // Coming back from a pushed page resets the paging counters but keeps the rows already shown.
  currentPage = 1;
  currentTotal = 0;
}

void SearchResultVC::addNavBarView() {
  const double width = view()->width();
  auto bar = std::make_shared<ui::ImageView>(ui::Image::named("com_titlebar_bg"));
  bar->setFrame({0, 0, width, kTitleBarHeight});
  bar->userInteractionEnabled = true;
  // The label leaves 60 points at each side for the 44-point buttons; on a 375-point view it is
  // 255 wide.
  titleLabel_ = std::make_shared<ui::Label>(ui::Rect{60, 20, width - 120, 44});
  titleLabel_->setTextColor(ui::Color::whiteColor());
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setText(searchTitle.value_or(""));
  bar->addSubview(titleLabel_);

  bar->addSubview(makeBackButton({0, 20, 44, 44}));
  categoryButton_ = makeCategoryButton({width - 44, 20, 44, 44});
  bar->addSubview(categoryButton_);
  view()->addSubview(bar);
}

std::shared_ptr<ui::Button> SearchResultVC::makeBackButton(const ui::Rect& frame) {
  auto back = std::make_shared<ui::Button>(frame);
  back->setImage(ui::Image::named("actions_back_default"), ui::kControlStateNormal);
  back->setImage(ui::Image::named("actions_back_pressed"), ui::kControlStateHighlighted);
  back->addTarget(self<SearchResultVC>(), &SearchResultVC::backAction, ui::kControlEventTouchUpInside);
  return back;
}

std::shared_ptr<ui::Button> SearchResultVC::makeCategoryButton(const ui::Rect& frame) {
  auto category = std::make_shared<ui::Button>(frame);
  category->setImage(ui::Image::named("acitons_category01"), ui::kControlStateNormal);
  category->setImage(ui::Image::named("acitons_category15"), ui::kControlStateHighlighted);
  category->addTarget(self<SearchResultVC>(), &SearchResultVC::storeSiftVC, ui::kControlEventTouchUpInside);
  return category;
}

void SearchResultVC::setNavgationBar() {
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(makeBackButton({0, 0, 44, 44})));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(makeCategoryButton({0, 0, 44, 44})));
}

void SearchResultVC::addSortView(double top) {
  sortBar_ = SortBarView::make(top, view()->width());
  for (const auto& button : sortBar_->buttons()) {
    button->addTarget(self<SearchResultVC>(), &SearchResultVC::clickedSortButton, ui::kControlEventTouchUpInside);
  }
  // The bar first shows the default sort state.
  sortBar_->show(sort_);
  view()->addSubview(sortBar_);
}

void SearchResultVC::addTable(double top) {
  table_ = std::make_shared<ui::TableView>(ui::Rect{0, top, view()->width(), view()->height() - top});
  table_->setBackgroundColor(ui::Color::whiteColor());
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table_->registerCellClass(ResultCell::kReuseIdentifier, [] { return std::make_shared<ResultCell>(); });
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<SearchResultVC>());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<SearchResultVC>()));
  view()->addSubview(table_);
}

void SearchResultVC::addShopCarView() {
  const double side = 70;
  // The cart is centred and sits 15 points above the bottom. On a 375-point view it starts at x
  // 152.5, y height minus 85.
  shopCarView_ = ShopCarView::initWithFrame({(view()->width() - side) / 2, view()->height() - 15 - side, side, side});
  shopCarView_->delegate = std::static_pointer_cast<ShopCarViewDelegate>(self<SearchResultVC>());
  shopCarView_->button()->accessibilityLabel = kShopCarName;
  view()->addSubview(shopCarView_);
}

// A snapshot taken at send time, including the current location and page. catId is converted to a
// JSON value for the grid's body.
GoodsSearch SearchResultVC::currentSearch() const {
  GoodsSearch search;
  search.searchType = searchType;
  search.searchTitle = searchTitle;
  search.venderId = venderId;
  search.catId = jsonOfText(catId);
  search.orderType = currentOrderType;
  search.page = currentPage;
  search.userLocation = AddressManager::sharedAddressManager().getCurrentLocation();
  return search;
}

void SearchResultVC::receiveSearchResult() {
  const SearchRoad road = searchRoadOf(searchType);
  // With no road, nothing is sent, and neither the busy flag nor the search number changes.
  if (road == SearchRoad::None) return;
  isBlock = true;
  // Numbering before sending makes any reply still in flight stale. For example, a sort pressed
  // while search 2 (page 2) is out sends search 3, and the later reply to 2 is dropped.
  const int64_t generation = ++searchGeneration_;
  if (road == SearchRoad::InStore) {
    sendInStore(currentSearch(), generation);
  } else {
    sendThroughFacade(currentSearch(), generation);
  }
}

void SearchResultVC::sendInStore(const GoodsSearch& search, int64_t generation) {
  // Created on first use and reused. The task captures it, so the connection stays alive while the
  // request runs.
  if (!network_) network_ = std::make_shared<BrisaNetWork>();
  auto network = network_;
  auto weak = weakSelf<SearchResultVC>();
  sys::DispatchQueue::global().async([weak, network, search, generation] {
    const auto request = inStoreSearchRequest(search);
    if (!request) return;
    auto setup = BrisaRequestSetupModel::model();
    setup->functionId = request->functionId;
    setup->reqeustMethod = "POST";
    setup->params = request->params;
    setup->serverURL = kSearchGatewayUrl.value();
    // The page is captured so that searchEnded knows which page this reply answers, whatever
    // currentPage has become by then.
    const int64_t page = search.page;
    network->startWithSetup(
        setup,
        [weak, generation, page](const sys::Result<Json>& outcome) {
          if (auto screen = weak.lock()) {
            // A failed request becomes no page and takes the failure path in searchEnded.
            screen->searchEnded(generation, page,
                                readInStoreSearchReply(outcome.ok() ? std::optional<Json>(outcome.value()) : std::nullopt));
          }
        },
        [] {});
  });
}

void SearchResultVC::sendThroughFacade(const GoodsSearch& search, int64_t generation) {
  auto weak = weakSelf<SearchResultVC>();
  sys::DispatchQueue::global().async([weak, search, generation] {
    // The facade call blocks this background thread. The result returns to the main queue before
    // the screen is touched.
    const auto page = facadeResultPage(facadeSearch(search));
    sys::MainQueue::async([weak, generation, page, number = search.page] {
      if (auto screen = weak.lock()) screen->searchEnded(generation, number, page);
    });
  });
}

void SearchResultVC::searchEnded(int64_t generation, int64_t page, const std::optional<ResultPage>& result) {
  // A newer search (sort, category, next page) has been asked for since.
  if (generation != searchGeneration_) return;
  if (!result) {
    // On failure, the busy state and the page follow pagingAfterFailure. For example, page 3
    // failing puts currentPage back to 2 and reopens paging for the next drag only. Rows already
    // shown stay.
    const auto paging = pagingAfterFailure(page);
    currentPage = paging.currentPage;
    isBlock = paging.isBlock;
    pagingWaitsForDrag_ = paging.waitsForNewDrag;
    return;
  }
  isBlock = false;
  pagingWaitsForDrag_ = false;
  // The page the search was sent for, not the page now: a reappearance
  // meanwhile must not make a later page replace the list.
  if (page == 1) resultArray.clear();
  // The total is replaced by each reply, while goods are appended after earlier pages.
  currentTotal = result->total;
  resultArray.insert(resultArray.end(), result->goods.begin(), result->goods.end());
  table_->reloadData();
}

void SearchResultVC::clickedSortButton(ui::Button& sender) {
  // The bar gives none when the press makes no new sort; then nothing is resent.
  const auto next = sortBar_->press(sort_, sender);
  if (!next) return;
  sort_ = *next;
  currentOrderType = sort_.orderType;
  currentPage = 1;
  receiveSearchResult();
}

void SearchResultVC::shopCategory(const sys::Notification& notification) {
  // A notification whose object is not JSON leaves the category id and title empty. The category
  // search is still sent.
  const auto* chosen = std::any_cast<Json>(&notification.object);
  searchType = kSearchByCategoryInStore;
  catId = chosen ? textOfValue(valueForKey(*chosen, "id")) : std::string();
  const std::string name = chosen ? textOfValue(valueForKey(*chosen, "name")) : std::string();
  if (titleLabel_) titleLabel_->setText(name);
  currentPage = 1;
  receiveSearchResult();
}

void SearchResultVC::getShopCarNumber() {
  // Only the newest request's answer is applied; earlier answers arriving late are ignored.
  const int64_t generation = ++cartGeneration_;
  auto weak = weakSelf<SearchResultVC>();
  ShopCarDataManager::sharedShopCarDataManager().getShopCarNumberStoreId(
      shopId, true,
      [weak, generation](bool success, const std::optional<std::string>&, const std::optional<std::string>& count) {
        auto screen = weak.lock();
        if (!screen || generation != screen->cartGeneration_) return;
        // A failure or a missing count shows empty text.
        screen->shopCarView_->setShopCarProductNum(success && count ? Json(*count) : Json(""));
      });
}

void SearchResultVC::storeSiftVC(ui::Button& sender) {
  // The button's selection flips even when the parent is not a StoreSlideVC. Only then is the side
  // panel asked for.
  sender.setSelected(!sender.isSelected());
  if (auto container = std::dynamic_pointer_cast<StoreSlideVC>(parentViewController())) container->rightItemClick();
}

void SearchResultVC::backAction() {
  if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
}

void SearchResultVC::clickedShopCar() {
  auto cart = std::make_shared<ShoppingCarVC>();
  if (auto stack = navigationController()) stack->pushViewController(cart, true);
}

int SearchResultVC::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(resultArray.size()); }

std::shared_ptr<ui::TableViewCell> SearchResultVC::cellForRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<ResultCell>(view.dequeueReusableCell(ResultCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<ResultCell>();
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  // Out-of-range rows get an empty reused cell rather than reading past the list.
  if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < resultArray.size()) {
    cell->setResultCellData(*resultArray[static_cast<size_t>(indexPath.row)]);
  }
  return cell;
}

std::optional<double> SearchResultVC::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ResultCell::kHeight;
}

void SearchResultVC::didSelectRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) {
  view.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= resultArray.size()) return;
  const auto& hit = resultArray[static_cast<size_t>(indexPath.row)];
  auto page = std::make_shared<WareInfoBVC>();
  page->wareId = hit->wareIdText();
  page->venderId = hit->venderIdText();
  // A search over all stores names no store of its own; each hit names its.
  page->storeId = shopId ? shopId : hit->storeIdText();
  if (auto stack = navigationController()) stack->pushViewController(page, true);
}

// A new drag clears the wait left by a failed later page, so that page may be asked for again.
void SearchResultVC::scrollViewWillBeginDragging(ui::ScrollView&) { pagingWaitsForDrag_ = false; }

void SearchResultVC::scrollViewDidScroll(ui::ScrollView& view) {
  // Rows loaded, the server's total and whether paging is closed decide if the bottom was reached.
  // For example, after page 3 failed (currentPage 2), the next drag's scroll raises it to 3 again
  // and resends.
  if (!shouldLoadNextPage(view, static_cast<int64_t>(resultArray.size()), currentTotal,
                          isBlock || pagingWaitsForDrag_)) {
    return;
  }
  currentPage += 1;
  receiveSearchResult();
}

}  // namespace mirevo
