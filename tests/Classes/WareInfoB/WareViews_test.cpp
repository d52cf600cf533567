// The product page's sections on their own: the picture pager's lazy
// loads, the count bar, the header's heights and looks, the spec selector,
// the service block, and the floating cart button.
#include <gtest/gtest.h>

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShopCarView.h"
#include "Classes/WareInfoB/WareBDetailView.h"
#include "Classes/WareInfoB/WareBImageView.h"
#include "Classes/WareInfoB/WareBSKUView.h"
#include "Classes/WareInfoB/WareSpecView.h"
#include "Common/UIColorQZCategory.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Screen.h"
#include "tests/support/RestWaits.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace mirevo {
namespace {

// Every test here runs on a 320 by 568 point screen at scale 2, set before each test.
class WareViews : public ::testing::Test {
 protected:
  void SetUp() override { ui::Screen::main().setForTesting({320, 568}, 2); }
};

// Builds count entries, each a dictionary whose "big" address ends with its own index, so each
// request can be told apart.
Json pictures(int count) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) items.push_back(Json{{"big", "http://127.0.0.1:9/p" + std::to_string(i) + ".png"}});
  return items;
}

// Gives the running total of images the shared cache has been asked for; the tests compare it step
// by step.
size_t requested() { return ui::ImageCache::shared().requests().size(); }

// Setting five pictures asks for three at once. Each later page asks only for neighbours not
// requested yet: page 1 adds nothing, page 2 adds picture 3, page 3 adds picture 4 and page 4 adds
// nothing. So the last request is picture 4.
TEST_F(WareViews, PagerLoadsThreePicturesThenTheNextAsPagesAreReached) {
  auto pager = WareBImageView::initWithFrame({0, 0, 320, 214}, "8001", "1001");
  pager->setImgItems(pictures(5));
  EXPECT_EQ(requested(), 3u);
  EXPECT_EQ(pager->pageControl()->numberOfPages(), 5);
  struct Step {
    double offset;
    int page;
    size_t requests;
  } steps[] = {{0, 0, 3}, {161, 1, 3}, {640, 2, 4}, {960, 3, 5}, {1280, 4, 5}};
  for (const auto& step : steps) {
    pager->photoSlider()->setContentOffset({step.offset, 0});
    // The test calls the scroll callback itself after moving the strip, so page and loads are
    // checked at each offset.
    pager->scrollViewDidScroll(*pager->photoSlider());
    EXPECT_EQ(pager->pageControl()->currentPage(), step.page) << step.offset;
    EXPECT_EQ(requested(), step.requests) << step.offset;
  }
  EXPECT_EQ(ui::ImageCache::shared().requests().back(), "http://127.0.0.1:9/p4.png");
  // A second list replaces the whole strip; entries may be bare texts, and a number entry still
  // makes a page but gives no address.
  pager->setImgItems(Json::array({"http://127.0.0.1:9/q.png", 7}));
  EXPECT_EQ(pager->imageViews().size(), 2u) << "the strip is rebuilt";
  EXPECT_EQ(pager->photoSlider()->subviews().size(), 2u);
  EXPECT_EQ(pager->pageControl()->numberOfPages(), 2);
  EXPECT_FALSE(pager->getImgURLByIndex(1)) << "an entry that names no address";
}

// The store lookup is replaced by a recorder that keeps its arguments and whether it ran on the
// test thread. The mutex guards these because the recorder runs on another thread.
TEST_F(WareViews, PagerAsksTheStoreFacadeOffTheMainThread) {
  std::mutex mutex;
  std::vector<std::string> asked;
  std::atomic<bool> onMain{true};
  const auto mainThread = std::this_thread::get_id();
  WareBImageView::setEshopInfoSource([&](const std::string& storeId, const std::string& venderId) {
    std::lock_guard lock(mutex);
    asked = {storeId, venderId};
    onMain = std::this_thread::get_id() == mainThread;
    return std::make_shared<StoreInfoModel>();
  });
  auto pager = WareBImageView::initWithFrame({0, 0, 320, 214}, "8001", "1001");
  pager->setStoreWithStoreId(std::nullopt, "8001");
  // The lookup is asynchronous, so the test polls until the recorder has been called.
  EXPECT_TRUE(testing::waitFor([&] {
    std::lock_guard lock(mutex);
    return !asked.empty();
  }));
  EXPECT_EQ(asked, (std::vector<std::string>{"", "8001"})) << "a missing store id is asked as the empty text";
  EXPECT_FALSE(onMain);
  // Waiting for the background work to settle before clearing the source keeps the captured locals
  // from being touched after the test returns.
  EXPECT_TRUE(testing::waitForRest());
  WareBImageView::setEshopInfoSource(nullptr);
}

