// The orders tab end to end against the sample world on the virtual
// clock: sign-in from the tab, the paged list, the detail screens by
// channel, cancelling, the list's paging and pay decisions, and paying on
// the web cashier.
#include <gtest/gtest.h>

#include <set>

#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerOrderDetailVC.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Order/MyOrderDetailVC.h"
#include "Classes/Order/MyOrderListVC.h"
#include "Classes/Takeaway/FoodsOrderDetailVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabBar.h"
#include "tests/Classes/Order/OrderTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// Drives the whole app on the virtual clock against the sample gateways. Its helpers find the
// orders tab's screens, and they wait for calls by counting them before an action.
class OrderRoad : public OrderScreenTest {
 protected:
  // The orders tab is the tab bar's second entry, and the static cast relies on it being a
  // navigation stack.
  std::shared_ptr<ui::NavigationController> ordersStack() const {
    return std::static_pointer_cast<ui::NavigationController>(
        app->tabbarController->viewControllers()[1]);
  }
  // The list is that stack's root, or null if the root is another kind of screen.
  std::shared_ptr<MyOrderListVC> list() const {
    return std::dynamic_pointer_cast<MyOrderListVC>(ordersStack()->viewControllers().front());
  }
  std::shared_ptr<ui::ViewController> shown() const { return ordersStack()->topViewController(); }
  // The orders tab, signed in, with its first page.
  void openSignedIn() {
    signInAsSample();
    ASSERT_EQ(run("tab 1"), "ok");
    ASSERT_TRUE(answered("order/listn"));
    // One tick lets the answered first page reach the table before a test reads its rows.
    driver.advance(1);
  }
  // A drag of 3000 runs past the end of any list used here, and two ticks let the deceleration and
  // any paging trigger finish. The result tells whether the drag could be made at all.
  bool scrollToEnd() {
    const bool moved = driver.scroll(list()->tableView(), {0, 3000});
    driver.advance(2);
    return moved;
  }
  // Collects every startIndex sent to order/listn, in order, with -1 for a body lacking one.
  // Comparing the whole sequence shows which pages went out and how often.
  std::vector<long long> startIndexes() const {
    std::vector<long long> out;
    for (const auto& body : bodies("order/listn")) out.push_back(body.value("startIndex", -1LL));
    return out;
  }
  // The detail of list row `row`, fetched.
  std::shared_ptr<MyOrderDetailVC> openRow(int row) {
    // Counting first makes the wait match this row's fetch rather than an earlier one. The cast
    // gives null when the row opens another kind of detail or an alert.
    const size_t before = calls("order/infon").size();
    EXPECT_TRUE(driver.selectRow(list()->tableView(), {0, row})) << driver.lastError();
    driver.advance(1);
    EXPECT_TRUE(answeredAfter("order/infon", before));
    return std::dynamic_pointer_cast<MyOrderDetailVC>(shown());
  }
  // Scrolls the detail until its information block is in view.
  void showInfoBlock(const std::shared_ptr<MyOrderDetailVC>& detail) {
    const auto scroll = detail->scrollView();
    // The offset is set to the content's bottom edge, kept at 0 when the content is shorter than
    // the view.
    scroll->setContentOffset(
        {0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
    driver.settle();
  }
  // Returns -1 when the order is not among the loaded rows.
  int rowOf(long long id) const {
    const auto& rows = list()->dataArray();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->orderId == id) return static_cast<int>(i);
    }
    return -1;
  }
  // The row on screen (none when it is scrolled away).
  std::shared_ptr<MyOrderCell> cell(int row) const {
    return std::dynamic_pointer_cast<MyOrderCell>(
        list()->tableView()->cellForRowAtIndexPath({0, row}));
  }
  // The row as the list builds it, wherever it lies.
  std::shared_ptr<MyOrderCell> built(int row) const {
    // Asks the list's data source directly, so rows scrolled out of view can be checked too.
    return std::dynamic_pointer_cast<MyOrderCell>(
        list()->cellForRowAtIndexPath(*list()->tableView(), {0, row}));
  }
};

