/*
 * Runs the product page. It stacks three sections (pictures, header, recommendations) in a content
 * view it serves as data source, keeps a cart bar at the bottom, and fetches the product after a
 * delay. The product reply fills a ProductModel that feeds the pager, the header and the cart bar.
 * The store reply sets the vender and shop ids and then drives the recommendations and the cart
 * queries. Callbacks hold the page weakly, except the store query, which keeps the page alive
 * until it is answered.
 */
#include "Classes/WareInfoB/WareInfoBVC.h"

#include <algorithm>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCartBarView.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Store/StoreDataManager.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/WareInfoB/WareBDetailView.h"
#include "Classes/WareInfoB/WareBImageView.h"
#include "Classes/WareInfoB/WareBLooks.h"
#include "Classes/WareInfoB/WareBRules.h"
#include "Classes/WareInfoB/WareRecommendView.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

WareInfoBVC::WareInfoBVC() { setTitle(kTitle); }

// Cancels the delayed fetch and clears the back-links that the DAO and the content view hold to
// this page.
WareInfoBVC::~WareInfoBVC() {
  sys::RunLoop::main().cancelPerforms(this);
  if (dao_) dao_->delegate.reset();
  if (contentView_) contentView_->dataSource.reset();
}

void WareInfoBVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Weak copies of this pointer go into the callbacks below.
  const auto me = self<WareInfoBVC>();
  const double width = screenWidth();
  const double height = screenHeight();
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
  setTitle(kTitle);

  contentView_ = std::make_shared<QZContentView>(view()->bounds());
  contentView_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleTopMargin;
  contentView_->setBackgroundColor(ui::Color::clearColor());
  contentView_->alwaysScrollable = true;
  contentView_->dataSource = std::static_pointer_cast<QZContentViewDataSource>(me);
  contentView_->setFootMargin(ShoppingCartBarView::myHeight());
  view()->addSubview(contentView_);

  // The pager's starting height is 214/320 of the width, and missing ids fall back to empty texts.
  imageView_ = WareBImageView::initWithFrame({0, 0, width, width * 214 / 320}, venderId.value_or(""),
                                             storeId.value_or(""));
  sections_.push_back(imageView_);

  // The header starts 60/320 of the width tall and grows once setWithModel runs; its identifier is
  // how header() finds it later.
  auto detail = WareBDetailView::initWithFrame({0, 0, width, width * 60 / 320});
  detail->identifier = WareBDetailView::kIdentifier;
  detail->wareInfoView()->delegate = std::static_pointer_cast<WareInfoCountDelegate>(me);
  sections_.push_back(detail);

  // The section order is pictures, header, recommendations; didFinishRequestWithFunctionId finds
  // the header's index by searching sections_.
  recommendView_ = WareRecommendView::initWithVenderId(venderId, shopId, storeId);
  sections_.push_back(recommendView_);
  contentView_->reloadData();

  cartBar_ = ShoppingCartBarView::init();
  cartBar_->setStoreType(storetype);
  cartBar_->setStoreId(storeId);
  // Both the bar's own add state and the cart manager's notice re-run showAddRuns, so the add
  // button follows either source.
  cartBar_->addingChanged = [weak = std::weak_ptr<WareInfoBVC>(me)](bool) {
    if (const auto page = weak.lock()) page->showAddRuns();
  };
  auto& center = sys::NotificationCenter::defaultCenter();
  addsObserver_ = sys::ScopedObserver(
      center, center.addObserver(ShopCarDataManager::kAddsChangedNotification,
                                 [weak = std::weak_ptr<WareInfoBVC>(me)](const sys::Notification&) {
                                   if (const auto page = weak.lock()) page->showAddRuns();
                                 }));
  // Runs once now so the button matches the current state before any change arrives.
  showAddRuns();
  // Above version 69 the bar moves 64 points lower; e.g. on a 568 screen with a 49 bar, the top is
  // 455 without the lift and 519 with it, which puts the bar on the bottom edge.
  const double lift = commonUtilityTable.systemVersionTimesTen() > 69 ? 64 : 0;
  const double barHeight = ShoppingCartBarView::myHeight();
  cartBar_->setFrame({0, height - 20 - 44 - barHeight + lift, cartBar_->width(), barHeight});
  // The bar keeps to the bottom edge when the view is fitted under the
  // navigation bar.
  cartBar_->autoresizingMask = ui::kFlexibleTopMargin;
  view()->addSubview(cartBar_);

  // The fetch is delayed by kFetchDelay and registered under this page so the destructor can
  // cancel it.
  sys::RunLoop::main().performAfter(this, "fetchWareData", sys::Seconds(kFetchDelay),
                                    [weak = std::weak_ptr<WareInfoBVC>(me)] {
                                      if (auto page = weak.lock()) page->fetchWareData();
                                    });
  initOutNetView();
}

