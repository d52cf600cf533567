/*
 * Runs a store's home screen as one table. Row 0 is a header: a banner with back, search and
 * category controls, then the store name and distance, then a three-button action bar. Every later
 * row shows up to two popular goods cards, and a cart button floats over the bottom. viewDidLoad
 * asks for the cart count and queues the store-record and popular-goods fetches. Their replies
 * reach the screen on the main queue, replace storeInfo_ or goods_, and reload the table, which
 * rebuilds every row from those two members. Searches from the box, the all-goods button and
 * category notifications all go through openSearch, and adding_ keeps at most one cart add
 * pending.
 */
#include "Classes/Store/StoreViewController.h"

#include <cstdio>

#include "Classes/Address/AddressManager.h"
#include "Classes/Cart/SKUModel.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/NetService/QZNetServiceSearch.h"
#include "Classes/NetService/QZNetServiceStore.h"
#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/SearchResultVC.h"
#include "Classes/Store/StoreSlideVC.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CommonUtilityTable.h"
#include "Common/PhoneNumber.h"
#include "Common/UIColorQZCategory.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Utf8.h"

namespace mirevo {
namespace {

constexpr const char* kLocalType = "qq";
// The popular-goods page size is passed to the service as text.
constexpr const char* kPopularPageSize = "20";
constexpr double kBannerHeight = 170;
constexpr double kCartSize = 70;
// The cart button is a 70-point square, centred, with its bottom 15 points above the view's
// bottom.
constexpr double kCartBottomMargin = 15;

std::string priceText(double price) {
  char text[400];  // room for the largest double in fixed notation
  // Two decimals after the yuan sign, so 3.5 gives "¥3.50".
  std::snprintf(text, sizeof text, "¥%0.2f", price);
  return text;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double fontSize, const ui::Color& colour) {
  auto text = std::make_shared<ui::Label>(frame);
  text->setFont(ui::Font::systemFont(fontSize));
  text->setTextColor(colour);
  return text;
}

// The caller picks the state that shows the pressed image. Every call here passes the highlighted
// state.
std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const char* normal, const char* pressed,
                                        unsigned pressedState) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setImage(ui::Image::named(normal), ui::kControlStateNormal);
  button->setImage(ui::Image::named(pressed), pressedState);
  return button;
}

}  // namespace

// A null record gives "". A missing name leaves its part empty, so venderName "A" with no store
// name gives "A ()".
std::string storeHeaderName(const std::shared_ptr<StoreInfoModel>& store) {
  if (!store) return "";
  return store->venderName.value_or("") + " (" + store->storeName.value_or("") + ")";
}

// The length comes from ui::utf8::length, not the byte count. A name longer than 8 gets 14 points,
// otherwise 16, so a nine-long name is set at 14.
double storeHeaderNameFontSize(const std::string& name) { return ui::utf8::length(name) > 8 ? 14 : 16; }

// Metres are always written as a whole number with "m", so 1500 gives "1500m".
std::string storeDistanceText(int64_t metres) { return std::to_string(metres) + "m"; }

// An absent phone, or one leaving nothing after dialableCharacters, offers no address. That result
// also decides whether the call button is enabled.
std::optional<std::string> storeCallAddress(const std::optional<std::string>& phone) {
  const std::string dialled = dialableCharacters(phone.value_or(""));
  if (dialled.empty()) return std::nullopt;
  return "telprompt:" + dialled;
}

// One header row plus one row per pair of goods, rounded up. So 0 goods give 1 row, 3 give 3, and
// 4 give 3.
int storeHomeRowCount(size_t goodsCount) { return 1 + static_cast<int>((goodsCount + 1) / 2); }

std::string storeCartCountText(bool success, const std::optional<std::string>& count) {
  // The text is blanked unless the query succeeded and the count reads as an integer of at least
  // 1, so "0" gives "". Otherwise the server's text is kept as it came.
  if (!success || !count || integerOfValue(Json(*count)) < 1) return "";
  return *count;
}