// The bar writes through to the shared cart manager: a change of 1 adds one, 0 takes one away and
// 2 leaves the count alone. The steps assume the count starts at 0.
TEST_F(WareViews, CountBarKeepsTheCartClientsCount) {
  auto& cart = ShopCarDataManager::sharedShopCarDataManager();
  auto bar = WareInfoCountView::initWithFrame({0, 0, 115, 35});
  struct Step {
    int32_t change;
    int32_t count;
  } steps[] = {{1, 1}, {1, 2}, {2, 2}, {0, 1}, {0, 0}};
  for (const auto& step : steps) {
    bar->updateConutLabel(step.change);
    EXPECT_EQ(cart.skuIdCount, step.count) << step.change;
  }
  // After the steps the bar holds 0, so setting 0 again leaves the cart's 7 untouched, while the
  // new value 3 is written to both the bar and the cart.
  cart.skuIdCount = 7;
  bar->setWareCount(0);
  EXPECT_EQ(cart.skuIdCount, 7) << "the value already held changes nothing";
  bar->setWareCount(3);
  EXPECT_EQ(cart.skuIdCount, 3);
  EXPECT_EQ(bar->wareCount(), 3);
}

// The header's height is 122 plus the wrapped title's height. Ad words add their own height plus
// 10, and the price icon moves to 20 below them.
TEST_F(WareViews, HeaderPriceStockAndHeight) {
  auto header = WareBDetailView::initWithFrame({0, 0, 320, 60});
  ProductModel model;
  model.productName = "苹果";
  model.price = "9.9";
  model.stockState = "33";
  header->setWithModel(model);
  // The title height is read after setting the model because it depends on how the name wraps at
  // this width.
  const double nameHeight = header->wareTitle()->height();
  EXPECT_EQ(header->priceLabel()->text(), "9.90");
  EXPECT_EQ(header->priceLabel()->font().name, "Helvetica Neue");
  EXPECT_EQ(header->stockLabel()->text(), "现货");
  EXPECT_EQ(header->wareInfoView()->goCarBtn()->backgroundColor(), ui::Color::rgb255(234, 82, 84));
  EXPECT_EQ(header->height(), 122 + nameHeight) << "one line, no ad words";

  // A zero price, a missing stock state and an ad word switch to the other looks: the fallback
  // price text in bold system font 15, the out-of-stock text and a grey cart button.
  model.price = 0;
  model.stockState.reset();
  model.adword = "新鲜";
  header->setWithModel(model);
  EXPECT_EQ(header->priceLabel()->text(), "暂无报价");
  EXPECT_EQ(header->priceLabel()->font(), ui::Font::boldSystemFont(15));
  EXPECT_EQ(header->stockLabel()->text(), "无货");
  EXPECT_EQ(header->wareInfoView()->goCarBtn()->backgroundColor(), UIColorQZCategory::colorWithHex("#999999"));
  EXPECT_EQ(header->priceIcon()->top(), header->adWordsLabel()->bottom() + 20);
  EXPECT_EQ(header->height(), 122 + nameHeight + header->adWordsLabel()->height() + 10);
}