void WareInfoBVC::initOutNetView() {
  // The no-network view starts hidden; storeArrived and netWorkChange show or hide it.
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

// The base class's appearance is left out on purpose: it shows nothing
// the page wants.
void WareInfoBVC::viewWillAppear(bool) {
  if (auto stack = navigationController()) {
    stack->setNavigationBarHidden(false, true);
    stack->setToolbarHidden(true);
  }
  // With both ids known the cart can be queried at once; otherwise the store reply must supply
  // them first.
  if (shopId && venderId) {
    getCartShopSumAndPrice();
    getCartShopSkuCount();
  } else {
    initStoreData();
  }
  auto& center = sys::NotificationCenter::defaultCenter();
  // Reassigning replaces any earlier observer, and viewWillDisappear drops it, so network changes
  // only reach a page that is shown.
  netObserver_ = sys::ScopedObserver(
      center, center.addObserver(kNetStatusChangeNotification, [weak = weak_from_this()](const auto& note) {
        if (auto page = std::dynamic_pointer_cast<WareInfoBVC>(weak.lock())) page->netWorkChange(note);
      }));
}

void WareInfoBVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  netObserver_.reset();
}

int64_t WareInfoBVC::numberOfSectionsInConentView(QZContentView&) { return static_cast<int64_t>(sections_.size()); }

std::shared_ptr<ui::View> WareInfoBVC::contentViewSectionAtIndex(QZContentView&, int64_t index) {
  // An out-of-range index gives no section.
  if (index < 0 || static_cast<size_t>(index) >= sections_.size()) return nullptr;
  return sections_[static_cast<size_t>(index)];
}

std::shared_ptr<WareBDetailView> WareInfoBVC::header() const {
  // The header is found through the content view by its identifier, so there is none before
  // viewDidLoad.
  return contentView_ ? std::dynamic_pointer_cast<WareBDetailView>(
                            contentView_->sectionForIdentifier(WareBDetailView::kIdentifier))
                      : nullptr;
}

void WareInfoBVC::fetchWareData() {
  // Both the ware id and the store id are needed; without them nothing loads and no spinner
  // starts.
  if (!wareId || !storeId) return;
  startLoading(std::nullopt);
  // The DAO is made once and reused on later fetches, such as the one after the network returns.
  if (!dao_) {
    dao_ = std::make_shared<ProductDetailDAO>();
    dao_->delegate = std::static_pointer_cast<ProductDetailDAODelegate>(self<WareInfoBVC>());
  }
  dao_->loadingLook = loadingLook();
  dao_->fetchDetailsWithWareId(*wareId, storeId);
  // The store query runs alongside the product query on every fetch.
  initStoreData();
}

void WareInfoBVC::initStoreData() {
  if (!storeId) return;
  // The page stays until its store reply has been handled.
  FreshManager::sharedFreshManager().getStoreInfoModel(
      Json::object(), Json{{"storeId", *storeId}}, "POST",
      [page = self<WareInfoBVC>()](bool success, const std::optional<std::string>& msg,
                                   const std::shared_ptr<StoreInfoModel>& record) {
        page->storeArrived(success, msg, record);
      });
}

void WareInfoBVC::storeArrived(bool success, const std::optional<std::string>& msg,
                               const std::shared_ptr<StoreInfoModel>& record) {
  if (!success) {
    // An empty failure message shows the no-network view in addition to the failure message.
    if (!msg || msg->empty()) outNetView_->show();
    showFailMessage(msg);
    stopLoading();
    return;
  }
  // A success without a record changes nothing.
  if (!record) return;
  outNetView_->setHidden(true);
  storeModel = record;
  venderId = record->venderId;
  if (commonUtilityTable.isNonEmptyArray(record->openXWIndustry)) {
    // The first industry entry becomes the shared store type.
    StoreManager::shareInstance().storeType = integerOfValue(record->openXWIndustry.front());
  }
  // A shop id the page already has is kept over the store's.
  if (!shopId) shopId = record->shopId;
  updateRecommandView();
  getCartShopSumAndPrice();
  getCartShopSkuCount();
}

void WareInfoBVC::updateRecommandView() {
  recommendView_->skuId = wareId;
  recommendView_->searchPopularGoodsGCD(venderId, shopId, storeId);
}