TEST_F(OrderRoad, ListDetailAndCancelFromASignInOnTheTab) {
  PassingMessages messages;
  int loginsGone = 0;
  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer counts "noneLogin" posts for the whole test, and the sign-in must post it exactly
  // once.
  sys::ScopedObserver gone(center,
                           center.addObserver("noneLogin", [&](const auto&) { ++loginsGone; }));
  // While signed out, the tab shows the login overlay and its tip and sends no list request.
  ASSERT_EQ(run("tab 1"), "ok");
  driver.advance(1);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->title(), "订单列表");
  EXPECT_TRUE(LoginView::shareInstance().superview()) << "logged out: the overlay";
  EXPECT_EQ(list()->tipsLabel()->text(), "登录后查看订单");
  EXPECT_TRUE(calls("order/listn").empty());

  // SMS sign-in: "LoginSuccess" loads the list; the stack at its root.
  ASSERT_TRUE(driver.type(driver.findByTag(kPhoneFieldTag), sample::kPhone)) << driver.lastError();
  ASSERT_TRUE(driver.tapText("获取验证码")) << driver.lastError();
  // The code is typed only after the "60秒" countdown label appears.
  ASSERT_TRUE(driver.waitFor([&] { return driver.findByText("60秒") != nullptr; }));
  ASSERT_TRUE(driver.type(driver.findByTag(kCodeFieldTag), sample::kSmsCode)) << driver.lastError();
  ASSERT_TRUE(driver.tapText("确认")) << driver.lastError();
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(1);
  // The sign-in's own dialogs go.
  driver.advance(2);
  EXPECT_EQ(loginsGone, 1);
  EXPECT_EQ(ordersStack()->viewControllers().size(), 1u);
  EXPECT_FALSE(LoginView::shareInstance().superview());
  // The first list call after the sign-in already carries the account's pin.
  EXPECT_EQ(calls("order/listn").front().field("mrvPin"), sample::kAccountPin);

  // Ten cards, newest first; "去支付" only on the unpaid online orders.
  ASSERT_EQ(list()->dataArray().size(), 10u);
  // The list asks for ten orders at a time, and the payable sample order comes first as the
  // newest.
  EXPECT_EQ(bodies("order/listn").front(), (Json{{"startIndex", 0}, {"dataSize", 10}}));
  EXPECT_EQ(list()->dataArray()[0]->orderId, sample::kPayableOrderId);
  ASSERT_TRUE(cell(0));
  EXPECT_EQ(cell(0)->orderTypeLabel->text(), "超市");
  EXPECT_EQ(cell(0)->timeLabel->text().rfind("下单时间:", 0), 0u);
  EXPECT_EQ(cell(0)->stateView->stateLabels[0]->text(), "已提交");
  // built is used because lower rows may be off screen. "去支付" must show exactly for paymentType 4
  // with curTrack 0.
  for (int row = 0; row < 10; ++row) {
    const auto& order = *list()->dataArray()[static_cast<size_t>(row)];
    EXPECT_EQ(!built(row)->gotoPayBtn->isHidden(), order.paymentType == 4 && order.curTrack == 0)
        << row;
  }
  EXPECT_TRUE(driver.findByText("去支付"));

  // Paging: 10, then 4 more, then an empty page ends the list.
  ASSERT_TRUE(scrollToEnd()) << driver.lastError();
  // The drag's request must be answered before rows are counted. startIndexes below shows this
  // request began at 10 and the next at 20.
  ASSERT_TRUE(answered("order/listn", 2));
  driver.advance(1);
  EXPECT_EQ(list()->dataArray().size(), 14u);
  ASSERT_TRUE(scrollToEnd()) << driver.lastError();
  ASSERT_TRUE(answered("order/listn", 3));
  driver.advance(1);
  EXPECT_TRUE(list()->paging().isGetAll);
  // A drag up and back to the end makes a fresh trigger, which sends nothing once isGetAll is set.
  driver.scroll(list()->tableView(), {0, -200});
  scrollToEnd();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(startIndexes(), (std::vector<long long>{0, 10, 20})) << "nothing more is asked for";

  // A supermarket order's detail: the blocks stacked 10 apart.
  const int row = rowOf(sample::kCancellableOrderId);
  ASSERT_GE(row, 0);
  // Scrolling the row to the middle without animation puts it on screen, so selectRow can hit it.
  list()->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
  auto detail = openRow(row);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), "订单详情");
  EXPECT_EQ(bodies("order/infon").back(), (Json{{"orderId", idText(sample::kCancellableOrderId)}}));
  EXPECT_TRUE(clicked("didSelectRowAtIndexPath", "MyOrderDetailVC"));
  const std::shared_ptr<ui::View> blocks[] = {
      detail->stateView(), detail->addressView(), detail->wareView(),  detail->priceView(),
      detail->infoView(),  detail->remarkView(),  detail->cancelView()};
  // The state block sits at the top at full width, 100 high, and each later block starts 10 below
  // the one above, including the zero-height remark block.
  EXPECT_EQ(detail->stateView()->frame(), (ui::Rect{0, 0, 320, 100}));
  for (size_t i = 1; i < std::size(blocks); ++i)
    EXPECT_DOUBLE_EQ(blocks[i]->top(), blocks[i - 1]->bottom() + 10) << i;
  EXPECT_EQ(detail->remarkView()->height(), 0) << "no remark";
  EXPECT_EQ(detail->wareView()->height(), 30 + 2 * 44);
  EXPECT_EQ(detail->priceView()->shouldPayLabel()->text(), "￥50.80");
  // The scrollable content ends 10 below the cancel block, which is the last block.
  EXPECT_DOUBLE_EQ(detail->scrollView()->contentSize().height, detail->cancelView()->bottom() + 10);
  EXPECT_FALSE(detail->cancelView()->isHidden());

  // "先不取消" sends nothing; "确定 " cancels, and the order is fetched again.
  showInfoBlock(detail);
  // Tapping "取消订单" only asks for confirmation. Choosing "先不取消" closes the dialog and sends
  // nothing.
  EXPECT_EQ(run("tap 取消订单"), "ok");
  EXPECT_EQ(alertMessage(), "确定取消订单吗");
  EXPECT_EQ(run("alert 先不取消"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/orderCancel").empty());
  EXPECT_EQ(run("tap 取消订单"), "ok");
  // Emptying the recorder first leaves only the message that the confirmed cancel brings.
  messages.take();
  EXPECT_EQ(run("alert 确定"), "ok") << "found by its words";
  ASSERT_TRUE(answered("order/orderCancel"));
  EXPECT_EQ(messages.take(), std::vector<std::string>{"取消成功"});
  // The successful cancel triggers a second fetch of the order. After it, the state reads
  // cancelled and the cancel block is hidden, with the detail still on top.
  ASSERT_TRUE(answered("order/infon", 2));
  driver.advance(1);
  EXPECT_EQ(calls("order/orderCancel").size(), 1u);
  EXPECT_EQ(detail->stateView()->submitLabel->text(), "您的订单已取消");
  EXPECT_TRUE(detail->cancelView()->isHidden());
  EXPECT_EQ(shown(), detail) << "the screen stays";

  // Back, once "取消成功" has gone: the list reloads from its first page.
  // It was left further down than that page reaches, so it comes to rest
  // at the page's end, which asks for the next page once more.
  driver.advance(2);
  // Going back reloads from startIndex 0 as the fourth list call. The table then comes to rest at
  // that page's end and asks for startIndex 10 again, giving 14 rows and the sequence 0, 10, 20,
  // 0, 10.
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  ASSERT_TRUE(answered("order/listn", 4));
  EXPECT_EQ(startIndexes()[3], 0);
  ASSERT_TRUE(driver.waitFor([&] { return list()->dataArray().size() == 14u; }));
  driver.advance(1);
  EXPECT_EQ(startIndexes(), (std::vector<long long>{0, 10, 20, 0, 10}));
  // The reloaded row carries the cancelled state in its tips line.
  EXPECT_EQ(built(rowOf(sample::kCancellableOrderId))->stateView->tipsLabel->text(),
            "订单状态: 已取消");
}

// Orders whose tag opens no detail show "订单类型不正确" and push nothing. The takeaway and flower orders
// each push their own screen, with the id as text and the tab bar hidden. Going back from either
// reloads the list.
TEST_F(OrderRoad, EachChannelOpensItsOwnDetailOrAnAlert) {
  openSignedIn();
  struct Case {
    long long id;
    const char* opens;  // none: the alert
  };
  const Case cases[] = {
      {3000000010LL, nullptr},                // 定时达
      {3000000008LL, nullptr},                // 医药
      {3000000007LL, nullptr},                // a tag in other letters
      {3000000012LL, "FoodsOrderDetailVC"},   // 外卖
      {3000000011LL, "FlowerOrderDetailVC"},  // 鲜花
  };
  for (const auto& c : cases) {
    const int row = rowOf(c.id);
    ASSERT_GE(row, 0) << c.id;
    list()->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle,
                                                false);
    ASSERT_TRUE(driver.selectRow(list()->tableView(), {0, row})) << driver.lastError();
    driver.advance(1);
    if (!c.opens) {
      EXPECT_EQ(alertMessage(), "订单类型不正确") << c.id;
      EXPECT_EQ(run("alert 确定"), "ok");
      EXPECT_EQ(ordersStack()->viewControllers().size(), 1u);
      continue;
    }
    // Only the takeaway detail is checked for a recorded click; the loop at the end checks that
    // the flower detail records none.
    if (std::string(c.opens) == "FoodsOrderDetailVC") {
      auto takeaway = std::dynamic_pointer_cast<FoodsOrderDetailVC>(shown());
      ASSERT_TRUE(takeaway);
      EXPECT_EQ(takeaway->orderId(), idText(c.id));
      EXPECT_TRUE(clicked("didSelectRowAtIndexPath", "FoodsOrderDetailVC"));
    } else {
      auto flower = std::dynamic_pointer_cast<FlowerOrderDetailVC>(shown());
      ASSERT_TRUE(flower);
      EXPECT_EQ(flower->orderId(), idText(c.id));
    }
    EXPECT_TRUE(shown()->hidesBottomBarWhenPushed);
    // Counting list calls first lets the wait match the reload that going back triggers.
    const size_t lists = calls("order/listn").size();
    ASSERT_TRUE(driver.goBack()) << driver.lastError();
    driver.advance(1);
    ASSERT_TRUE(answeredAfter("order/listn", lists));
  }
  for (const auto& click : clicks()) {
    EXPECT_NE(click.value("next_page_name", ""), "FlowerOrderDetailVC")
        << "the flower detail records no click";
  }
}

