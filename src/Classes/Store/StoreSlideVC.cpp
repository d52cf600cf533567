/*
 * Builds a store page from a SearchResultVC and a CategoryVC panel, joined by a SlidingPanel. The
 * pan gesture, rightItemClick and category-choice notifications each move the results over the
 * panel. viewDidLoad copies the opener's fields into the results screen once, so setting them
 * later does not reach it. slide_ exists only after viewDidLoad, and the panel methods check for
 * it.
 */
#include "Classes/Store/StoreSlideVC.h"

#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/SearchResultVC.h"
#include "Classes/Store/StoreClick.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

std::shared_ptr<StoreSlideVC> StoreSlideVC::initWithStore(std::shared_ptr<NearStoreModel> store) {
  auto screen = std::make_shared<StoreSlideVC>();
  screen->store_ = std::move(store);
  return screen;
}

StoreSlideVC::~StoreSlideVC() = default;

void StoreSlideVC::hideNavigationBar() {
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, true);
}

void StoreSlideVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  hideNavigationBar();
  auto me = self<StoreSlideVC>();

  content_ = std::make_shared<SearchResultVC>();
  content_->searchTitle = searchTitle;
  content_->searchType = searchType;
  content_->venderId = venderId;
  content_->catId = catId;
  // The results take storeId as their shop id, while the panel is built from shopId. A missing
  // shopId gives the panel empty text.
  content_->shopId = storeId;
  category_ = CategoryVC::initWithVenderId(shopId.value_or(""));
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget(me, &StoreSlideVC::moveViewWithGesture);
  // The shadow cast on the first slide stays when the results slide back.
  slide_ = SlidingPanel::install(*this, content_, category_, pan, SlidingPanel::Shadow::Stays);

  // The observer is held as a member and tied to the screen through a weak reference. Any category
  // choice slides the results back over the panel.
  categoryObserver_ = sys::observeWhileAlive(weakSelf<StoreSlideVC>(), kShopCategorySetNotification,
                                             [](StoreSlideVC& screen, const sys::Notification&) { screen.closeRight(); });
}

void StoreSlideVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Hidden again on every appearance, since a screen pushed on top may show the bar.
  hideNavigationBar();
}

bool StoreSlideVC::isPanelOpen() const { return slide_ && slide_->isOpen(); }

void StoreSlideVC::rightItemClick() {
  if (!slide_) return;  // no layers before the view loads
  if (isPanelOpen()) {
    closeRight();
  } else {
    slide_->open();
  }
  // The click is logged on every toggle, whichever way the panel moved.
  uploadClick(storeClick(kToggleClick, std::nullopt));
}

void StoreSlideVC::closeRight() {
  if (slide_) slide_->close();
}

// The pan is created and installed together with slide_ in viewDidLoad, and its movements drive
// the panel.
void StoreSlideVC::moveViewWithGesture(ui::PanGestureRecognizer& pan) { slide_->follow(pan); }

}  // namespace mirevo
