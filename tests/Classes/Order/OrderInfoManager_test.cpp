// The order service: its reply readers as tables, and its requests as the
// sample gateway receives and answers them.
#include "Classes/Order/OrderInfoManager.h"

#include <gtest/gtest.h>

#include "Classes/Settlement/SettlementInfoModel.h"
#include "tests/Classes/Order/OrderTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

// Each reply goes through both readOrderInfo and readCancel, and the two must agree on success and
// msg. A reply succeeds only when "code" is the number 0 or the exact text "0". The texts "00" and
// "abc", null, [0] and a missing code all fail. The message is read whether or not the reply
// succeeds, and a numeric msg such as 5 comes back as the text "5".
TEST(OrderReplies, OnlyAPresentZeroCodeSucceeds) {
  struct Case {
    const char* reply;
    bool success;
    std::optional<std::string> msg;
  };
  const Case cases[] = {
      {R"({"code": "0", "msg": "好", "result": {"orderId": 7}})", true, "好"},
      {R"({"code": 0, "result": {}})", true, std::nullopt},
      {R"({"code": "2", "msg": "订单不存在"})", false, "订单不存在"},
      {R"({"msg": "no code", "result": {}})", false, "no code"},
      {R"({"code": null})", false, std::nullopt},
      {R"({"code": "00"})", false, std::nullopt},
      {R"({"code": "abc"})", false, std::nullopt},
      {R"({"code": [0]})", false, std::nullopt},
      {R"({"code": 1, "msg": 5})", false, "5"},
  };
  for (const auto& c : cases) {
    const Json reply = Json::parse(c.reply);
    const auto info = OrderInfoManager::readOrderInfo(&reply);
    EXPECT_EQ(info.success, c.success) << c.reply;
    EXPECT_EQ(info.msg, c.msg) << c.reply;
    // An order is built exactly when the reply succeeds, so a refused reply never hands back a
    // partly filled order.
    EXPECT_EQ(static_cast<bool>(info.order), c.success) << c.reply;
    const auto cancel = OrderInfoManager::readCancel(&reply);
    EXPECT_EQ(cancel.success, c.success) << c.reply;
    EXPECT_EQ(cancel.msg, c.msg) << c.reply;
  }
  // A top-level array is not a reply, even though its element carries code "0". A null pointer
  // reads as a failure with no message.
  const Json list = Json::parse(R"([{"code": "0"}])");
  EXPECT_FALSE(OrderInfoManager::readOrderInfo(&list).success) << "a list is no reply";
  EXPECT_FALSE(OrderInfoManager::readOrderInfo(nullptr).msg);
  // A success without a "result" still yields an order, with orderId 0 and no goods lines. So
  // having an order does not prove the server sent one.
  const Json bare = Json::parse(R"({"code": 0})");
  const auto empty = OrderInfoManager::readOrderInfo(&bare);
  ASSERT_TRUE(empty.order);
  EXPECT_EQ(empty.order->orderId, 0);
  EXPECT_TRUE(empty.order->wareList.empty());
}

// infoParams always sends orderId as given and adds venderId only for non-empty text. Both nullopt
// and "" leave the single key.
TEST(OrderReplies, TheVenderIdGoesOnlyWhenItHasText) {
  EXPECT_EQ(OrderInfoManager::infoParams("5", std::nullopt), (Json{{"orderId", "5"}}));
  EXPECT_EQ(OrderInfoManager::infoParams("5", ""), (Json{{"orderId", "5"}}));
  EXPECT_EQ(OrderInfoManager::infoParams("5", "1001"),
            (Json{{"orderId", "5"}, {"venderId", "1001"}}));
}

// Each service test starts signed in as the sample account, whose pin the gateway checks on the
// order calls.
class OrderService : public OrderScreenTest {
 protected:
  void SetUp() override {
    OrderScreenTest::SetUp();
    signInAsSample();
  }
  // Only the callback sets done, so a caller can tell an answer from a timeout. The other fields
  // copy the callback's arguments.
  struct Info {
    bool done = false, success = false;
    std::optional<std::string> msg;
    std::shared_ptr<OrderInfoModel> order;
  };
  // Sends the fetch through the shared manager and blocks on the driver until the callback has
  // run. If it never runs, the expectation fails and an Info with done and success both false is
  // returned.
  Info fetch(long long id) {
    Info out;
    OrderInfoManager::shareInstance().getOrderInfoWithOrderId(
        idText(id), std::nullopt,
        [&](bool success, const std::optional<std::string>& msg, auto order) {
          out = {true, success, msg, order};
        });
    EXPECT_TRUE(driver.waitFor([&] { return out.done; }));
    return out;
  }
  // Works like fetch, for cancelling. Without an answer, the fallback pair reports failure with no
  // message.
  std::pair<bool, std::optional<std::string>> cancel(long long id) {
    std::optional<std::pair<bool, std::optional<std::string>>> out;
    OrderInfoManager::shareInstance().cancelOrder(
        idText(id),
        [&](bool success, const std::optional<std::string>& msg) { out.emplace(success, msg); });
    EXPECT_TRUE(driver.waitFor([&] { return out.has_value(); }));
    return out.value_or(std::pair{false, std::nullopt});
  }
};