TEST_F(OrderRoad, AFailedFurtherPageIsAskedForAgainByTheNextDrag) {
  PassingMessages messages;
  openSignedIn();
  // The fault is injected after the first page is in, so it hits the next list call, the request
  // for startIndex 10.
  injectOrderFault(peers, "order/listn", OrderFault::CodeOne);
  // Set straight at the end: one trigger, with no drag still moving.
  const auto jumpToEnd = [&] {
    // Setting the offset without a drag fires the trigger. Passing through 0 first makes the move
    // to the end a real change even when the table already rests there.
    const auto table = list()->tableView();
    table->setContentOffset({0, 0});
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
  };
  messages.take();
  // The failed further page shows "获取订单列表数据失败" and leaves the ten rows in place.
  jumpToEnd();
  ASSERT_TRUE(answered("order/listn", 2));
  EXPECT_EQ(messages.take(), std::vector<std::string>{"获取订单列表数据失败"});
  EXPECT_EQ(list()->dataArray().size(), 10u) << "the list stays";
  driver.advance(2);
  // Only a drag that begins after the failure asks again.
  jumpToEnd();
  // A second jump with no new drag sends nothing, because the failure disarmed the trigger.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/listn").size(), 2u);
  // A real drag re-arms the trigger. startIndex 10 is asked for again and, answered this time,
  // brings the list to 14 rows.
  EXPECT_TRUE(driver.scroll(list()->tableView(), {0, 100})) << driver.lastError();
  ASSERT_TRUE(answered("order/listn", 3));
  driver.advance(1);
  EXPECT_EQ(startIndexes(), (std::vector<long long>{0, 10, 10}));
  EXPECT_EQ(list()->dataArray().size(), 14u);
}