// A choice that is not an object gives no search. Its name becomes the title, and an id of "ALL"
// is replaced by the all-goods title as catId.
std::optional<StoreSearch> searchOfCategoryChoice(const Json& choice) {
  if (!choice.is_object()) return std::nullopt;
  StoreSearch search;
  search.title = textOfValue(valueForKey(choice, "name"));
  search.type = StoreSearch::kCategory;
  const std::string id = textOfValue(valueForKey(choice, "id"));
  search.catId = id == "ALL" ? std::string(StoreSearch::kAllGoodsTitle) : id;
  return search;
}

std::shared_ptr<StoreViewController> StoreViewController::initWithStore(std::shared_ptr<NearStoreModel> store) {
  auto screen = std::make_shared<StoreViewController>();
  screen->store_ = std::move(store);
  return screen;
}

StoreViewController::StoreViewController() = default;

StoreViewController::~StoreViewController() {
  // queue_ exists only once viewDidLoad has run, so a screen that never loaded has nothing to
  // cancel.
  if (!queue_) return;
  queue_->cancelAllOperations();
  // A fetch may still wait for its reply: the queue goes on a worker thread,
  // so that letting the screen go never waits for the network.
  sys::DispatchQueue::global().async([queue = std::move(queue_)]() mutable { queue.reset(); });
}

void StoreViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(hexColor("#f8f8f8", ui::Color::whiteColor()));
  // Two: the store record and the popular goods may be fetched at once.
  queue_ = std::make_shared<sys::OperationQueue>("StoreViewController", 2);
  auto me = self<StoreViewController>();

  tableView_ = std::make_shared<ui::TableView>(view()->bounds());
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  // The table, search box and cart view are given weak references to the screen.
  tableView_->dataSource = weakSelf<StoreViewController>();
  tableView_->setDelegate(weakSelf<StoreViewController>());
  view()->addSubview(tableView_);

  // The box is not added here: each header build puts it on the new banner.
  searchBox_ = SearchTextField::initWithFrame({46, 25, 220, 25}, 1);
  searchBox_->delegate = weakSelf<StoreViewController>();

  const double width = view()->width();
  shopCarView_ = ShopCarView::initWithFrame(
      {(width - kCartSize) / 2, view()->height() - kCartBottomMargin - kCartSize, kCartSize, kCartSize});
  shopCarView_->delegate = weakSelf<StoreViewController>();
  view()->addSubview(shopCarView_);

  // The cart view must exist first, because the count reply writes into shopCarView_.
  receiveShopCarNum();
  fetchStoreInfo();
  fetchPopularGoods();
  categoryObserver_ = sys::observeWhileAlive(weakSelf<StoreViewController>(), kShopCategorySetNotification,
                                             [](StoreViewController& screen, const sys::Notification& n) {
                                               screen.shopCategory(n);
                                             });
}

void StoreViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, animated);
  // The count is refreshed on every return, for example from the cart. The check skips a screen
  // that has not loaded.
  if (shopCarView_) receiveShopCarNum();
}

void StoreViewController::fetchStoreInfo() {
  // The ids are copied when the fetch is queued, so later changes do not reach this fetch. A null
  // record leaves the earlier one and the table as they were.
  queue_->addOperation([weak = weakSelf<StoreViewController>(), storeId = storeId, venderId = venderId] {
    auto record = QZNetServiceStore::getEshopInfoByStoreId(storeId, venderId);
    sys::MainQueue::async([weak, record] {
      auto screen = weak.lock();
      if (!screen || !record) return;
      screen->storeInfo_ = record;
      screen->tableView_->reloadData();
    });
  });
}

void StoreViewController::fetchPopularGoods() {
  // The location is read on the calling thread, before the work is queued.
  const std::string location = AddressManager::sharedAddressManager().getCurrentLocation();
  queue_->addOperation([weak = weakSelf<StoreViewController>(), venderId = venderId, location] {
    auto found = QZNetServiceSearch::searchPopularGoodsByVender(venderId, location, std::string(kLocalType),
                                                               std::string(kPopularPageSize));
    sys::MainQueue::async([weak, items = found.itemArray] {
      auto screen = weak.lock();
      if (!screen) return;
      // The list is replaced whole and null items are dropped. A reply without an item array
      // empties it.
      screen->goods_.clear();
      for (const auto& item : items.value_or(std::vector<std::shared_ptr<PopularGoodsModel>>{})) {
        if (item) screen->goods_.push_back(item);
      }
      screen->tableView_->reloadData();
    });
  });
}

