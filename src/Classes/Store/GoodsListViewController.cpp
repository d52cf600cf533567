/*
 * The goods grid of one store: a sort bar on top, a collection of goods cells, and a cart bar with
 * total, count and a go-to-cart button, plus an empty-result view and an out-of-network view.
 * receiveSearchResult copies the search inputs, then builds and sends the request on searchQueue_.
 * searchEnded applies a reply only when it belongs to the latest search (searchGeneration_), and
 * the cart summary keeps the same rule with cartGeneration_. isBlock closes paging from each
 * search's start until goods arrive, and lastSearchFailed_ makes the next appearance or network
 * return ask for the failed page again. Sort taps and a category chosen in the panel restart from
 * page 1; scrolling to the end asks for the next page.
 */
#include "Classes/Store/GoodsListViewController.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/GoodsListViewCell.h"
#include "Classes/Store/StoreClick.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CartAnimation.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

constexpr const char* kLoginGoneNotification = "noneLogin";

// The pink button of the cart bar and the empty view.
std::shared_ptr<ui::Button> barButton(const std::string& title, const ui::Rect& frame) {
  auto button = std::make_shared<ui::Button>(frame);
  const ui::EdgeInsets caps{6, 6, 6, 6};
  button->setBackgroundImage(ui::Image::named("supermarket_button").resizable(caps), ui::kControlStateNormal);
  button->setBackgroundImage(ui::Image::named("supermarket_button-press").resizable(caps),
                             ui::kControlStateHighlighted);
  button->titleLabel()->setFont(ui::Font::named("Helvetica-Bold", 15));
  button->setTitle(title);
  return button;
}

}  // namespace

GoodsListViewController::GoodsListViewController() : network_(std::make_shared<BrisaNetWork>()) {}

GoodsListViewController::~GoodsListViewController() = default;

std::shared_ptr<GoodsListViewController> GoodsListViewController::self() {
  return std::static_pointer_cast<GoodsListViewController>(shared_from_this());
}

void GoodsListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  automaticallyAdjustsScrollViewInsets = false;
  // The sort bar, collection and error view are placed from this top.
  const double top = 64;
  buildSortBar(top);
  buildCollection(top);
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  errorView_ = std::make_shared<AddressErrorView>(view()->bounds());
  errorView_->setFrame({0, top, view()->width(), view()->height()});
  errorView_->setHidden(true);
  view()->addSubview(errorView_);
  auto& center = sys::NotificationCenter::defaultCenter();
  // The observers hold the grid weakly; each ScopedObserver removes its observer when replaced or
  // destroyed.
  std::weak_ptr<GoodsListViewController> weak = self();
  categoryObserver_ = sys::ScopedObserver(
      center, center.addObserver(kShopCategorySetNotification, [weak](const sys::Notification& n) {
        if (auto grid = weak.lock()) grid->shopCategory(n);
      }));
  // A product's add may run from another screen too, the product page's.
  addsObserver_ = sys::ScopedObserver(
      center, center.addObserver(ShopCarDataManager::kAddsChangedNotification, [weak](const sys::Notification&) {
        if (auto grid = weak.lock()) grid->showAddsRunning();
      }));
  // Built after the collection, as its frame starts at the collection's bottom. showErrorView
  // needs both bars to exist.
  buildCartBar();
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void GoodsListViewController::buildSortBar(double top) {
  sortBar_ = SortBarView::make(top, view()->width());
  for (const auto& button : sortBar_->buttons()) {
    button->addTarget(self(), &GoodsListViewController::clickedSortButton, ui::kControlEventTouchUpInside);
  }
  sortBar_->show(sort_);
  view()->addSubview(sortBar_);
}