TEST_F(OrderRoad, AReloadDropsTheReplyOfAnEarlierPage) {
  openSignedIn();
  // The second page waits at the gate until the reload's first page is in.
  ReplyGate late;
  // Wraps the sample handler so that the reply for startIndex 10 is computed and then held until
  // the gate opens. Other pages pass straight through.
  peers.productGateway.on("order/listn", [answer = peers.productGateway.handlerOf("order/listn"),
                                          wait = late.waiter()](const GatewayCall& call) {
    Reply reply = answer(call);
    if (call.body && call.body->value("startIndex", -1LL) == 10) wait();
    return reply;
  });
  ASSERT_TRUE(scrollToEnd());
  ASSERT_TRUE(driver.waitFor([&] { return late.waiting() == 1; }));
  EXPECT_TRUE(list()->paging().isGetMore);
  // Posting the login notification reloads the list while the second page is held. The reload's
  // first page is the third call, and its arrival clears isGetMore.
  sys::NotificationCenter::defaultCenter().post(kLoginSuccessNotification);
  ASSERT_TRUE(answered("order/listn", 3));
  driver.advance(1);
  EXPECT_FALSE(list()->paging().isGetMore);
  // Once released after the reload, the earlier generation's page is dropped: ten rows and
  // currentPage 0 remain.
  late.open();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(list()->dataArray().size(), 10u) << "the late second page is not appended";
  EXPECT_EQ(list()->paging().currentPage, 0);
  EXPECT_FALSE(list()->paging().isGetMore);
}

TEST_F(OrderRoad, AReloadNeverLosesOrDoublesRows) {
  openSignedIn();
  ASSERT_EQ(list()->dataArray().size(), 10u);
  // Back on the tab: the reload's first page stays on the wire while the
  // earlier rows are still shown.
  ASSERT_EQ(run("tab 0"), "ok");
  driver.advance(1);
  // Holding order/listn keeps the reload's reply back when the tab shows again, so the earlier ten
  // rows stay on screen.
  peers.productGateway.hold("order/listn");
  ASSERT_EQ(run("tab 1"), "ok");
  ASSERT_TRUE(repliesWaiting("order/listn", 1));
  ASSERT_EQ(list()->dataArray().size(), 10u);
  // Scrolling to the end during the held reload sends no request for page 10, so only the two
  // first-page requests appear.
  ASSERT_TRUE(scrollToEnd()) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(startIndexes(), (std::vector<long long>{0, 0}))
      << "no further page goes out beside the reload's first";

  // Once released, the reload's first page replaces the rows rather than adding to them: still
  // ten, newest first.
  peers.productGateway.release("order/listn");
  ASSERT_TRUE(repliesWaiting("order/listn", 0));
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(list()->dataArray().size(), 10u);
  EXPECT_EQ(list()->dataArray().front()->orderId, sample::kPayableOrderId);
  // A drag that starts at the end asks for the next page at once; it lands
  // once the scroll back to the end has come to rest.
  peers.productGateway.hold("order/listn");
  // The drag up and back to the end asks for startIndex 10 while replies are held. After release,
  // the list holds 14 distinct orders and each page went out once.
  driver.scroll(list()->tableView(), {0, -200});
  ASSERT_TRUE(scrollToEnd()) << driver.lastError();
  ASSERT_TRUE(repliesWaiting("order/listn", 1));
  peers.productGateway.release("order/listn");
  ASSERT_TRUE(answered("order/listn", 3));
  EXPECT_EQ(startIndexes(), (std::vector<long long>{0, 0, 10})) << "each page once";
  std::set<long long> ids;
  for (const auto& order : list()->dataArray()) ids.insert(order->orderId);
  EXPECT_EQ(list()->dataArray().size(), 14u);
  EXPECT_EQ(ids.size(), 14u) << "every order once";
}

TEST_F(OrderRoad, ALoggedOutAppearanceClearsTheRowsWithoutARequest) {
  openSignedIn();
  ASSERT_EQ(list()->dataArray().size(), 10u);
  ASSERT_EQ(run("tab 0"), "ok");
  // The account table is written as signed out and flushed while the orders tab is hidden. Showing
  // the tab again clears the rows and shows the tip, with no request and no login overlay.
  AccountManager::shareInstance().writeTable({{"login", "0"}, {"pin", ""}});
  AccountManager::shareInstance().flush();
  const size_t before = calls("order/listn").size();
  ASSERT_EQ(run("tab 1"), "ok");
  driver.advance(1);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(list()->dataArray().empty());
  EXPECT_EQ(list()->tipsLabel()->text(), "登录后查看订单");
  EXPECT_FALSE(list()->tipsLabel()->isHidden());
  EXPECT_EQ(calls("order/listn").size(), before);
  EXPECT_FALSE(LoginView::shareInstance().superview()) << "the overlay is not shown again";
}

TEST_F(OrderRoad, AFailedFetchShowsTheNoNetworkPageNotTheServersMessage) {
  openSignedIn();
  // A code-1 reply to the detail's fetch shows the no-network page instead of a passing message.
  // Beneath it is an empty order whose price reads "￥0.00" and whose cancel block is hidden.
  injectOrderFault(peers, "order/infon", OrderFault::CodeOne);
  PassingMessages messages;
  auto detail = openRow(rowOf(sample::kPayableOrderId));
  ASSERT_TRUE(detail);
  EXPECT_FALSE(detail->outNetView()->isHidden());
  EXPECT_EQ(messages.take(), std::vector<std::string>{});
  EXPECT_EQ(detail->priceView()->shouldPayLabel()->text(), "￥0.00")
      << "an empty order under the page";
  EXPECT_TRUE(detail->cancelView()->isHidden());
  // The network comes back: one fetch, and the page goes.
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("fail"));
  // A "fail" network status sends no fetch.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/infon").size(), 1u);
  // Only "work" brings one more fetch. It succeeds here, hides the no-network page and fills in
  // the price and remark.
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("work"));
  ASSERT_TRUE(answered("order/infon", 2));
  driver.advance(1);
  EXPECT_TRUE(detail->outNetView()->isHidden());
  EXPECT_EQ(detail->priceView()->shouldPayLabel()->text(), "￥40.80");
  EXPECT_EQ(detail->remarkView()->remarkLabel()->text(), "请放门口\n到了打电话");
}

