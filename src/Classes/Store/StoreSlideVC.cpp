#include "Classes/Store/StoreSlideVC.h"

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
  auto me = std::static_pointer_cast<StoreSlideVC>(shared_from_this());

  rightView_ = std::make_shared<ui::View>(view()->bounds());
  rightView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  mainView_ = std::make_shared<ui::View>(view()->bounds());
  mainView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  view()->addSubview(rightView_);
  view()->addSubview(mainView_);
  // The shadow cast on the first slide stays when the results slide back.
  slide_ = std::make_unique<SlidingPanel>(mainView_, SlidingPanel::Shadow::Stays);

  content_ = std::make_shared<SearchResultVC>();
  content_->searchTitle = searchTitle;
  content_->searchType = searchType;
  content_->venderId = venderId;
  content_->catId = catId;
  content_->shopId = storeId;
  addChildViewController(content_);
  content_->view()->setFrame(mainView_->frame());
  mainView_->addSubview(content_->view());
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget(me, &StoreSlideVC::moveViewWithGesture);
  content_->view()->addGestureRecognizer(pan);

  category_ = CategoryVC::initWithVenderId(shopId.value_or(""));
  addChildViewController(category_);
  category_->view()->setFrame(rightView_->bounds());
  rightView_->addSubview(category_->view());

  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<StoreSlideVC> weak = me;
  categoryObserver_ = sys::ScopedObserver(
      center, center.addObserver(kShopCategorySetNotification, [weak](const sys::Notification&) {
        if (auto screen = weak.lock()) screen->closeRight();
      }));
}

void StoreSlideVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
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
  uploadClick(storeClick(kToggleClick, std::nullopt));
}

void StoreSlideVC::closeRight() {
  if (slide_) slide_->close();
}

void StoreSlideVC::moveViewWithGesture(ui::PanGestureRecognizer& pan) { slide_->follow(pan); }

}  // namespace mirevo