void GoodsListViewController::buildCollection(double top) {
  const double width = view()->width();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  // Two columns: on a 320-point screen each item is 145 wide, and 10 + 145 + 10 + 145 + 10 = 320.
  layout->itemSize = {width / 2 - 15, GoodsListViewCell::cellHeight()};
  layout->minimumInteritemSpacing = 10;
  layout->minimumLineSpacing = 10;
  layout->sectionInset = {10, 10, 10, 10};
  // The collection fills what the sort bar and cart bar leave below the top.
  const double height = view()->height() - top - kSortBarHeight - kCartBarHeight;
  collection_ = std::make_shared<ui::CollectionView>(ui::Rect{0, top + kSortBarHeight, width, height}, layout);
  collection_->setBackgroundColor(ui::Color::clearColor());
  collection_->registerCellClass(GoodsListViewCell::kReuseIdentifier,
                                 [] { return std::make_shared<GoodsListViewCell>(ui::Rect{}); });
  collection_->dataSource = std::static_pointer_cast<ui::CollectionViewDataSource>(self());
  collection_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
  view()->addSubview(collection_);
}

void GoodsListViewController::buildCartBar() {
  const double width = view()->width();
  cartBar_ = std::make_shared<ui::View>(ui::Rect{0, collection_->bottom(), width, kCartBarHeight});
  cartBar_->tag = kCartBarTag;
  cartBar_->setBackgroundColor(ui::Color::rgb255(138, 58, 82));
  totalPriceLabel_ = std::make_shared<ui::Label>(ui::Rect{12, 3, 200, 30});
  totalPriceLabel_->setFont(ui::Font::systemFont(15));
  totalPriceLabel_->setTextColor(ui::Color::whiteColor());
  itemCountLabel_ = std::make_shared<ui::Label>(ui::Rect{12, 24, 200, 20});
  itemCountLabel_->setFont(ui::Font::systemFont(12));
  itemCountLabel_->setTextColor(hexColor("#e3809e"));
  auto goCart = barButton(kGoCartTitle, {width - 109, 8, 99, 36});
  goCart->addTarget(self(), &GoodsListViewController::goCartAction, ui::kControlEventTouchUpInside);
  cartBar_->addSubview(totalPriceLabel_);
  cartBar_->addSubview(itemCountLabel_);
  cartBar_->addSubview(goCart);
  view()->addSubview(cartBar_);
}

void GoodsListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The cart may have changed meanwhile.
  if (!searchAgainIfNeeded()) getShopCutInfo();
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<GoodsListViewController> weak = self();
  // The network observer lives only while the grid is on screen; viewWillDisappear drops it.
  netObserver_ = sys::ScopedObserver(
      center, center.addObserver(kNetStatusChangeNotification, [weak](const sys::Notification& n) {
        if (auto grid = weak.lock()) grid->netWorkChange(n);
      }));
}

void GoodsListViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  netObserver_.reset();
}

bool GoodsListViewController::searchAgainIfNeeded() {
  // The page that failed is asked for again: the first page of the search
  // the bar shows, or the further page the list lacks.
  if (lastSearchFailed_) {
    receiveSearchResult();
    return true;
  }
  // Goods already shown stay: asking for the current page again would
  // append it a second time.
  if (resultArray.empty()) {
    receiveSearchResult();
    return true;
  }
  return false;
}

void GoodsListViewController::receiveSearchResult() {
  if (searchType != 0 && searchType != 1) return;
  GoodsSearch search;
  search.searchType = searchType;
  search.searchTitle = searchTitle;
  search.catId = catId;
  search.venderId = venderId;
  search.shopId = shopId;
  search.page = currentPage;
  search.orderType = currentOrderType;
  search.userLocation = AddressManager::sharedAddressManager().getCurrentLocation();
  search.cartUuid = commonUtilityTable.sharedDeviceId();
  // isBlock stays set until goods arrive, so scrolling asks for no other page meanwhile.
  isBlock = true;
  searching_ = true;
  startLoading(std::nullopt);
  // Raising the generation makes every reply still on its way from an earlier search be ignored.
  const int64_t generation = ++searchGeneration_;
  const bool category = searchType == 1;
  // The page is kept with the reply, so setViewInfo knows whether to replace the list or append to
  // it.
  const int64_t page = currentPage;
  std::weak_ptr<GoodsListViewController> weak = self();
  auto network = network_;
  // Built and started one after the other on the grid's own queue, from
  // the inputs as they stood when asked.
  searchQueue_->async([weak, network, search, generation, category, page] {
    const auto request = goodsSearchRequest(search);
    if (!request) return;
    auto setup = BrisaRequestSetupModel::model();
    setup->functionId = request->functionId;
    setup->reqeustMethod = "POST";
    setup->params = request->params;
    setup->specialParams = request->specialParams;
    network->startWithSetup(
        setup,
        [weak, generation, category, page](const sys::Result<Json>& outcome) {
          auto grid = weak.lock();
          if (!grid) return;
          // A failed network call passes no reply, which readGoodsReply reads as Failed.
          grid->searchEnded(generation, page, category,
                            outcome.ok() ? std::optional<Json>(outcome.value()) : std::nullopt);
        },
        [] {});
  });
}