void WareInfoBVC::didFinishRequestWithFunctionId(const std::string& functionId, const Json& userInfo) {
  // Loading stops for any reply; only a dictionary reply to the product-info call with a
  // dictionary result goes on to fill the page.
  stopLoading();
  if (!commonUtilityTable.isDictionary(userInfo) || functionId != ProductDetailDAO::kProductInfo ||
      !commonUtilityTable.isDictionary(valueForKey(userInfo, "result"))) {
    return;
  }
  wareModel = std::make_shared<ProductModel>();
  wareModel->setDataWithDic(userInfo);
  // The replacement happens before the header is filled, so the header shows the flower words.
  if (showsFlowerWords(wareModel->adword, storetype, flowerDes)) {
    wareModel->adword = flowerWordsText(flowerDes);
  }
  imageView_->setImgItems(wareModel->images);
  if (auto detail = header()) {
    detail->setWithModel(*wareModel);
    const auto at = std::find(sections_.begin(), sections_.end(), std::static_pointer_cast<ui::View>(detail));
    // The header's height has changed, so its section is reloaded at its index in sections_.
    if (at != sections_.end()) contentView_->reloadSectionAtIndex(at - sections_.begin(), false);
  }
  cartBar_->setWareModel(wareModel);
}

void WareInfoBVC::getCartShopSumAndPrice() {
  if (!storeId) return;
  const auto& address = AddressManager::sharedAddressManager();
  ShopCarDataManager::sharedShopCarDataManager().getShopCarListLongitude(
      address.longitude, address.latitude, storeId, true,
      [weak = std::weak_ptr<WareInfoBVC>(self<WareInfoBVC>())](bool, const std::string&,
                                                               const std::optional<ShopCarLines>&) {
        // Whatever the reply says, the bar refreshes its number and price.
        if (auto page = weak.lock()) page->cartBar_->updateNumberAndPrice();
      });
}

void WareInfoBVC::getCartShopSkuCount() {
  if (!storeId || !venderId || !wareId) return;
  cartManager_ = sys::Singleton<ShopCarDataManager>::pointer();
  cartManager_->getSkuIdCountByStoreId(*storeId, *venderId, *wareId,
                                       [weak = std::weak_ptr<WareInfoBVC>(self<WareInfoBVC>())](int32_t count) {
                                         auto page = weak.lock();
                                         auto detail = page ? page->header() : nullptr;
                                         if (!detail) return;
                                         // The count goes to the header's count view, which then
                                         // lays itself out again.
                                         detail->wareInfoView()->setWareCount(count);
                                         detail->wareInfoView()->updateSubView();
                                       });
}

void WareInfoBVC::updateCartNumAndPrice(int64_t change) {
  // A logged-out user gets the login view instead of any cart change.
  if (!AccountManager::shareInstance().isLogin) {
    showLogin();
    return;
  }
  const auto weak = std::weak_ptr<WareInfoBVC>(self<WareInfoBVC>());
  // Any nonzero change adds to the cart and zero removes this sku; on success the header's count
  // label gets 1 or 0.
  if (change != 0) {
    cartBar_->addToCartAction([weak](bool success) {
      if (auto page = weak.lock(); page && success) page->updateCountLabel(1);
    });
  } else {
    cartBar_->deleSkuIdFromCartAction([weak](bool success) {
      if (auto page = weak.lock(); page && success) page->updateCountLabel(0);
    });
  }
}

void WareInfoBVC::showLogin() {
  // Both login outcomes pop to the root and post the login-gone notice.
  auto backToRoot = [weak = std::weak_ptr<WareInfoBVC>(self<WareInfoBVC>())] {
    if (auto page = weak.lock(); page && page->navigationController()) {
      page->navigationController()->popToRootViewControllerAnimated(true);
    }
    sys::NotificationCenter::defaultCenter().post(kLoginGoneNotification);
  };
  LoginView::shareInstance().addSelfToVC(self(), backToRoot, backToRoot, [] {});
}

void WareInfoBVC::showAddRuns() {
  const auto detail = header();
  if (!detail) return;
  // The add button is off while either the bar or the cart manager is adding this ware.
  const bool runs =
      cartBar_->isAdding() || (wareId && ShopCarDataManager::sharedShopCarDataManager().isAdding(*wareId));
  detail->wareInfoView()->goCarBtn()->setEnabled(!runs);
}

void WareInfoBVC::updateCountLabel(int32_t change) {
  if (auto detail = header()) detail->wareInfoView()->updateConutLabel(change);
}

// Reloading the whole content view picks up any changed section heights.
void WareInfoBVC::resetSubViewsHeight() { contentView_->reloadData(); }

void WareInfoBVC::sectionDidLeave(const ui::View& section) {
  // Drops the section by identity, so the data source no longer serves a section that has left.
  std::erase_if(sections_, [&section](const auto& placed) { return placed.get() == &section; });
}

void WareInfoBVC::netWorkChange(const sys::Notification& notification) {
  if (isNetworkLost(notification)) {
    // A lost network shows the no-network view only when no product has reached the cart bar yet.
    if (!cartBar_->wareModel) outNetView_->show();
    return;
  }
  outNetView_->setHidden(true);
  // On any other change the view hides and the product is fetched again.
  fetchWareData();
}

}  // namespace mirevo
