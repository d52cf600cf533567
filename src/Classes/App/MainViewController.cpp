/*
 * Lays out a scrolling home screen in fixed coordinates: a banner loaded from URLs, three channel
 * tiles filled from a constant table, and a row of shop logo buttons. Buttons are told apart by
 * tags counted from kFirstItemTag and kFirstShopTag, and taps push screens onto the navigation
 * stack. viewDidLoad builds the parts in a fixed order because the tiles are placed below the
 * banner's frame and filled only after they exist.
 */
#include "Classes/App/MainViewController.h"

#include "Classes/App/TabRoot.h"
#include "Classes/Store/FreshViewController.h"
#include "Classes/Takeaway/TakeOrderVC.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

constexpr double kBannerTop = 50;
constexpr double kBannerHeight = 150;
// Tiles are 60 wide with 40 between them from x 30, so they start at 30, 130 and 230, and the last
// ends at 290.
constexpr double kItemWidth = 60;
constexpr double kItemHeight = 100;
constexpr double kItemGap = 40;
constexpr double kFirstItemX = 30;
// Shop buttons are 70-point squares 8 apart: four of them start at 8, 86, 164 and 242, and the
// fourth ends at 312.
constexpr double kShopSize = 70;
constexpr double kShopGap = 8;
constexpr double kShopTop = 310;

struct Channel {
  const char* icon;
  const char* name;
  const char* count;
};
// Indexed by tile position; setItemsData stops at whichever is shorter, this table or itemArray.
constexpr Channel kChannels[] = {
    {"cate.png", "生鲜Ovra", "43个市场"},
    {"meat.png", "超市Ovra", "26个超市"},
    {"supermarket.png", "美食Ovra", "30个店铺"},
};

}  // namespace

std::vector<std::string> MainViewController::bannerPictures() {
  const auto base = kMainBannerPicturesUrl.value();
  return {base + "1.png", base + "2.png", base + "3.png"};
}

void MainViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setUpTabRoot(*this, kTitle, "tabbar_index.png", "tabbar_index_selected.png");
  // The scroll view takes the view's frame as it is when the view loads.
  bgScrollView = std::make_shared<ui::ScrollView>(view()->frame());
  view()->addSubview(bgScrollView);
  // The order below matters: initItemsView reads the banner's frame, and setItemsData fills the
  // tiles that initItemsView made.
  initBanberView();
  initItemsView();
  setItemsData();
  initRecommendShop();
}

void MainViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The bar is hidden while this screen shows; viewWillDisappear gives it back.
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

void MainViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
}

void MainViewController::initBanberView() {
  scrollView = std::make_shared<AdScrollView>(ui::Rect{0, kBannerTop, view()->frame().width(), kBannerHeight},
                                              AdScrollView::kImageTypeUrl);
  scrollView->setImageUrlArray(bannerPictures());
  scrollView->setPageControlShowStyle(3);
  scrollView->setAdTitleArray({"111", "222", "333"}, 1);
  scrollView->pageControl()->pageIndicatorTintColor = ui::Color::whiteColor();
  scrollView->pageControl()->currentPageIndicatorTintColor = ui::Color::purpleColor();
  bgScrollView->addSubview(scrollView);
}

void MainViewController::initItemsView() {
  // Tiles start 10 points below the banner: 50 + 150 + 10 = 210.
  const double top = scrollView->frame().maxY() + 10;
  double x = kFirstItemX;
  for (int i = 0; i < 3; ++i) {
    auto item = std::make_shared<HomeItemView>(ui::Rect{x, top, kItemWidth, kItemHeight});
    // The tag 1100 + i is how itemBtnClick tells the tiles apart.
    item->iconButton->tag = kFirstItemTag + i;
    item->iconButton->addTarget(self<MainViewController>(), &MainViewController::itemBtnClick,
                                ui::kControlEventTouchUpInside);
    bgScrollView->addSubview(item);
    itemArray.push_back(item);
    // The next x comes from the frame just placed, which gives 30, 130 and 230.
    x = item->frame().maxX() + kItemGap;
  }
}

void MainViewController::setItemsData() {
  for (size_t i = 0; i < itemArray.size() && i < std::size(kChannels); ++i) {
    itemArray[i]->iconButton->setImage(ui::Image::named(kChannels[i].icon));
    itemArray[i]->nameLabel->setText(kChannels[i].name);
    itemArray[i]->countLabel->setText(kChannels[i].count);
  }
}

void MainViewController::initRecommendShop() {
  double x = kShopGap;
  for (int i = 0; i < kShopCount; ++i) {
    auto shop = std::make_shared<ui::Button>(ui::Rect{x, kShopTop, kShopSize, kShopSize});
    shop->setImage(ui::Image::named(kShopImage));
    // Tags run 2100 to 2103; shopBtnClick does not read them, and every shop opens the same menu.
    shop->tag = kFirstShopTag + i;
    shop->addTarget(self<MainViewController>(), &MainViewController::shopBtnClick, ui::kControlEventTouchUpInside);
    bgScrollView->addSubview(shop);
    shopArray.push_back(shop);
    x = shop->frame().maxX() + kShopGap;
  }
}

void MainViewController::reloadRecommendShop() {
  // Resets at most the first three buttons to the logo image.
  for (size_t i = 0; i < shopArray.size() && i < 3; ++i) shopArray[i]->setImage(ui::Image::named(kShopImage));
}

void MainViewController::itemBtnClick(ui::Button& button) {
  auto stack = navigationController();
  if (!stack) return;
  // Tags 1100 and 1101 both open the fresh-food screen, 1102 opens the takeaway home with an empty
  // Json and 0, and any other tag does nothing.
  switch (button.tag) {
    case kFirstItemTag:
    case kFirstItemTag + 1:
      stack->pushViewController(std::make_shared<FreshViewController>(), true);
      return;
    case kFirstItemTag + 2:
      stack->pushViewController(std::make_shared<TakeWayHomeVC>(Json(), 0), true);
      return;
    default:
      return;
  }
}

void MainViewController::shopBtnClick(ui::Button&) {
  // Without a navigation stack the tap is dropped.
  auto stack = navigationController();
  if (!stack) return;
  // The tab bar stays hidden for as long as the menu is on the stack.
  auto menu = std::make_shared<TakeOrderVC>();
  menu->hidesBottomBarWhenPushed = true;
  stack->pushViewController(menu, true);
}

}  // namespace mirevo
