// The goods list page of the order confirmation against the loopback main
// gateway: sellers and delivery kinds, the one-hour box, the totals, the
// notice on leaving and the failures.
#include <gtest/gtest.h>

#include "Classes/Settlement/OrderWareListVC.h"
#include "Classes/Settlement/OrderWareListCell.h"
#include "tests/Classes/Settlement/OrderConfirmTestSupport.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// Counts each inWareListOneHourChanged call the page makes on its delegate, so the tests can tell
// how many times leaving notified.
class CountingListener : public OrderWareListDelegate {
 public:
  void inWareListOneHourChanged() override { ++notices; }
  int notices = 0;
};

class OrderWareListRoad : public OrderConfirmTest {
 protected:
  // A settlement with the one-hour option shown or not, and unchecked; its amounts give the
  // opening totals: 100 less the 20 promotion is ￥80.00, and the fee of 5 is ￥5.00.
  std::shared_ptr<SettlementModel> model(bool displayOneHour) {
    return SettlementModel::initWithDic(Json{
        {"result",
         {{"displayOneHour", displayOneHour},
          {"selectOneHour", false},
          {"orderPrice", {{"orderPrimitivePrice", 100}, {"orderPromotionDiscount", 20}, {"orderCashBack", 0}, {"orderTotalFee", 5}}}}}});
  }
  // Builds the page with payment id "4", which the one-hour save sends back as paymentId, wires
  // the counting listener, pushes the page and waits for the first goods list reply.
  std::shared_ptr<OrderWareListVC> open(bool displayOneHour = true) {
    page = OrderWareListVC::initWithSettlementModel(model(displayOneHour), "4");
    page->delegate = listener;
    push(page);
    EXPECT_TRUE(gatewayAnswered("order/getSkuList", 1));
    return page;
  }
  // Each row of the table as the page reads it: the marker number, or 0
  // for goods.
  std::vector<int> rowKinds(int section) const {
    std::vector<int> kinds;
    // .at() throws on a section the page does not have, failing the test instead of reading past
    // the end.
    for (const auto& row : page->sections().at(static_cast<size_t>(section)).rows) {
      kinds.push_back(std::holds_alternative<OrderWareMarker>(row) ? static_cast<int>(std::get<OrderWareMarker>(row)) : 0);
    }
    return kinds;
  }

  // Kept by the fixture so the listener stays alive for as long as the page refers to it.
  std::shared_ptr<CountingListener> listener = std::make_shared<CountingListener>();
  std::shared_ptr<OrderWareListVC> page;
};

// After the tap the totals come from the save's reply, not the opening model: its goods amount
// shows as ￥168.60 with no promotion taken off, and freight as ￥6.00. The rows become marker 1
// over two goods and marker 2 over one, where before marker 2 headed all three.
TEST_F(OrderWareListRoad, OneHourBoxSavesShowsTheReplyTotalsAndRefetchesTheGoods) {
  open();
  EXPECT_EQ(page->title(), "详细商品信息");
  EXPECT_EQ(page->sumMoneyLabel()->text(), "￥80.00") << "the promotion is taken off on opening";
  EXPECT_EQ(page->sumFreightLabel()->text(), "￥5.00");
  const auto list = gatewayCalls("order/getSkuList").at(0);
  EXPECT_EQ(list.field("pin"), sample::kMakerPin) << "the pin travels beside the body";
  EXPECT_FALSE(list.body->contains("pin"));

  ASSERT_EQ(page->sections().size(), 2u);
  EXPECT_EQ(page->sections()[0].venderName, "Ovra超市");
  EXPECT_EQ(rowKinds(0), (std::vector<int>{2, 0, 0, 0})) << "without the option all goods go by express";
  EXPECT_NE(driver.findByText("Ovra超市"), nullptr);
  EXPECT_NE(driver.findByText("普通快递"), nullptr);

  ASSERT_TRUE(driver.tap(page->oneHourBox())) << driver.lastError();
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 2));
  const auto saves = gatewayCalls("order/saveShipment");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(*saves[0].body, (Json{{"selectOneHour", true}, {"paymentId", "4"}}));
  EXPECT_EQ(saves[0].field("pin"), sample::kMakerPin);
  EXPECT_EQ(page->sumMoneyLabel()->text(), "￥168.60") << "the reply's goods amount, nothing subtracted";
  EXPECT_EQ(page->sumFreightLabel()->text(), "￥6.00");
  EXPECT_EQ(rowKinds(0), (std::vector<int>{1, 0, 0, 2, 0}));
  EXPECT_NE(driver.findByText("一小时达"), nullptr);
  EXPECT_TRUE(page->changed());

  // Leaving after a change notifies the listener exactly once.
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_EQ(listener->notices, 1);
}