void StoreViewController::receiveShopCarNum() {
  ShopCarDataManager::sharedShopCarDataManager().getShopCarNumberStoreId(
      storeId, true,
      [weak = weakSelf<StoreViewController>()](bool success, const std::optional<std::string>&,
                                               const std::optional<std::string>& count) {
        // The reply reaches the screen only if it is still alive.
        if (auto screen = weak.lock()) screen->shopCarView_->setShopCarProductNum(storeCartCountText(success, count));
      });
}

int StoreViewController::numberOfRowsInSection(ui::TableView&, int) { return storeHomeRowCount(goods_.size()); }

std::optional<double> StoreViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.row == 0 ? kHeaderHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> StoreViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                             ui::IndexPath indexPath) {
  // Built afresh each time: a row holds nothing worth keeping.
  auto cell = std::make_shared<ui::TableViewCell>();
  // The content view is sized to the row's height before it is filled.
  cell->contentView()->setFrame({0, 0, view()->width(), indexPath.row == 0 ? kHeaderHeight : kRowHeight});
  if (indexPath.row == 0) {
    configHeaderView(*cell->contentView());
  } else {
    configHotGoods(*cell->contentView(), indexPath.row);
  }
  return cell;
}

// The header pieces stack downward, each starting at the bottom of the last. The banner is 170,
// the name 18, the distance 14 and the bar 24, so the title image starts at 226 and fills the rest
// of kHeaderHeight.
void StoreViewController::configHeaderView(ui::View& header) {
  addBannerControls(header);
  const double titleBottom = addStoreTitle(header);
  const double barBottom = addActionBar(header, titleBottom);
  auto title = std::make_shared<ui::ImageView>(
      ui::Rect{0, barBottom, view()->width(), kHeaderHeight - barBottom});
  title->setImage(ui::Image::named("store_lable_title_new"));
  header.addSubview(title);
}

void StoreViewController::addBannerControls(ui::View& header) {
  const double width = view()->width();
  auto banner = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, kBannerHeight});
  banner->setImage(ui::Image::named("store_banner"));
  // Set so that the back, search and category controls added to the banner can take touches.
  banner->userInteractionEnabled = true;
  header.addSubview(banner);

  auto back = imageButton({8, 22, 32, 32}, "actions_back_default", "actions_back_pressed", ui::kControlStateHighlighted);
  back->addAction(
      [weak = weakSelf<StoreViewController>()](ui::Control&) {
        if (auto screen = weak.lock(); screen && screen->navigationController())
          screen->navigationController()->popViewControllerAnimated(true);
      },
      ui::kControlEventTouchUpInside);
  banner->addSubview(back);
  banner->addSubview(searchBox_);

  // The header is rebuilt on each reload, so the new category button takes over the selected state
  // of the one it replaces.
  const bool wasSelected = categoryButton_ && categoryButton_->isSelected();
  categoryButton_ = imageButton({width - 44, 22, 32, 32}, "acitons_category01", "acitons_category15",
                                ui::kControlStateHighlighted);
  categoryButton_->setSelected(wasSelected);
  categoryButton_->addTarget(self<StoreViewController>(), &StoreViewController::storeSiftVC,
                             ui::kControlEventTouchUpInside);
  banner->addSubview(categoryButton_);
}

double StoreViewController::addStoreTitle(ui::View& header) {
  const double width = view()->width();
  const std::string name = storeHeaderName(storeInfo_);
  auto nameLabel = label({10, kBannerHeight, width - 20, 18}, storeHeaderNameFontSize(name), ui::Color::blackColor());
  nameLabel->setText(name);
  nameLabel->setTextAlignment(ui::TextAlignment::Center);
  header.addSubview(nameLabel);
  auto distance = label({10, nameLabel->bottom(), width - 20, 14}, 14, ui::Color::lightGrayColor());
  distance->setText(storeDistanceText(decM));
  distance->setTextAlignment(ui::TextAlignment::Center);
  header.addSubview(distance);
  // The bottom is returned so the action bar can start under it.
  return distance->bottom();
}