TEST_F(OrderService, FetchesAnOrderOfTheCallersBookAndRefusesAnUnknownOne) {
  LogRecorder log;
  // Debug logging stays on for both fetches, so the check at the end also covers the verbose
  // lines.
  sys::Log::setDebugEnabledForTesting(true);
  const auto found = fetch(sample::kPayableOrderId);
  ASSERT_TRUE(found.success);
  ASSERT_TRUE(found.order);
  EXPECT_EQ(found.order->orderId, sample::kPayableOrderId);
  EXPECT_EQ(found.order->serviceType, OrderInfoModel::kSupermarket);
  EXPECT_EQ(found.order->remark, "请放门口\n到了打电话");
  EXPECT_DOUBLE_EQ(found.order->shouldPay, 40.8);
  // The request for the known order is a GET whose body holds only the id as text. The signed-in
  // pin travels in the mrvPin field.
  const auto call = calls("order/infon").back();
  EXPECT_EQ(call.raw.method, "GET");
  EXPECT_EQ(*call.body, (Json{{"orderId", idText(sample::kPayableOrderId)}}));
  EXPECT_EQ(call.field("mrvPin"), sample::kAccountPin);

  // Id 42 is not in the account's book, so the server's refusal arrives as the message, with no
  // order.
  const auto unknown = fetch(42);
  EXPECT_FALSE(unknown.success);
  EXPECT_EQ(unknown.msg, "订单不存在");
  EXPECT_FALSE(unknown.order);
  sys::Log::setDebugEnabledForTesting(false);
  // Neither of the two sample texts checked here may appear in any recorded log line, even with
  // debug logging on.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("张三"), std::string::npos) << line;
    EXPECT_EQ(line.find("国贸"), std::string::npos) << line;
  }
}

TEST_F(OrderService, CancelsOnlyWhatTheServerAllowsOnce) {
  const auto done = cancel(sample::kCancellableOrderId);
  EXPECT_TRUE(done.first);
  EXPECT_EQ(done.second, "取消成功");
  const auto call = calls("order/orderCancel").back();
  // The id goes as its own top-level field, while the body stays the empty object.
  EXPECT_EQ(call.field("orderId"), idText(sample::kCancellableOrderId)) << "a top-level field";
  EXPECT_EQ(call.field("body"), "{}");
  // The gateway's stored order shows that the cancel took effect: curTrack -1, the cancelled state
  // name and the switch turned off.
  const Json stored = storedOrder(sample::kCancellableOrderId);
  EXPECT_EQ(stored["curTrack"], -1);
  EXPECT_EQ(stored["orderStateName"], "已取消");
  EXPECT_EQ(stored["cancelSwitch"], false);

  // A second cancel of the same order is refused by the server, and so is a cancel for an unknown
  // id.
  const auto again = cancel(sample::kCancellableOrderId);
  EXPECT_FALSE(again.first);
  EXPECT_EQ(again.second, "订单当前状态不能取消");
  EXPECT_EQ(cancel(42).second, "订单不存在");
}

// Drop fails the transfer itself. Unlike a server refusal, neither call gets a message or an
// order, and the stored order keeps curTrack 0.
TEST_F(OrderService, AFailedTransferAnswersWithoutMessage) {
  injectOrderFault(peers, "order/infon", OrderFault::Drop);
  const auto info = fetch(sample::kPayableOrderId);
  EXPECT_FALSE(info.success);
  EXPECT_FALSE(info.msg);
  EXPECT_FALSE(info.order);
  injectOrderFault(peers, "order/orderCancel", OrderFault::Drop);
  const auto cancelled = cancel(sample::kCancellableOrderId);
  EXPECT_FALSE(cancelled.first);
  EXPECT_FALSE(cancelled.second);
  EXPECT_EQ(storedOrder(sample::kCancellableOrderId)["curTrack"], 0) << "nothing was cancelled";
}

// While ORDER_TEST_PIN is unset, the settlement, submit and list requests send nothing.
// waitForRest lets any stray call surface before the checks.
TEST_F(OrderService, TheTestRequestsSendNothingWithoutTheirTestPin) {
  auto& manager = OrderInfoManager::shareInstance();
  SettlementInfoModel settlement;
  manager.getCurrentSettlement();
  manager.sumbitOrder(settlement);
  manager.getOrderList(0);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/getCurrentSettlement").empty());
  EXPECT_TRUE(calls("order/submitOrder").empty());
  EXPECT_TRUE(calls("order/listn").empty());

  // With the pin and address id overridden, the list and settlement requests go out. This list
  // call asks for 100 orders from startIndex 10 and sends the pin in "pin". The settlement carries
  // addressId as text, with client "mrv".
  sys::Settings::overrideForTesting("ORDER_TEST_PIN", sample::kAccountPin);
  sys::Settings::overrideForTesting("ORDER_TEST_ADDRESS_ID", "102");
  manager.getOrderList(10);
  manager.getCurrentSettlement();
  ASSERT_TRUE(answered("order/listn"));
  ASSERT_TRUE(answered("order/getCurrentSettlement"));
  const auto list = calls("order/listn").front();
  EXPECT_EQ(*list.body, (Json{{"startIndex", 10}, {"dataSize", 100}}));
  EXPECT_EQ(list.field("pin"), sample::kAccountPin);
  const auto settle = calls("order/getCurrentSettlement").front();
  EXPECT_EQ(settle.body->value("addressId", ""), "102");
  EXPECT_EQ(settle.field("client"), "mrv");
}

}  // namespace
}  // namespace mirevo::testing