// The first disappearance, under a pushed screen before any tap, notifies nothing. After two taps
// the box is back off, yet both later disappearances, under the second pushed screen and on going
// back, count: a touch is enough, and the final state is not compared.
TEST_F(OrderWareListRoad, EveryDisappearanceAfterATouchNotifiesAndNoneBefore) {
  open();
  push(std::make_shared<ui::ViewController>());
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_EQ(listener->notices, 0) << "no touch yet";
  ASSERT_TRUE(driver.tap(page->oneHourBox()));
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 2));
  ASSERT_TRUE(driver.tap(page->oneHourBox()));
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 3));
  EXPECT_FALSE(confirmationState()["selectOneHour"].get<bool>()) << "on and off again";
  push(std::make_shared<ui::ViewController>());
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_EQ(listener->notices, 2);
}

// Without the option the page has no box and the table sits at 65; the apples row shows quantity 2
// and the unit price net of its promotion.
TEST_F(OrderWareListRoad, WithoutTheOptionNoBoxAndTheTableStartsHigher) {
  open(false);
  EXPECT_EQ(page->oneHourBox(), nullptr);
  EXPECT_DOUBLE_EQ(page->tableView()->top(), 65);
  std::shared_ptr<OrderWareListCell> apples;
  for (const auto& cell : driver.findAllOf<OrderWareListCell>()) {
    if (cell->nameLabel()->text() == "红富士苹果 1kg") apples = cell;
  }
  ASSERT_NE(apples, nullptr);
  EXPECT_EQ(apples->countLabel()->text(), "2");
  EXPECT_EQ(apples->priceLabel()->text(), "￥10.90") << "12.90 less the promotion's 2.00";
}

struct FailureCase {
  const char* name;
  const char* operation;
  Reply reply;
  const char* title;
  const char* detail;
};

// For each failure the gateway is made to answer raw, and the call count is taken first so the
// wait is for exactly one more. The test expects one message "title: detail" while the sections
// and the ￥80.00 total stay as shown. A list that is not an object gets the generic detail rather
// than a server message.
TEST_F(OrderWareListRoad, FailuresKeepWhatThePageShows) {
  const FailureCase cases[] = {
      {"list refused", "order/getSkuList", Reply::json(R"({"code":"1","msg":"商品清单暂不可用"})"), "错误",
       "商品清单暂不可用"},
      {"list not an object", "order/getSkuList", Reply::json("[1,2]"), "错误", "访问服务端失败"},
      {"change refused", "order/saveShipment", Reply::json(R"({"code":"1","msg":"该地址不支持1小时达"})"),
       "修改配送方式失败", "该地址不支持1小时达"},
  };
  open();
  const auto shownSections = page->sections().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers.mainGateway.answerRaw(c.operation, c.reply);
    const size_t before = gatewayCalls(c.operation).size();
    PassingMessages shown;
    if (std::string(c.operation) == "order/getSkuList") {
      page->fetchData();
    } else {
      ASSERT_TRUE(driver.tap(page->oneHourBox()));
    }
    ASSERT_TRUE(gatewayAnswered(c.operation, before + 1));
    EXPECT_EQ(shown.take(), std::vector<std::string>{std::string(c.title) + ": " + c.detail});
    EXPECT_EQ(page->sections().size(), shownSections);
    EXPECT_EQ(page->sumMoneyLabel()->text(), "￥80.00");
    driver.advance(3);
  }
  // Only the third case taps the box; its refused save leaves the box checked.
  EXPECT_TRUE(page->oneHourBox()->checked()) << "the box keeps the tap's state";
}

// An empty result hides the table but keeps the two earlier sections. The next result has a seller
// that is not an object, which is skipped, and one seller with a single good whose name is a
// number; that leaves one section with an empty header and the table shown again.
TEST_F(OrderWareListRoad, AnEmptyListHidesTheTableAndALaterOneShowsItAgain) {
  open();
  ASSERT_FALSE(page->tableView()->isHidden());
  peers.mainGateway.answerRaw("order/getSkuList", Reply::json(R"({"code":"0","msg":"","result":[]})"));
  page->fetchData();
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 2));
  EXPECT_TRUE(page->tableView()->isHidden());
  EXPECT_EQ(page->sections().size(), 2u) << "the previous sections stay";
  peers.mainGateway.answerRaw(
      "order/getSkuList",
      Reply::json(R"({"code":"0","msg":"","result":["junk",{"pack":{"commonPack":[{"id":"1","name":5,"buyNum":1,"price":2}]}}]})"));
  page->fetchData();
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 3));
  EXPECT_FALSE(page->tableView()->isHidden());
  ASSERT_EQ(page->sections().size(), 1u) << "a seller that is not an object is skipped";
  EXPECT_EQ(page->sections()[0].venderName, "") << "a seller without a name gets an empty header";
}

}  // namespace
}  // namespace mirevo::testing