TEST_F(OrderRoad, AnUndialablePhoneOffersNoCall) {
  openSignedIn();
  auto detail = openRow(rowOf(sample::kUndialableOrderId));
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->infoView()->mobileLabel()->text(), "请联系门店客服");
  showInfoBlock(detail);
  EXPECT_EQ(run("tap 请联系门店客服"), "ok");
  driver.advance(1);
  EXPECT_FALSE(driver.alert()) << "nothing to dial";
  // Going back reloads the list, and its second call must be answered before the next row is
  // opened.
  ASSERT_TRUE(driver.goBack());
  ASSERT_TRUE(answered("order/listn", 2));
  driver.advance(1);
  auto dialable = openRow(rowOf(sample::kPayableOrderId));
  ASSERT_TRUE(dialable);
  showInfoBlock(dialable);
  EXPECT_EQ(run("tap 400-898-6666"), "ok");
  EXPECT_EQ(driver.alert() ? driver.alert()->title : "", "是否拨打客服电话:");
  EXPECT_EQ(alertMessage(), "400-898-6666");
  EXPECT_EQ(run("alert 确定"), "ok");
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "tel://400-898-6666");
}

TEST_F(OrderRoad, AWordAfterTheNumberIsNeverDialledWithIt) {
  openSignedIn();
  // The label shows the text as the server sent it. The dialog and the opened URL carry only the
  // number, without the word or the digit after it.
  auto detail = openRow(rowOf(sample::kPayableNoLinesId));
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->infoView()->mobileLabel()->text(), "客服 400-898-6666 转 2") << "shown as sent";
  showInfoBlock(detail);
  EXPECT_EQ(run("tap 客服 400-898-6666 转 2"), "ok");
  EXPECT_EQ(alertMessage(), "400-898-6666");
  EXPECT_EQ(run("alert 确定"), "ok");
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "tel://400-898-6666") << "not the extension's digit joined on";
}

}  // namespace
}  // namespace mirevo::testing

namespace mirevo::testing {
namespace {

// Pay tests on the orders tab: each taps "去支付" on a row or a detail and follows the sign request
// to the web cashier.
class OrderPayRoad : public OrderRoad {
 protected:
  // The sample flower order, used where a detail with its own pay button is needed.
  static constexpr long long kFlowerOrderId = 3000000011LL;
  // The sample flower order, still awaiting its online payment.
  void flowerOrderAwaitsPayment() {
    // Edits the stored order under the world's lock. It must run before openSignedIn so that the
    // fetched list already shows the order as unpaid.
    peers.world.locked([](Json& world) {
      for (auto& entry : world["orders"][sample::kAccountPin]) {
        if (entry.value("orderId", 0LL) == kFlowerOrderId) entry["curTrack"] = 0;
      }
    });
  }
  // Scrolls the flower row to the middle and lets it settle, so cell returns an on-screen row.
  std::shared_ptr<MyOrderCell> flowerRow() {
    const int row = rowOf(kFlowerOrderId);
    list()->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
    driver.settle();
    return cell(row);
  }
  std::shared_ptr<FlowerOrderDetailVC> openFlowerDetail() {
    const size_t before = calls("order/infon").size();
    EXPECT_TRUE(driver.selectRow(list()->tableView(), {0, rowOf(kFlowerOrderId)})) << driver.lastError();
    driver.advance(1);
    EXPECT_TRUE(answeredAfter("order/infon", before));
    return std::dynamic_pointer_cast<FlowerOrderDetailVC>(shown());
  }
  // Counts sign replies currently held back at the gateway.
  bool signsWaiting(size_t count) { return repliesWaiting("webpay/pay/sign", count); }
  // Counts cashier pages on the orders stack; these tests expect at most one.
  size_t cashierPages() const {
    size_t pages = 0;
    for (const auto& screen : ordersStack()->viewControllers())
      pages += std::dynamic_pointer_cast<WebViewController>(screen) ? 1 : 0;
    return pages;
  }
};

TEST_F(OrderPayRoad, TheListsPayWorksAgainAfterItsDetailPaidTheSameOrder) {
  flowerOrderAwaitsPayment();
  openSignedIn();
  auto row = flowerRow();
  ASSERT_TRUE(row);
  ASSERT_FALSE(row->gotoPayBtn->isHidden());
  peers.productGateway.hold("webpay/pay/sign");
  ASSERT_TRUE(driver.tap(row->gotoPayBtn)) << driver.lastError();
  // The list's sign is held, so the list's pay guard stays on while the detail opens.
  ASSERT_TRUE(signsWaiting(1));

  // The detail asks the same sign before the list's is back; the client
  // drops the list's request, which never answers.
  auto detail = openFlowerDetail();
  ASSERT_TRUE(detail);
  ASSERT_FALSE(detail->payButton()->isHidden());
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  ASSERT_TRUE(signsWaiting(2));
  // Both signs carry the same body.
  const Json listSign = *calls("webpay/pay/sign")[0].body;
  EXPECT_EQ(*calls("webpay/pay/sign")[1].body, listSign) << "one request, twice";
  // On release, only the detail's sign opens a cashier page; the list's sign never answers.
  peers.productGateway.release("webpay/pay/sign");
  ASSERT_TRUE(signsWaiting(0));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(shown())) << "the detail's sign opens the cashier";
  EXPECT_EQ(cashierPages(), 1u);

