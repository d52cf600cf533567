// The takeaway order detail over the sample order book: its blocks, the
// call offer, failed fetches and network changes.
#include <gtest/gtest.h>

#include "Classes/App/AppDelegate.h"
#include "Classes/Takeaway/FoodsOrderDetailVC.h"
#include "platform/ui/Application.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"
#include "tests/gateway/sample/OrderService.h"

namespace mirevo::testing {
namespace {

// The order that change edits and open fetches unless another id is given.
constexpr long long kSampleTakeawayOrder = 3000000012LL;

class FoodsOrderDetail : public TakeawayScreenTest {
 protected:
  void SetUp() override {
    TakeawayScreenTest::SetUp();
    signInAsSample();
  }
  // Edits, under the world's lock, every order of the sample account whose orderId matches the
  // sample order; the next fetch of order/infon serves the edited entry.
  void change(const std::function<void(Json&)>& edit) {
    peers.world.locked([&](Json& world) {
      for (auto& entry : world["orders"][sample::kAccountPin]) {
        if (entry.value("orderId", 0LL) == kSampleTakeawayOrder) edit(entry);
      }
    });
  }
  // The count of order/infon calls is taken before the push, so answeredAfter waits for the fetch
  // that this push starts and not for an earlier one.
  std::shared_ptr<FoodsOrderDetailVC> open(long long id = kSampleTakeawayOrder) {
    auto detail = std::make_shared<FoodsOrderDetailVC>();
    detail->setOrderId(std::to_string(id));
    const size_t before = calls("order/infon").size();
    push(detail);
    EXPECT_TRUE(answeredAfter("order/infon", before));
    return detail;
  }
  // Scrolls the last content into view. For example, a content height of 900 in a view 600 high
  // gives an offset of 300. A shorter content clamps the offset to 0. The tick lets layout follow.
  void toTheBottom(const FoodsOrderDetailVC& detail) {
    const auto& scroll = detail.scrollView();
    scroll->setContentOffset({0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
    driver.advance(1);
  }
};

TEST_F(FoodsOrderDetail, BlocksStackTenApartAndTheHiddenCancelBarStillCounts) {
  // Each pass edits the order, opens a fresh detail and pops back to the root, so the two passes
  // differ only in cancelSwitch.
  for (const bool cancellable : {true, false}) {
    change([&](Json& order) {
      order["cancelSwitch"] = cancellable;
      order["orderProductList"][0]["name"] = "[Korvo快点]宫保鸡丁";
    });
    auto detail = open();
    ASSERT_TRUE(detail->model);
    const auto& blocks = detail->scrollView()->subviews();
    ASSERT_EQ(blocks.size(), 7u);
    for (size_t i = 1; i < blocks.size(); ++i) {
      // Each block starts 10 below the bottom of the one before it, the hidden cancel bar
      // included.
      EXPECT_DOUBLE_EQ(blocks[i]->frame().origin.y, blocks[i - 1]->bottom() + 10) << i;
    }
    EXPECT_EQ(detail->cancelView()->isHidden(), !cancellable);
    // The content height follows the remark block plus 60, whether or not the cancel bar shows.
    EXPECT_DOUBLE_EQ(detail->scrollView()->contentSize().height, detail->remarkView()->bottom() + 40 + 20);
    EXPECT_TRUE(driver.findByText("宫保鸡丁")) << "the tag is left out";
    EXPECT_TRUE(driver.findByText(FoodsOrderPriceView::kPayType));
    EXPECT_TRUE(driver.findByText("订单信息"));
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
}

TEST_F(FoodsOrderDetail, TheCallOfferHoldsOnlyDialableCharacters) {
  struct Case {
    const char* servicePhone;
    std::vector<std::string> buttons;
    const char* opened;  // "" when nothing is called
  };
  // A phone text with digits offers a button of its dialable characters. A text without any offers
  // only 取消 and opens nothing.
  const Case cases[] = {
      {"客服 400-606 5500 转 2", {"400-6065500", "取消"}, "tel://400-6065500"},
      {"请联系门店客服", {"取消"}, ""},
  };
  for (const auto& c : cases) {
    change([&](Json& order) {
      order["servicePhone"] = c.servicePhone;
      order["cancelSwitch"] = true;
    });
    auto detail = open();
    toTheBottom(*detail);
    const size_t openedBefore = ui::Application::sharedApplication().openedURLs().size();
    ASSERT_EQ(run("tap 取消订单"), "ok") << c.servicePhone;
    ASSERT_TRUE(driver.alert()) << c.servicePhone;
    EXPECT_EQ(driver.alert()->buttons, c.buttons) << c.servicePhone;
    // The first confirmation is dismissed with 取消, which must open no URL. The second is accepted
    // with 确定, which opens the tel URL.
    if (*c.opened) {
      ASSERT_EQ(run("alert " + c.buttons[0]), "ok");
      EXPECT_EQ(driver.alert() ? driver.alert()->title : "", FoodsOrderDetailVC::kCallTitle);
      ASSERT_EQ(run("alert 取消"), "ok");
      EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), openedBefore) << "取消 calls nobody";
      ASSERT_EQ(run("tap 取消订单"), "ok");
      ASSERT_EQ(run("alert " + c.buttons[0]), "ok");
      ASSERT_EQ(run("alert 确定"), "ok");
      EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), c.opened);
    } else {
      ASSERT_EQ(run("alert 取消"), "ok");
      EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), openedBefore);
    }
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
}

TEST_F(FoodsOrderDetail, AFailedFetchShowsTheOfflinePageAndAnEmptyOrderUntilTheNetworkReturns) {
  // With the fetch failing, the screen still lays out its defaults: a zero price, the pay type, a
  // hidden cancel bar and a ware table 30 high.
  injectOrderFault(peers, "order/infon", OrderFault::CodeOne);
  auto detail = open();
  EXPECT_FALSE(detail->model);
  EXPECT_TRUE(ui::Driver::isVisible(*detail->outNetView()));
  EXPECT_TRUE(driver.findByText("￥0.00"));
  EXPECT_TRUE(driver.findByText(FoodsOrderPriceView::kPayType));
  EXPECT_TRUE(detail->cancelView()->isHidden());
  EXPECT_EQ(detail->wareView()->getTableHeight(), 30);

  // A "fail" status fetches nothing. A "work" status hides the offline page at once and fetches
  // the order again.
  const size_t before = calls("order/infon").size();
  sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("fail"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/infon").size(), before) << "a loss changes nothing";
  sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("work"));
  EXPECT_FALSE(ui::Driver::isVisible(*detail->outNetView())) << "hidden before the reply";
  ASSERT_TRUE(answeredAfter("order/infon", before));
  ASSERT_TRUE(detail->model);
  EXPECT_EQ(detail->model->orderId, kSampleTakeawayOrder);
}

}  // namespace
}  // namespace mirevo::testing