void GoodsListViewController::searchEnded(int64_t generation, int64_t page, bool category,
                                          const std::optional<Json>& reply) {
  // A newer search has been asked for: this reply would show a list that
  // is no longer wanted.
  if (generation != searchGeneration_) return;
  searching_ = false;
  // Only category searches clear the out-of-network and empty views before the reply is read.
  if (category) {
    outNetView_->setHidden(true);
    showErrorView(false);
  }
  stopLoading();
  const GoodsReply read = readGoodsReply(reply);
  // An Empty or Goods reply clears the flag, so only refused or failed pages are asked for again.
  lastSearchFailed_ = read.kind == GoodsReplyKind::Refused || read.kind == GoodsReplyKind::Failed;
  switch (read.kind) {
    case GoodsReplyKind::Goods:
      setViewInfo(read, page);
      return;
    case GoodsReplyKind::Empty:
      // isBlock is not cleared here, so an empty result asks for no further page.
      showErrorView(true);
      return;
    case GoodsReplyKind::Refused:
    case GoodsReplyKind::Failed:
      // Paging stays closed and the page counter on the page that failed:
      // the drag that asked for it would otherwise ask again at each of its
      // steps. A search that brings goods opens it again (an appearance or
      // the network's return asks for that page once more).
      if (category && !read.msg) outNetView_->show();
      showFailMessage(read.msg);
      return;
  }
}

void GoodsListViewController::setViewInfo(const GoodsReply& reply, int64_t page) {
  isBlock = false;
  showErrorView(false);
  // Page 1 replaces the list; later pages append to it. Elements that are not objects are skipped.
  if (page == 1) resultArray.clear();
  // currentTotal is what scrolling compares the shown count against.
  currentTotal = reply.count;
  for (const Json& element : reply.goods) {
    if (element.is_object()) resultArray.push_back(GoodsByKeywordModel::initWithJsonDictionary(element));
  }
  collection_->reloadData();
  // A new first page shows from its top, not where the old list was left.
  if (page == 1) collection_->setContentOffset({0, 0});
  getShopCutInfo();
}

void GoodsListViewController::showErrorView(bool show) {
  sortBar_->setHidden(show);
  cartBar_->setHidden(show);
  errorView_->setErrorText(std::string(kEmptyText));
  errorView_->setImgStr(std::string("no_search_result"));
  // The go-home button is made once, 10 points under the error picture, or at 250 without one.
  if (!goHomeButton_) {
    const auto picture = errorView_->errorImgView();
    const double pictureBottom = picture ? picture->bottom() : 250;
    goHomeButton_ = barButton(kGoHomeTitle, {(errorView_->width() - 99) / 2, pictureBottom + 10, 99, 36});
    goHomeButton_->addTarget(self(), &GoodsListViewController::goBackHome, ui::kControlEventTouchUpInside);
    errorView_->addSubview(goHomeButton_);
  }
  errorView_->setHidden(!show);
  // Showing the empty view also empties the list, so no old goods remain under it.
  if (show) {
    resultArray.clear();
    collection_->reloadData();
  }
}

void GoodsListViewController::goBackHome() {
  auto stack = navigationController();
  if (!stack) return;
  auto screens = stack->viewControllers();
  // The container and the screen that opened it go; a stack of two holds
  // nothing but the root below them.
  if (screens.size() >= 3) {
    screens.resize(screens.size() - 2);
    stack->setViewControllers(screens, false);
  } else {
    stack->popToRootViewControllerAnimated(false);
  }
}