double StoreViewController::addActionBar(ui::View& header, double top) {
  const double width = view()->width();
  auto me = self<StoreViewController>();
  auto bar = std::make_shared<ui::ImageView>(ui::Rect{0, top, width, 24});
  bar->setImage(ui::Image::named("store_title_bg"));
  bar->userInteractionEnabled = true;
  header.addSubview(bar);
  // Three equal buttons: on a 375-point width, each is 125 wide at x 0, 125 and 250.
  const double third = width / 3;
  const auto barButton = [&](int index, const char* title) {
    auto button = std::make_shared<ui::Button>(ui::Rect{third * index, 0, third, bar->height()});
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::darkGrayColor());
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    bar->addSubview(button);
    return button;
  };
  auto call = barButton(0, kCallTitle);
  // No call is offered for a phone with nothing to dial.
  call->setEnabled(storeInfo_ && storeCallAddress(storeInfo_->phone));
  call->addTarget(me, &StoreViewController::callStore, ui::kControlEventTouchUpInside);
  barButton(1, StoreSearch::kAllGoodsTitle)
      ->addTarget(me, &StoreViewController::showAllGoods, ui::kControlEventTouchUpInside);
  // The coupon button is given no target.
  barButton(2, kCouponTitle);
  return bar->bottom();
}

std::shared_ptr<PopularGoodsModel> StoreViewController::goodsAt(int position) const {
  // A position outside goods_ gives null, which the card builder and tap handlers treat as no
  // item.
  if (position < 0 || static_cast<size_t>(position) >= goods_.size()) return nullptr;
  return goods_[static_cast<size_t>(position)];
}

void StoreViewController::configHotGoods(ui::View& row, int rowIndex) {
  auto me = self<StoreViewController>();
  const double half = view()->width() / 2;
  for (int column = 0; column < 2; ++column) {
    // Row 1 holds positions 0 and 1, row 2 holds 2 and 3. With an odd count, the last row's second
    // column finds no item and is skipped.
    const int position = 2 * (rowIndex - 1) + column;
    const auto item = goodsAt(position);
    if (!item) continue;
    auto card = std::make_shared<ui::Button>(ui::Rect{half * column + 5, 5, half - 10, kRowHeight - 10});
    card->setBackgroundImage(ui::Image::named("store_goods_card"));
    // The tag lets taps on the card or its add button find the item again through goodsAt.
    card->tag = kCardTag + position;
    card->addTarget(me, &StoreViewController::goodsDetailBtnClicked, ui::kControlEventTouchUpInside);

    auto picture = std::make_shared<ui::ImageView>(ui::Rect{10, 5, card->width() - 20, 100});
    picture->setImageWithURL(item->imageurl.value_or(""));
    card->addSubview(picture);
    auto oneHour = std::make_shared<ui::ImageView>(ui::Rect{10, 5, 30, 15});
    oneHour->setImage(ui::Image::named("store_tag_1h_arrived.png"));
    card->addSubview(oneHour);
    auto name = label({10, picture->bottom() + 2, card->width() - 20, 30}, 12, ui::Color::darkGrayColor());
    name->setNumberOfLines(0);
    name->setText(item->warename.value_or(""));
    card->addSubview(name);
    auto price = label({10, name->bottom() + 2, card->width() - 50, 20}, 16, ui::Color::rgb255(255, 0, 0));
    price->setText(priceText(item->dredisprice));
    card->addSubview(price);

    auto add = imageButton({card->width() - 36, name->bottom(), 28, 28}, "store_goods_add_cart_default",
                           "store_goods_add_cart_pressed", ui::kControlStateHighlighted);
    add->setHidden(true);
    // A card built while an add is pending starts disabled.
    add->setEnabled(!adding_);
    add->addTarget(me, &StoreViewController::addShoppingCarBtnClicked, ui::kControlEventTouchUpInside);
    card->addSubview(add);
    // Cells are rebuilt on each reload, so weak references to dropped buttons are pruned before
    // the new one is kept.
    std::erase_if(addButtons_, [](const auto& kept) { return kept.expired(); });
    addButtons_.push_back(add);
    row.addSubview(card);
  }
}