  // Back on the list, "去支付" signs again.
  ordersStack()->popToRootViewControllerAnimated(false);
  // Popping to the root reloads the list, and the list's guard is off even though its own sign
  // never came back.
  ASSERT_TRUE(answered("order/listn", 2));
  driver.advance(1);
  EXPECT_FALSE(list()->isPaying());
  row = flowerRow();
  ASSERT_TRUE(row);
  // A fresh tap sends a third sign, which opens one cashier page.
  ASSERT_TRUE(driver.tap(row->gotoPayBtn)) << driver.lastError();
  ASSERT_TRUE(answeredAfter("webpay/pay/sign", 2));
  EXPECT_EQ(calls("webpay/pay/sign").size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(shown()));
  EXPECT_EQ(cashierPages(), 1u);
}

TEST_F(OrderPayRoad, TheDetailsPayWorksAgainOnceTheDetailHasLeftTheView) {
  flowerOrderAwaitsPayment();
  openSignedIn();
  auto detail = openFlowerDetail();
  ASSERT_TRUE(detail);
  peers.productGateway.hold("webpay/pay/sign");
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  // The second tap, made while the sign is held, sends nothing.
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  ASSERT_TRUE(signsWaiting(1)) << "a second tap while the sign runs does nothing";

  // Out of view and back while the sign is still out (the detail hides the
  // tab bar, so the shell switches tabs).
  app->tabbarController->setSelectedIndex(0);
  // Switching tabs takes the detail out of view and back, which releases its guard, so the next
  // tap sends a second sign.
  driver.advance(1);
  app->tabbarController->setSelectedIndex(1);
  driver.advance(1);
  ASSERT_EQ(shown(), detail);
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  ASSERT_TRUE(signsWaiting(2)) << "the guard let go when the detail left the view";
  // Both signs answer on release, yet only the newer one opens a page.
  peers.productGateway.release("webpay/pay/sign");
  ASSERT_TRUE(signsWaiting(0));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(shown()));
  EXPECT_EQ(cashierPages(), 1u) << "the newest sign alone opens the cashier";
}

TEST_F(OrderPayRoad, ADoubleTapSignsOnceAndOpensOneCashierPage) {
  openSignedIn();
  ASSERT_EQ(list()->dataArray()[0]->orderId, sample::kPayableOrderId);
  peers.productGateway.hold("webpay/pay/sign");
  ASSERT_TRUE(driver.tap(cell(0)->gotoPayBtn)) << driver.lastError();
  ASSERT_TRUE(driver.tap(cell(0)->gotoPayBtn)) << driver.lastError();
  // isPaying stays on while the sign is held, which is why the second tap sends nothing.
  EXPECT_TRUE(list()->isPaying());
  ASSERT_TRUE(signsWaiting(1));
  peers.productGateway.release("webpay/pay/sign");
  ASSERT_TRUE(answered("webpay/pay/sign"));
  driver.advance(2);
  EXPECT_EQ(calls("webpay/pay/sign").size(), 1u);
  const auto sign = calls("webpay/pay/sign").front();
  // The sign body names the trade with the first line's full tagged name. It also carries the
  // order id as merchantOrderNum, merchantUserId "2001" and a non-empty deviceId.
  EXPECT_EQ(sign.body->value("tradeName", ""), "[Korvo快点]有机牛奶 & 酸奶=1+1组合") << "the tagged name";
  EXPECT_EQ(sign.body->value("merchantOrderNum", ""), idText(sample::kPayableOrderId));
  EXPECT_EQ(sign.body->value("merchantUserId", ""), "2001");
  EXPECT_FALSE(sign.body->value("deviceId", "").empty());
  ASSERT_EQ(ordersStack()->viewControllers().size(), 2u) << "one page";
  auto cashier = std::dynamic_pointer_cast<WebViewController>(shown());
  ASSERT_TRUE(cashier);
  EXPECT_EQ(cashier->title(), "收银台");
  EXPECT_TRUE(cashier->isCheckWeb);
  EXPECT_TRUE(cashier->isJsTransfer);
  EXPECT_TRUE(cashier->hidesBottomBarWhenPushed);
  // The address starts with the cashier's base and has merchantOrderNum as its first key. The
  // bracketed tag and the blanks and & of the name are escaped, and a sign key follows.
  EXPECT_EQ(cashier->url.rfind(peers.cashier.baseUrl() + "/fenlo/web/pay?merchantOrderNum=", 0), 0u)
      << cashier->url << " " << peers.cashier.baseUrl();
  EXPECT_NE(cashier->url.find("tradeName=%5BKorvo%E5%BF%AB%E7%82%B9%5D"), std::string::npos)
      << cashier->url;
  EXPECT_NE(cashier->url.find("%20%26%20"), std::string::npos) << "blanks and & escaped";
  EXPECT_NE(cashier->url.find("&sign="), std::string::npos);
  // The guard is off again once the cashier has opened.
  EXPECT_FALSE(list()->isPaying());
}

