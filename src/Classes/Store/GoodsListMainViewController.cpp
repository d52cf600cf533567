/*
 * A container screen for a store's goods list: the goods grid and the store's category panel sit
 * under a SlidingPanel, and one navigation-bar button either opens and closes the panel or, while
 * the search box is edited, cancels the edit. viewDidLoad builds all parts once and copies the
 * screen's search inputs into the grid; later changes reach the grid only through
 * searchTextFieldClickedReturn. A category chosen in the panel posts kShopCategorySetNotification:
 * this screen closes the panel and takes the category's name as title, while the grid hears the
 * same notification and searches. beginSearch is the flag shared by the begin-edit callback, the
 * bar button and closeRight.
 */
#include "Classes/Store/GoodsListMainViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

GoodsListMainViewController::~GoodsListMainViewController() = default;

std::shared_ptr<GoodsListMainViewController> GoodsListMainViewController::self() {
  return std::static_pointer_cast<GoodsListMainViewController>(shared_from_this());
}

void GoodsListMainViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  automaticallyAdjustsScrollViewInsets = false;
  auto me = self();
  barButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 36, 32});
  showCategoryImage();
  barButton_->addTarget(me, &GoodsListMainViewController::rightItemClick, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(barButton_), false);
  searchBox_ = SearchTextField::initWithFrame({15, 9.5, view()->width() - 100, 25}, 1);
  searchBox_->delegate = std::static_pointer_cast<SearchTextFieldDelegate>(me);

  grid_ = std::make_shared<GoodsListViewController>();
  grid_->searchTitle = searchTitle;
  grid_->searchType = searchType;
  // The grid's venderId takes this screen's shopId and its shopId takes storeId; the return-key
  // search copies them the same way.
  grid_->venderId = shopId;
  grid_->catId = catId;
  grid_->shopId = storeId;
  // With no venderId the panel is built for an empty text.
  category_ = CategoryVC::initWithVenderId(venderId.value_or(""));
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget(me, &GoodsListMainViewController::moveViewWithGesture);
  // The pan recognizer's moves come back through moveViewWithGesture into slide_->follow.
  slide_ = SlidingPanel::install(*this, grid_, category_, pan, SlidingPanel::Shadow::WhileMoved);

  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer holds the screen weakly so the center keeps no screen alive; categoryObserver_
  // removes it when the screen goes.
  std::weak_ptr<GoodsListMainViewController> weak = me;
  categoryObserver_ = sys::ScopedObserver(
      center, center.addObserver(kShopCategorySetNotification, [weak](const sys::Notification& n) {
        if (auto screen = weak.lock()) screen->closeRight(&n);
      }));
  // Only keyword lists (type 0) put the search box in the title, filled with the search title.
  if (searchType == 0) {
    auto box = searchBox_;
    auto item = navigationItem();
    ui::View::animate(0.3, [box, item] { item->setTitleView(box); });
    searchBox_->setSearchText(searchTitle.value_or(""));
  }
}

void GoodsListMainViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
}

void GoodsListMainViewController::showCategoryImage() {
  barButton_->setTitle(std::nullopt);
  barButton_->setImage(ui::Image::named(kCategoryImage), ui::kControlStateNormal);
}

bool GoodsListMainViewController::isPanelOpen() const { return slide_ && slide_->isOpen(); }

// While the search box is edited the tap only cancels the edit and leaves the panel as it is;
// otherwise it closes an open panel or opens a closed one.
void GoodsListMainViewController::rightItemClick() {
  if (beginSearch) {
    beginSearch = false;
    searchBox_->searchTextField->resignFirstResponder();
    showCategoryImage();
    return;
  }
  if (isPanelOpen()) {
    closeRight(nullptr);
    return;
  }
  slide_->open();
}

// The notification's object is read only when it is a JSON object with a string "name"; anything
// else leaves the title as it was.
void GoodsListMainViewController::closeRight(const sys::Notification* notification) {
  slide_->close();
  if (notification) {
    if (const auto* chosen = std::any_cast<Json>(&notification->object); chosen && chosen->is_object()) {
      const auto name = chosen->find("name");
      if (name != chosen->end() && name->is_string()) setTitle(name->get<std::string>());
    }
  }
  if (navigationItem()->titleView()) {
    // With beginSearch set, rightItemClick takes only its cancel branch, so the panel just closed
    // does not open again.
    if (beginSearch) rightItemClick();
    navigationItem()->setTitleView(nullptr);
  }
}

void GoodsListMainViewController::moveViewWithGesture(ui::PanGestureRecognizer& pan) { slide_->follow(pan); }

void GoodsListMainViewController::backButtonTouchEvents() {
  BaseViewController::backButtonTouchEvents();
  if (isPanelOpen()) closeRight(nullptr);
}

// The bar button becomes a text button, so the next tap on it reaches the cancel branch of
// rightItemClick.
void GoodsListMainViewController::searchTextFieldBeginEdit() {
  beginSearch = true;
  barButton_->setImage(std::nullopt, ui::kControlStateNormal);
  barButton_->setTitle("取消");
  barButton_->titleLabel()->setFont(ui::Font::systemFont(13));
  barButton_->setTitleColor(ui::Color::blackColor());
  barButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
}

void GoodsListMainViewController::searchTextFieldClickedReturn() {
  view()->endEditing(true);
  const std::string text = searchBox_->getSearchText();
  const auto filled = [](const std::optional<std::string>& id) { return id && !id->empty(); };
  // A search needs a non-empty text and all three ids; without them only the keyboard closes.
  if (text.empty() || !filled(storeId) || !filled(venderId) || !filled(shopId)) return;
  grid_->searchTitle = text;
  // A return always searches by keyword from page 1, even when the grid showed a category.
  grid_->searchType = 0;
  grid_->venderId = shopId;
  grid_->shopId = storeId;
  grid_->currentPage = 1;
  grid_->receiveSearchResult();
  // When beginSearch is still set from the edit, this only ends the edit state and brings back the
  // category image.
  rightItemClick();
}

}  // namespace mirevo