void GoodsListViewController::clickedSortButton(ui::Button& sender) {
  const auto next = sortBar_->press(sort_, sender);
  // No new state means the tap changes nothing and no search runs.
  if (!next) return;
  sort_ = *next;
  currentOrderType = sort_.orderType;
  oldSelectIndex = next->selected;
  // Page 1 makes setViewInfo replace the list in the new order.
  currentPage = 1;
  receiveSearchResult();
  uploadClick(storeClick("ClickSortBtn", ""));
}

void GoodsListViewController::shopCategory(const sys::Notification& notification) {
  const auto* chosen = std::any_cast<Json>(&notification.object);
  currentPage = 1;
  searchType = 1;
  // The category id is kept as text; a missing object gives an empty text.
  catId = chosen ? textOfValue(valueForKey(*chosen, "id")) : std::string();
  receiveSearchResult();
}

void GoodsListViewController::netWorkChange(const sys::Notification& notification) {
  if (isNetworkLost(notification)) {
    // A lost network shows its view only over an empty list.
    if (resultArray.empty()) outNetView_->show();
    return;
  }
  outNetView_->setHidden(true);
  // The last known probe status still says there is no network, so nothing is asked for.
  if (outNetView_->canShow()) return;
  // The network's return comes as one notification from each of the
  // monitors watching it: the search still on its way answers them all.
  if (searching_) return;
  // The same recovery as an appearance: repeat a failed or empty search, otherwise refresh the
  // cart.
  if (!searchAgainIfNeeded()) getShopCutInfo();
}

void GoodsListViewController::addGoods2ShopCat(ui::Button& sender) {
  if (!AccountManager::shareInstance().isLogin) {
    // Login success and failure both return to the root and post the login-gone notification.
    auto backToRoot = [weak = std::weak_ptr<GoodsListViewController>(self())] {
      if (auto grid = weak.lock(); grid && grid->navigationController()) {
        grid->navigationController()->popToRootViewControllerAnimated(true);
      }
      sys::NotificationCenter::defaultCenter().post(kLoginGoneNotification);
    };
    LoginView::shareInstance().addSelfToVC(self(), backToRoot, backToRoot, [] {});
    return;
  }
  // The tag is the row set in cellForItemAtIndexPath; the list may have changed since, so it is
  // checked again.
  if (sender.tag < 0 || static_cast<size_t>(sender.tag) >= resultArray.size()) return;
  const auto record = resultArray[static_cast<size_t>(sender.tag)];
  // No ware id, or an add for this ware already running, means no second request.
  if (!record->wareIdText() || addRuns(*record)) return;
  const auto& address = AddressManager::sharedAddressManager();
  std::weak_ptr<GoodsListViewController> weak = self();
  ShopCarDataManager::sharedShopCarDataManager().addShopCarWithSkuModel(
      SKUModel::make(record->wareid, "1"), nullptr, false, address.longitude, address.latitude, shopId, true,
      [weak, record](bool success, const std::string& message, const std::optional<ShopCarLines>&) {
        auto grid = weak.lock();
        if (!grid) return;
        if (!success) {
          grid->showFailMessage(message);
          return;
        }
        record->bIncart = true;
        grid->showAdd2ShopCutView();
        CartAnimation::addtoCartAnimation(grid->view(), record->imageText(), 100, 300);
      });
  uploadClick(storeClick("addGoods2ShopCat", ""));
}

bool GoodsListViewController::addRuns(const GoodsByKeywordModel& record) {
  const auto wareId = record.wareIdText();
  return wareId && ShopCarDataManager::sharedShopCarDataManager().isAdding(*wareId);
}