TEST_F(OrderPayRoad, AnOrderWithoutGoodsLinesPaysWithItsNumberAlone) {
  openSignedIn();
  ASSERT_EQ(list()->dataArray()[1]->orderId, sample::kPayableNoLinesId);
  ASSERT_TRUE(driver.tap(cell(1)->gotoPayBtn)) << driver.lastError();
  ASSERT_TRUE(answered("webpay/pay/sign"));
  driver.advance(1);
  // Without goods lines, the sign body has no trade name or description, yet the cashier still
  // opens from the order number.
  const Json body = *calls("webpay/pay/sign").front().body;
  EXPECT_FALSE(body.contains("tradeName"));
  EXPECT_FALSE(body.contains("tradeDescription"));
  EXPECT_EQ(body.value("merchantOrderNum", ""), idText(sample::kPayableNoLinesId));
  EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(shown()));
}

TEST_F(OrderPayRoad, ARefusedSignOpensNothing) {
  openSignedIn();
  // A sign refused with code 1 shows "签名失败", pushes nothing and lets the button take taps again.
  injectOrderFault(peers, "webpay/pay/sign", OrderFault::CodeOne);
  PassingMessages messages;
  ASSERT_TRUE(driver.tap(cell(0)->gotoPayBtn)) << driver.lastError();
  ASSERT_TRUE(answered("webpay/pay/sign"));
  EXPECT_EQ(messages.take(), std::vector<std::string>{"签名失败"});
  EXPECT_EQ(ordersStack()->viewControllers().size(), 1u);
  EXPECT_FALSE(list()->isPaying()) << "the button takes taps again";
}

// A row or detail still shows "去支付" for an order paid or cancelled since
// it was fetched: the payment service refuses to sign it, and its reason
// shows in the failure dialog; nothing opens and the button works again.
TEST_F(OrderPayRoad, ASignRefusedForAnOrderPaidOrCancelledSinceShowsTheReason) {
  struct Case {
    const char* what;
    bool fromDetail;  // the flower detail's "去支付", else the list row's
    int trackSince;
    const char* reason;
  };
  const Case cases[] = {{"the list, paid since", false, 1, "订单已支付，请勿重复支付"},
                        {"the detail, cancelled since", true, -1, "订单已取消，无法支付"}};
  flowerOrderAwaitsPayment();
  openSignedIn();
  // The stored order changes only after the button is shown, so the screen still offers "去支付" when
  // it is tapped. After curTrack is reset to 0, the same button opens the cashier. Popping to the
  // root readies the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<ui::Button> pay;
    std::shared_ptr<ui::ViewController> screen;
    if (c.fromDetail) {
      auto detail = openFlowerDetail();
      ASSERT_TRUE(detail);
      pay = detail->payButton();
      screen = detail;
    } else {
      auto row = flowerRow();
      ASSERT_TRUE(row);
      pay = row->gotoPayBtn;
      screen = list();
    }
    ASSERT_FALSE(pay->isHidden());
    peers.world.locked([&](Json& world) {
      for (auto& entry : world["orders"][sample::kAccountPin]) {
        if (entry.value("orderId", 0LL) == kFlowerOrderId) entry["curTrack"] = c.trackSince;
      }
    });
    // Counting signs first lets both waits below match this case's own calls.
    const size_t signs = calls("webpay/pay/sign").size();
    PassingMessages messages;
    ASSERT_TRUE(driver.tap(pay)) << driver.lastError();
    ASSERT_TRUE(answeredAfter("webpay/pay/sign", signs));
    EXPECT_EQ(messages.take(), std::vector<std::string>{c.reason});
    EXPECT_EQ(shown(), screen) << "no cashier page";
    EXPECT_EQ(cashierPages(), 0u);
    ASSERT_TRUE(driver.waitForRest()) << "the message goes";
    // Awaiting its payment again, the same button signs it.
    peers.world.locked([&](Json& world) {
      for (auto& entry : world["orders"][sample::kAccountPin]) {
        if (entry.value("orderId", 0LL) == kFlowerOrderId) entry["curTrack"] = 0;
      }
    });
    ASSERT_TRUE(driver.tap(pay)) << driver.lastError();
    ASSERT_TRUE(answeredAfter("webpay/pay/sign", signs + 1));
    EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(shown()));
    ordersStack()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(driver.waitForRest());
  }
}

}  // namespace
}  // namespace mirevo::testing