// Four sizes and two colours make six buttons laid out as specLayout(4, 2), giving a content
// height of 136. The section is 47 taller than its content, so it is 183.
TEST_F(WareViews, SpecSelectorLaysOutFoldsAndSelectsOnce) {
  auto section = WareSpecView::initWithFrame({0, 0, 320, 190});
  auto model = std::make_shared<ProductModel>();
  model->wareId = "s0";
  model->skuSize.emplace();
  for (int i = 0; i < 4; ++i) {
    model->skuSize->push_back(ProductSKUModel::initWithDic(Json{{"skuId", "s" + std::to_string(i)}, {"size", "码"}}));
  }
  model->skuColor.emplace();
  for (int i = 0; i < 2; ++i) {
    model->skuColor->push_back(ProductSKUModel::initWithDic(Json{{"skuId", "c" + std::to_string(i)}, {"color", "红"}}));
  }
  section->setProductModel(model);
  EXPECT_EQ(section->contentView()->height(), 136);
  EXPECT_EQ(section->height(), 183);
  const auto& buttons = section->contentView()->subviews();
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_EQ(buttons[4]->frame(), ui::Rect(58, 94, 80, 32));
  // Button 0 is the size whose skuId equals the model's wareId "s0", so it starts selected and has
  // no tap action; button 5 is the second colour.
  auto shown = std::dynamic_pointer_cast<BSKUButton>(buttons[0]);
  auto other = std::dynamic_pointer_cast<BSKUButton>(buttons[5]);
  EXPECT_TRUE(shown->isSelected());
  EXPECT_EQ(shown->actionCount(ui::kControlEventTouchUpInside), 0u) << "the product on show has no tap";
  // A tap on any other button moves the single selection, even across the size and colour groups.
  other->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_TRUE(other->isSelected());
  EXPECT_FALSE(shown->isSelected()) << "one selection across sizes and colours";

  // Folding shrinks the section to 46 and shows the folded image; a second toggle restores the
  // full 183.
  section->toggleAction();
  EXPECT_EQ(section->height(), 46);
  EXPECT_EQ(section->toggle()->currentImage()->name(), WareSpecView::kFolded);
  section->toggleAction();
  EXPECT_EQ(section->height(), 183);
  // An empty model leaves only the 10 margin as content, so the section is 10 + 47 = 57 and too
  // short to fold.
  section->setProductModel(std::make_shared<ProductModel>());
  EXPECT_EQ(section->height(), 57);
  section->toggleAction();
  EXPECT_EQ(section->height(), 57) << "57 is not above 60";
}

// Without the one-hour option the tag is hidden and the bottom block is 40 high. With it, the
// label shows the freight sentence, the block grows to 75, and the view's own height ends at the
// block's bottom.
TEST_F(WareViews, ServiceBlockOneHourTexts) {
  WareBSKUView block({0, 0, 320, 200});
  ProductModel model;
  model.service = "售后";
  model.normalFreightTip = "店铺单笔运费￥5元";
  block.setModel(model);
  EXPECT_TRUE(block.oneHourTag()->isHidden());
  EXPECT_EQ(block.bottomView()->height(), 40);
  model.isOneHour = true;
  model.oneHourFreight = "8";
  block.setModel(model);
  EXPECT_FALSE(block.oneHourLabel()->isHidden());
  EXPECT_EQ(block.oneHourLabel()->text(), "支持1小时达，店铺单笔运费增加￥8元");
  EXPECT_EQ(block.bottomView()->height(), 75);
  EXPECT_EQ(block.height(), block.bottomView()->bottom());
  // Among these cases only the text "8" gave the long sentence; empty text, the number 8 and null
  // all give the short form.
  for (const Json& freight : {Json(""), Json(8), Json(nullptr)}) {
    EXPECT_EQ(WareBSKUView::oneHourText(freight), "支持1小时达") << freight.dump();
  }
}

// Counts taps passed on by the cart button so the test can check the delegate call.
struct CartTaps : ShopCarViewDelegate {
  void clickedShopCar() override { ++taps; }
  int taps = 0;
};

// The count is shown exactly as given, as a number 0 or the text "12". The label spans the
// button's width, 12 high at y 19. A tap with no delegate does nothing; with one set, it reaches
// clickedShopCar once.
TEST_F(WareViews, FloatingCartShowsTheCountAsGivenAndPassesTaps) {
  auto button = ShopCarView::initWithFrame({0, 0, 50, 50});
  button->setShopCarProductNum(Json(0));
  EXPECT_EQ(button->productNum()->text(), "0");
  button->setShopCarProductNum("12");
  EXPECT_EQ(button->productNum()->text(), "12");
  EXPECT_EQ(button->productNum()->frame(), ui::Rect(0, 19, 50, 12));
  button->button()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);  // no delegate: nothing
  auto owner = std::make_shared<CartTaps>();
  button->delegate = owner;
  button->button()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(owner->taps, 1);
}

}  // namespace
}  // namespace mirevo
