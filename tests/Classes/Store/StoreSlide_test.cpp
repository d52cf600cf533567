// The store page container opened at the prompt: the results slide left
// over the category panel by the button or a pan, each press is recorded,
// and a category choice slides them back. The slide itself is checked on
// two layers at once: each remembers where its own pan began.
#include <gtest/gtest.h>

#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/SearchResultVC.h"
#include "Classes/Store/SlidingPanel.h"
#include "Classes/Store/StoreSlideVC.h"
#include "OpenableScreens.h"
#include "tests/Classes/Store/StoreTestSupport.h"

namespace mirevo::testing {
namespace {

// A pan moved by the test rather than by touches.
class ScriptedPan : public ui::PanGestureRecognizer {
 public:
  // Sets the state and a horizontal translation together, so the next follow() reads them as one
  // step of the gesture. The vertical part is always 0.
  void at(ui::GestureState state, double dx) {
    setState(state);
    setTranslation({dx, 0}, nullptr);
  }
};

TEST(SlidingPanel, EachLayerRemembersWhereItsOwnPanBegan) {
  ui::Screen::main().setForTesting({320, 568}, 2);
  auto goodsLayer = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  auto storeLayer = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  SlidingPanel goods(goodsLayer, SlidingPanel::Shadow::WhileMoved);
  SlidingPanel store(storeLayer, SlidingPanel::Shadow::Stays);
  // Only the goods layer starts open. Its pan therefore begins at the open offset, while the store
  // pan begins at rest.
  goods.open();
  ScriptedPan goodsPan;
  ScriptedPan storePan;

  // Two pans under way at once: one began open, the other closed.
  goodsPan.at(ui::GestureState::Began, 0);
  goods.follow(goodsPan);
  storePan.at(ui::GestureState::Began, 0);
  store.follow(storePan);
  goodsPan.at(ui::GestureState::Changed, 30);
  goods.follow(goodsPan);
  storePan.at(ui::GestureState::Changed, -50);
  store.follow(storePan);
  // Each transform is its own layer's start plus its own translation: openOffset() + 30 and 0 -
  // 50. Neither pan's starting point leaks into the other layer.
  EXPECT_DOUBLE_EQ(goodsLayer->transform().tx, SlidingPanel::openOffset() + 30);
  EXPECT_DOUBLE_EQ(storeLayer->transform().tx, -50);

  // Both pans end short of the distance that opens a panel, so both layers settle closed.
  goodsPan.at(ui::GestureState::Ended, 150);
  goods.follow(goodsPan);
  storePan.at(ui::GestureState::Ended, -50);
  store.follow(storePan);
  EXPECT_FALSE(goods.isOpen()) << "let go 40 points left of rest";
  EXPECT_FALSE(store.isOpen());
  EXPECT_EQ(goodsLayer->layer().shadowOpacity, 0) << "the goods layer drops its shadow at rest";
  EXPECT_EQ(storeLayer->layer().shadowOpacity, 0.8) << "the store page keeps it";
}

class StoreSlide : public StoreScreenTest {
 protected:
  // Opens the container through the driver console on the home stack and lets one tick pass for
  // the push. It returns the top screen cast to StoreSlideVC, or null if another screen is on top.
  std::shared_ptr<StoreSlideVC> open() {
    EXPECT_EQ(console::openScreen("StoreSlideVC", homeStack()), "ok");
    driver.advance(1);
    return std::dynamic_pointer_cast<StoreSlideVC>(top());
  }
  // The results view's horizontal shift: 0 at rest and -190 open in these tests.
  static double offset(const std::shared_ptr<StoreSlideVC>& screen) {
    return screen->mainContentView()->transform().tx;
  }
  // A real drag over the results from (250, 300), then a release and one tick to settle. A driver
  // failure is recorded as a fatal failure carrying the driver's error.
  void pan(const std::shared_ptr<StoreSlideVC>& screen, double dx) {
    ASSERT_TRUE(driver.drag(screen->content()->view(), {250, 300}, {250 + dx, 300})) << driver.lastError();
    ASSERT_TRUE(driver.release()) << driver.lastError();
    driver.advance(1);
  }
  // Counts only recorded clicks whose event_id and event_func both equal the toggle constant.
  size_t toggleClicks() const {
    size_t count = 0;
    for (const auto& click : clicks()) {
      if (click.value("event_id", "") == StoreSlideVC::kToggleClick &&
          click.value("event_func", "") == StoreSlideVC::kToggleClick)
        ++count;
    }
    return count;
  }
};

TEST_F(StoreSlide, OpensWithTheStoreSearchAndTheButtonTogglesThePanelRecordingEachPress) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(homeStack()->isNavigationBarHidden());
  const auto& content = screen->content();
  ASSERT_TRUE(content);
  // The results open as type 103 with the all-goods title and no category, naming the sample
  // supermarket's vendor and store. The category panel gets the same vendor.
  EXPECT_EQ(content->searchType, 103);
  EXPECT_EQ(content->searchTitle, "全部商品");
  EXPECT_EQ(content->venderId, sample::kSupermarketVenderId);
  EXPECT_EQ(content->shopId, sample::kSupermarketStoreId) << "the results name the container's store";
  EXPECT_EQ(content->catId, std::nullopt);
  EXPECT_EQ(screen->categoryPanel()->venderId, sample::kSupermarketVenderId);
  EXPECT_NE(console::openUsage().find("StoreSlideVC"), std::string::npos);