namespace mirevo::testing {
namespace {

using ui::testing::picture;

// Paying on the web cashier, fetched from the loopback cashier, and the
// ways back from it.
class CashierRoad : public OrderRoad {
 protected:
  // Row `row`'s order signed for payment and its cashier page shown.
  std::shared_ptr<WebViewController> openCashier(int row) {
    // Counting signs first makes the wait match this tap's sign. Passing an empty title accepts
    // the first title that loads.
    const size_t signs = calls("webpay/pay/sign").size();
    EXPECT_TRUE(driver.tap(cell(row)->gotoPayBtn)) << driver.lastError();
    EXPECT_TRUE(answeredAfter("webpay/pay/sign", signs));
    auto page = std::dynamic_pointer_cast<WebViewController>(shown());
    EXPECT_TRUE(page);
    if (page) {
      EXPECT_EQ(titleOnceLoaded(page, ""), "收银台") << driver.dump();
    }
    return page;
  }
  // The title of the page that came after the one titled `left`, once it has
  // loaded: a wrong page fails the test as soon as it is there, not at the
  // wait's limit.
  std::string titleOnceLoaded(const std::shared_ptr<WebViewController>& page, const std::string& left) {
    // The wait's result is ignored. The caller compares the returned title, so a timeout shows up
    // as a wrong title.
    driver.waitFor([&] { return !page->webView->isLoading() && page->webView->outline().title != left; });
    return page->webView->outline().title;
  }
  bool atOrdersRoot() const {
    // True only when the orders tab is selected and the list is alone on its stack.
    return app->tabbarController->selectedIndex() == 1 && ordersStack()->viewControllers().size() == 1;
  }
};

TEST_F(CashierRoad, PayingLeadsBackToTheReloadedListWithTheOrderPaid) {
  openSignedIn();
  const int row = rowOf(sample::kPayableOrderId);
  ASSERT_EQ(row, 0) << "the newest order lists first";
  auto page = openCashier(row);
  ASSERT_TRUE(page);
  const std::string dump = driver.dump();
  // The cashier page shows its title and both links, and the loopback cashier has served one page
  // so far.
  for (const char* shown : {"title=收银台", "link=确认支付", "link=取消支付"}) {
    EXPECT_NE(dump.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(peers.cashier.pageCount(), 1u);
  EXPECT_EQ(run("link 确认支付"), "ok");
  // Confirming loads the success page and moves the gateway's order to curTrack 1. The default of
  // -9 would mark a missing field.
  ASSERT_EQ(titleOnceLoaded(page, "收银台"), "支付成功");
  EXPECT_EQ(storedOrder(sample::kPayableOrderId).value("curTrack", -9), 1);

  const size_t lists = calls("order/listn").size();
  // "返回商户" leads back to the list's root, which reloads from startIndex 0. The order is now paid
  // and no longer payable, and the tab bar shows again.
  ASSERT_TRUE(driver.followLink("返回商户")) << driver.lastError();
  driver.advance(1);
  EXPECT_TRUE(atOrdersRoot());
  ASSERT_TRUE(answeredAfter("order/listn", lists)) << "the list reloads as it shows again";
  EXPECT_EQ(bodies("order/listn").back().value("startIndex", -1LL), 0);
  ASSERT_EQ(rowOf(sample::kPayableOrderId), 0);
  EXPECT_EQ(list()->dataArray()[0]->curTrack, 1);
  EXPECT_FALSE(list()->dataArray()[0]->isPayable());
  EXPECT_TRUE(driver.find<ui::TabBar>());

  // The row's line and the detail's path mark the step the payment reached.
  driver.advance(1);
  // In the row's timeline, the second label reads "已付款" and its image is the one for the step
  // under way. The detail's path shows the same step.
  const auto paidRow = built(0);
  ASSERT_TRUE(paidRow);
  EXPECT_EQ(paidRow->stateView->stateLabels[1]->text(), "已付款");
  EXPECT_EQ(picture(paidRow->stateView->stateImgViews[1]), ui::Image::named("timeline_dot02.png").name())
      << "the step under way";
  auto detail = openRow(0);
  ASSERT_TRUE(detail);
  const auto path = detail->stateView();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->deliveryLabel->text(), "已付款") << "the path's current step";
  EXPECT_EQ(picture(path->deliveryImgView), ui::Image::named("order_transporting.png").name());
  EXPECT_EQ(picture(path->completeImgView), ui::Image::named("order_un-arrival.png").name());
  EXPECT_NE(driver.dump().find("\"已付款\""), std::string::npos);
}

// The cashier refuses an order cancelled while its page was open, and the
// page it answers says why in its title, which the web page shows.
TEST_F(CashierRoad, ARefusedPaymentShowsItsReasonOnThePage) {
  openSignedIn();
  auto page = openCashier(rowOf(sample::kPayableOrderId));
  ASSERT_TRUE(page);
  // The order is cancelled through the gateway directly, with the fields the app's own cancel call
  // sends, while the cashier page is open.
  GatewayCall cancel;
  cancel.fields = {{"body", "{}"}, {"orderId", idText(sample::kPayableOrderId)}, {"mrvPin", sample::kAccountPin}};
  ASSERT_TRUE(peers.productGateway.answerInternally("order/orderCancel", cancel));
  EXPECT_EQ(run("link 确认支付"), "ok");
  const std::string refusal = "支付失败：订单已取消，无法支付";
  // The cashier answers the confirmation with the refusal in the page title, and the order stays
  // at curTrack -1.
  ASSERT_EQ(titleOnceLoaded(page, "收银台"), refusal);
  EXPECT_NE(driver.dump().find("title=" + refusal), std::string::npos) << driver.dump();
  EXPECT_EQ(storedOrder(sample::kPayableOrderId).value("curTrack", -9), -1) << "nothing paid";
}

TEST_F(CashierRoad, CancellingOrLeavingTheCashierReturnsToTheOrdersUnpaid) {
  openSignedIn();
  const int row = rowOf(sample::kPayableNoLinesId);
  ASSERT_GE(row, 0);
  auto page = openCashier(row);
  ASSERT_TRUE(page);
  const size_t lists = calls("order/listn").size();
  // "取消支付" returns to the list's root, and the list reloads.
  ASSERT_TRUE(driver.followLink("取消支付")) << driver.lastError();
  driver.advance(1);
  EXPECT_TRUE(atOrdersRoot());
  // Its rows come back with the reload, however late on a slow machine.
  ASSERT_TRUE(answeredAfter("order/listn", lists)) << "the list reloads as it shows again";

  driver.advance(1);
  // Opened again, the page is left with the back button. The order stays unpaid, the link is no
  // longer on screen, and the cashier has served two pages in all.
  page = openCashier(rowOf(sample::kPayableNoLinesId));
  ASSERT_TRUE(page);
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  EXPECT_TRUE(atOrdersRoot());
  EXPECT_EQ(storedOrder(sample::kPayableNoLinesId).value("curTrack", -9), 0);
  EXPECT_EQ(run("link 确认支付").rfind("error: ", 0), 0u) << "no page shows it now";
  EXPECT_EQ(peers.cashier.pageCount(), 2u);
}

}  // namespace
}  // namespace mirevo::testing
