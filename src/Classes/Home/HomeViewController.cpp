/*
 * Sets up a tab-root screen with three fixed buttons: one opens a product page with sample ids,
 * one a store list and one a takeaway home. A category handler opens either the supermarket screen
 * or the address manager. The navigation bar stays hidden while this screen shows, and every
 * screen is pushed through one helper that hides the bottom bar first.
 */
#include "Classes/Home/HomeViewController.h"

#include "Classes/Address/AddressManagerVC.h"
#include "Classes/App/TabRoot.h"
#include "Classes/Store/StoreListVC.h"
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

constexpr double kButtonSize = 60;
constexpr double kButtonTop = 100;

}  // namespace

HomeViewController::HomeViewController() {
  setUpTabRoot(*this, kTitle, "tabbar_index.png", "tabbar_index_selected.png");
}

void HomeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  initBanberView();
}

void HomeViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The bar is hidden without animation here and shown again on disappearing, so the screens
  // pushed from here keep their bar.
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

void HomeViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
}

void HomeViewController::initBanberView() {
  const struct {
    double x;
    const char* title;
    void (HomeViewController::*action)();
  } buttons[] = {
      {20, kWareInfoTitle, &HomeViewController::toWareInfoVC},
      {100, kStoreListTitle, &HomeViewController::toStoreList},
      {180, kStoreHomeTitle, &HomeViewController::toStoreHome},
  };
  // Each button is a 60-point square at y 100, placed at x 20, 100 and 180, so the buttons sit 20
  // points apart.
  for (const auto& b : buttons) {
    auto button = std::make_shared<ui::Button>(ui::Rect{b.x, kButtonTop, kButtonSize, kButtonSize});
    button->setBackgroundColor(ui::Color::blackColor());
    button->setTitle(b.title);
    button->setTitleColor(ui::Color::redColor());
    button->addTarget(self<HomeViewController>(), b.action, ui::kControlEventTouchUpInside);
    view()->addSubview(button);
  }
}

void HomeViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  // This is set before the push so the pushed screen opens without the tab bar; with no navigation
  // controller, nothing is pushed.
  screen->hidesBottomBarWhenPushed = true;
  if (auto stack = navigationController()) stack->pushViewController(screen, true);
}

void HomeViewController::toWareInfoVC() {
  auto product = std::make_shared<WareInfoBVC>();
  product->wareId = kSampleWareId;
  product->venderId = kSampleVenderId;
  product->storeId = kSampleStoreId;
  push(product);
}

void HomeViewController::toStoreList() { push(std::make_shared<StoreListVC>()); }

void HomeViewController::toStoreHome() { push(std::make_shared<TakeWayHomeVC>(Json(), 0)); }

void HomeViewController::categoryButtonEvents(ui::Button& button) {
  // Any tag other than the supermarket one opens the address manager, marked as opened from the
  // home screen.
  if (button.tag == kSupermarketCategoryTag) {
    push(std::make_shared<SuperMarketInfoViewController>());
    return;
  }
  auto addresses = std::make_shared<AddressManagerVC>();
  addresses->fromHome = true;
  push(addresses);
}

}  // namespace mirevo