void GoodsListViewController::showAddsRunning() {
  // Only visible cells are updated; others get their state in cellForItemAtIndexPath.
  for (const auto& shown : collection_->visibleCells()) {
    const auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(shown);
    const auto at = cell ? collection_->indexPathForCell(*cell) : std::nullopt;
    if (!at || at->row < 0 || static_cast<size_t>(at->row) >= resultArray.size()) continue;
    cell->add2CatBtn->setEnabled(!addRuns(*resultArray[static_cast<size_t>(at->row)]));
  }
}

void GoodsListViewController::showAdd2ShopCutView() {
  getShopCutInfo();
  collection_->reloadData();
}

void GoodsListViewController::getShopCutInfo() {
  startLoading(std::nullopt);
  // Only the answer to the latest cart request is applied, and only that one stops the loading
  // view.
  const int64_t generation = ++cartGeneration_;
  const auto& address = AddressManager::sharedAddressManager();
  std::weak_ptr<GoodsListViewController> weak = self();
  ShopCarDataManager::sharedShopCarDataManager().getShopCarListLongitude(
      address.longitude, address.latitude, shopId, true,
      [weak, generation](bool success, const std::string&, const std::optional<ShopCarLines>&) {
        auto grid = weak.lock();
        if (!grid || generation != grid->cartGeneration_) return;
        grid->stopLoading();
        if (success) grid->setShopCutInfo();
      });
}

void GoodsListViewController::setShopCutInfo() {
  const auto& cart = ShopCarDataManager::sharedShopCarDataManager();
  // For example, 3 goods read "共3件商品".
  itemCountLabel_->setText("共" + std::to_string(cart.totalShopCarNumber) + "件商品");
  totalPriceLabel_->setText("￥" + cart.totalPrice);
}

void GoodsListViewController::goCartAction() {
  // The last known status of the probe host: no probe holds the tap.
  if (outNetView_->canShow()) {
    outNetView_->show();
    return;
  }
  auto cart = std::make_shared<ShoppingCarVC>();
  // The cart screen gets this grid's shopId as its storeId.
  cart->storeId = shopId;
  if (auto stack = navigationController()) stack->pushViewController(cart, true);
  uploadClick(storeClick("goCart", "", std::string("ShoppingCarVC"), std::string("商品ID")));
}

int GoodsListViewController::numberOfItemsInSection(ui::CollectionView&, int) {
  return static_cast<int>(resultArray.size());
}

std::shared_ptr<ui::CollectionViewCell> GoodsListViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                       ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(
      view.dequeueReusableCell(GoodsListViewCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<GoodsListViewCell>(ui::Rect{});
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= resultArray.size()) return cell;
  // The tag carries the row to addGoods2ShopCat.
  cell->add2CatBtn->tag = indexPath.row;
  // Reused cells keep their old targets; removing them first makes one tap add once.
  cell->add2CatBtn->removeTarget(nullptr, ui::kControlEventTouchUpInside);
  cell->add2CatBtn->addTarget(self(), &GoodsListViewController::addGoods2ShopCat, ui::kControlEventTouchUpInside);
  cell->showRecord(*resultArray[static_cast<size_t>(indexPath.row)]);
  cell->add2CatBtn->setEnabled(!addRuns(*resultArray[static_cast<size_t>(indexPath.row)]));
  return cell;
}

void GoodsListViewController::didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= resultArray.size()) return;
  const auto& record = resultArray[static_cast<size_t>(indexPath.row)];
  auto page = std::make_shared<WareInfoBVC>();
  page->wareId = record->wareIdText();
  page->venderId = record->venderIdText();
  // The product page's storeId takes this grid's shopId and its shopId takes venderId.
  page->storeId = shopId;
  page->shopId = venderId;
  if (auto stack = navigationController()) stack->pushViewController(page, true);
  uploadClick(storeClick("ClickWareDetail", "", std::string("WareInfoBVC"), std::string("商品ID")));
}

void GoodsListViewController::scrollViewDidScroll(ui::ScrollView& view) {
  if (!shouldLoadNextPage(view, static_cast<int64_t>(resultArray.size()), currentTotal, isBlock)) return;
  // receiveSearchResult sets isBlock at once, so the same drag asks for this page only once.
  currentPage += 1;
  receiveSearchResult();
}

}  // namespace mirevo