  // The results' own category button asks the container.
  ASSERT_TRUE(content->categoryButton());
  // Three presses in all: the category button opens the panel and marks itself selected, a second
  // tap closes it, and rightItemClick opens it again.
  ASSERT_TRUE(driver.tap(content->categoryButton())) << driver.lastError();
  driver.advance(1);
  EXPECT_DOUBLE_EQ(offset(screen), -190);
  EXPECT_TRUE(content->categoryButton()->isSelected());
  ASSERT_TRUE(driver.tap(content->categoryButton())) << driver.lastError();
  driver.advance(1);
  EXPECT_DOUBLE_EQ(offset(screen), 0);
  screen->rightItemClick();
  driver.advance(1);
  EXPECT_DOUBLE_EQ(offset(screen), -190);
  // The count is polled with waitFor instead of being read once.
  EXPECT_TRUE(waitFor([&] { return toggleClicks() == 3; })) << "every press is recorded";
}

TEST_F(StoreSlide, APanSettlesByHowFarItWentAndACategoryChoiceClosesThePanel) {
  auto screen = open();
  ASSERT_TRUE(screen);
  struct Case {
    double dx;
    double settles;
    const char* why;
  };
  // The cases run in order, each starting where the last one settled. +40 from rest stays at 0,
  // -60 springs back and -120 opens to -190. From open, +60 leaves -130 and it stays open; +150
  // leaves -40 and it closes.
  for (const auto& c : std::vector<Case>{{40, 0, "nothing moves right of rest"},
                                         {-60, 0, "60 points spring back"},
                                         {-120, -190, "120 points open it"},
                                         {60, -190, "from open, still 130 left: stays open"},
                                         {150, 0, "from open, back to 40 left: closes"}}) {
    pan(screen, c.dx);
    EXPECT_DOUBLE_EQ(offset(screen), c.settles) << c.why;
  }

  // The panel lists the store's categories; a choice slides the results back.
  ASSERT_TRUE(answered("eshop/getWareCategory"));
  screen->rightItemClick();
  driver.advance(1);
  ASSERT_DOUBLE_EQ(offset(screen), -190);
  // Selecting row 0 of section 0 expands the first top category, so its children can be tapped.
  ASSERT_TRUE(driver.selectRow(screen->categoryPanel()->expandTableView->tableView(), {0, 0}))
      << driver.lastError() << ": 新鲜水果 opens";
  driver.advance(1);
  // Searches are counted before the tap so that the wait below is for the one search the choice
  // triggers.
  const size_t searches = calls("search/searchByCatInShop4O2O").size();
  EXPECT_EQ(run("tap 苹果"), "ok");
  driver.advance(1);
  EXPECT_DOUBLE_EQ(offset(screen), 0);

  // ...while the results load that category in the store, from page 1.
  ASSERT_TRUE(answered("search/searchByCatInShop4O2O", searches + 1));
  // The newest body carries the chosen category as filtType and page 1. The type stays 103 and the
  // title becomes the chosen name.
  const Json chosen = bodies("search/searchByCatInShop4O2O").back();
  EXPECT_EQ(screen->content()->searchType, 103);
  EXPECT_EQ(chosen.value("filtType", ""), screen->content()->catId.value_or("?"));
  EXPECT_EQ(chosen.value("page", 0), 1);
  EXPECT_EQ(screen->content()->titleLabel()->text(), "苹果");
}

}  // namespace
}  // namespace mirevo::testing
