/*
 * Runs the flower browser's slide-over. The list child sits in a view stacked over the category
 * child, and moving the list's horizontal transform between 0 and a negative open offset uncovers
 * the categories. The pan recognizer on the list and the bar button both end in moveList, while
 * panEnd and panOffset hold the pan's pure rules. panStartOffset_ carries the offset from a pan's
 * Began state to its later states. A category notification closes the list and retitles the
 * screen.
 */
#include "Classes/Flower/FlowerMainViewController.h"

#include "Classes/Flower/FlowerCategoryViewController.h"
#include "Classes/Flower/FlowerListViewController.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewAnimation.h"

namespace mirevo {
namespace {

// The open offset on a 320-point-wide screen; transformWithDirection scales it to the real width.
constexpr double kOpenWidth = 190;
// The button opens the list over this longer duration; pan settles and closes use kSettleDuration.
constexpr double kSlideDuration = 0.4;
constexpr double kSettleDuration = 0.25;

}  // namespace

// Example with kPanThreshold 100: an end at -150 opens, an end at -50 or 80 closes, and an end at
// 120 stays. A pan that starts open at -190 and is dragged right by 50 ends at -140, so the list
// stays open.
FlowerMainViewController::PanEnd FlowerMainViewController::panEnd(double x) {
  if (x > kPanThreshold) return PanEnd::Stay;
  return x < -kPanThreshold ? PanEnd::Open : PanEnd::Close;
}

std::optional<double> FlowerMainViewController::panOffset(double startOffset, double translation) {
  const double x = startOffset + translation;
  // A move past the closed position returns nothing, so the caller leaves the list at its last
  // followed offset instead of clamping it to 0.
  if (x > 0) return std::nullopt;
  return x;
}

double FlowerMainViewController::transformWithDirection(int) {
  // The direction is not read. Example: a 375-point screen gives -190 * 375 / 320 = -222.65625,
  // and a 320-point screen gives -190.
  return -kOpenWidth * screenWidth() / 320;
}

void FlowerMainViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(kTitle);
  initCatalogueNavBarBtn();
  initSubViewController();
}

void FlowerMainViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
}

void FlowerMainViewController::initCatalogueNavBarBtn() {
  categoryButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 36, 32});
  categoryButton_->setImage(ui::Image::named("fenlei"));
  categoryButton_->addTarget(self<FlowerMainViewController>(), &FlowerMainViewController::rightItemClick,
                             ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(categoryButton_), false);
}

void FlowerMainViewController::initSubViewController() {
  // The catalogue view is added first, so the list view added next covers it until the list slides
  // left.
  catalogueView = std::make_shared<ui::View>(view()->bounds());
  view()->addSubview(catalogueView);
  flowerListView = std::make_shared<ui::View>(view()->bounds());
  view()->addSubview(flowerListView);

  auto list = std::make_shared<FlowerListViewController>();
  addChildViewController(list);
  list->view()->setFrame(flowerListView->bounds());
  flowerListView->addSubview(list->view());
  panGestureRec = std::make_shared<ui::PanGestureRecognizer>();
  // The recognizer lives on the list child's view, so pans over the uncovered category list do not
  // move the list.
  panGestureRec->addTarget(self<FlowerMainViewController>(), &FlowerMainViewController::moveViewWithGesture);
  list->view()->addGestureRecognizer(panGestureRec);

  auto categories = std::make_shared<FlowerCategoryViewController>();
  addChildViewController(categories);
  categories->view()->setFrame(catalogueView->bounds());
  catalogueView->addSubview(categories->view());

  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer holds only a weak reference, so a notification after the screen is gone does
  // nothing. A notification whose object is not a string still closes the list but keeps the
  // title.
  std::weak_ptr<FlowerMainViewController> weak = self<FlowerMainViewController>();
  categoryObserver_ = sys::ScopedObserver(
      center, center.addObserver(kCategorySetNotification, [weak](const sys::Notification& n) {
        auto screen = weak.lock();
        if (!screen) return;
        const auto* name = std::any_cast<std::string>(&n.object);
        screen->closeRight(name ? std::optional<std::string>(*name) : std::nullopt);
      }));
}

double FlowerMainViewController::listOffset() const { return flowerListView->transform().tx; }

void FlowerMainViewController::configureViewShadowWithDirection(int direction) {
  auto& layer = flowerListView->layer();
  // Direction 1 offsets the shadow by -2 points horizontally; any other direction offsets it by 2.
  layer.shadowOffset = direction == 1 ? ui::Size{-2, 1} : ui::Size{2, 1};
  layer.shadowColor = ui::Color::lightGrayColor();
  layer.shadowOpacity = 0.8;
}

void FlowerMainViewController::moveList(double x, double duration) {
  auto list = flowerListView;
  ui::View::animate(duration, [list, x] { list->setTransform(ui::AffineTransform::translation(x, 0)); });
}

void FlowerMainViewController::moveViewWithGesture(ui::GestureRecognizer& gesture) {
  auto& pan = static_cast<ui::PanGestureRecognizer&>(gesture);
  if (pan.state() == ui::GestureState::Began) {
    // Translations are measured from where the pan began, so the start offset is kept to turn
    // later translations into absolute positions.
    panStartOffset_ = listOffset();
    return;
  }
  const double translation = pan.translationInView(flowerListView.get()).x;
  if (pan.state() == ui::GestureState::Changed) {
    if (const auto x = panOffset(panStartOffset_, translation)) {
      configureViewShadowWithDirection(0);
      flowerListView->setTransform(ui::AffineTransform::translation(*x, 0));
    }
    return;
  }
  // Pans that end in any other state leave the list wherever the last Changed step put it.
  if (pan.state() != ui::GestureState::Ended) return;
  switch (panEnd(panStartOffset_ + translation)) {
    case PanEnd::Open:
      moveList(transformWithDirection(0), kSettleDuration);
      break;
    case PanEnd::Close:
      moveList(0, kSettleDuration);
      break;
    case PanEnd::Stay:
      break;
  }
}

void FlowerMainViewController::rightItemClick() {
  // The button toggles. An open list (negative offset) closes without a title change, and a closed
  // one slides open over kSlideDuration.
  if (listOffset() < 0) return closeRight(std::nullopt);
  configureViewShadowWithDirection(0);
  moveList(transformWithDirection(0), kSlideDuration);
}

void FlowerMainViewController::closeRight(const std::optional<std::string>& categoryName) {
  moveList(0, kSettleDuration);
  // An empty or absent name keeps the current title.
  if (categoryName && !categoryName->empty()) setTitle(*categoryName);
}

}  // namespace mirevo