void StoreViewController::storeSiftVC(ui::Button& sender) {
  // The button's selection toggles either way, but the panel moves only when the parent is a
  // StoreSlideVC.
  sender.setSelected(!sender.isSelected());
  if (auto container = std::dynamic_pointer_cast<StoreSlideVC>(parentViewController())) container->rightItemClick();
}

void StoreViewController::callStore() {
  if (!storeInfo_) return;
  // The telprompt address goes to the application's URL opener.
  if (const auto address = storeCallAddress(storeInfo_->phone)) ui::Application::sharedApplication().openURL(*address);
}

void StoreViewController::showAllGoods() {
  openSearch({StoreSearch::kAllGoodsTitle, StoreSearch::kAllGoods, std::nullopt});
}

void StoreViewController::searchTextFieldClickedReturn() {
  const std::string text = searchBox_->getSearchText();
  // An empty box opens no search.
  if (text.empty()) return;
  openSearch({text, StoreSearch::kKeyword, std::nullopt});
}

void StoreViewController::shopCategory(const sys::Notification& notification) {
  // The pointer form of any_cast gives null when the object is not Json, and such notifications
  // are ignored.
  const auto* choice = std::any_cast<Json>(&notification.object);
  if (!choice) return;
  if (const auto search = searchOfCategoryChoice(*choice)) openSearch(*search);
}

void StoreViewController::openSearch(const StoreSearch& search) {
  auto results = std::make_shared<SearchResultVC>();
  results->venderId = venderId;
  results->searchTitle = search.title;
  results->searchType = search.type;
  // catId is set only when the search carries one, so the results keep their own default
  // otherwise.
  if (search.catId) results->catId = search.catId;
  if (auto stack = navigationController()) stack->pushViewController(results, true);
}

void StoreViewController::goodsDetailBtnClicked(ui::Button& card) {
  const auto item = goodsAt(card.tag - kCardTag);
  if (!item) return;
  auto page = std::make_shared<WareInfoBVC>();
  page->wareId = item->wareid;
  // The vendor and store ids come from the store record only once it has loaded, otherwise the
  // page keeps its defaults.
  if (storeInfo_) {
    page->venderId = storeInfo_->venderId;
    page->storeId = storeInfo_->storeId;
  }
  if (auto stack = navigationController()) stack->pushViewController(page, true);
}

void StoreViewController::addShoppingCarBtnClicked(ui::Button& sender) {
  // The add button sits on its card, and the card's tag names the item.
  const auto card = sender.superview();
  const auto item = card ? goodsAt(card->tag - kCardTag) : nullptr;
  // A tap while another add is pending, or on a card with no item, does nothing.
  if (!item || adding_) return;
  setAdding(true);
  const auto& address = AddressManager::sharedAddressManager();
  ShopCarDataManager::sharedShopCarDataManager().addShopCarWithSkuModel(
      SKUModel::make(jsonOfText(item->wareid), std::string("1")), nullptr, false, address.longitude,
      address.latitude, storeId, true,
      [weak = weakSelf<StoreViewController>()](bool success, const std::string&, const auto&) {
        auto screen = weak.lock();
        if (!screen) return;
        // Adding is cleared whether or not the add worked, and the count is asked again only on
        // success.
        screen->setAdding(false);
        if (success) screen->receiveShopCarNum();
      });
}

// Every add button that still exists follows the flag.
void StoreViewController::setAdding(bool adding) {
  adding_ = adding;
  for (const auto& kept : addButtons_) {
    if (const auto add = kept.lock()) add->setEnabled(!adding);
  }
}

void StoreViewController::clickedShopCar() {
  // A new cart screen is pushed each time.
  if (auto stack = navigationController()) stack->pushViewController(std::make_shared<ShoppingCarVC>(), true);
}

}  // namespace mirevo
