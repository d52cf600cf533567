// The loopback web cashier: its own query parser, the signature check, and
// paying an order of the sample order book.
#include "tests/gateway/WebCashierServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/sample/FlowerService.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/HttpExchange.h"

namespace mirevo::testing {
namespace {

TEST(WebCashierQuery, PairsAreDecodedInTheirOrder) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(WebCashierServer::parseQuery("/p?b=1&a=x%20y%26z&c=a+b"),
            (Pairs{{"b", "1"}, {"a", "x y&z"}, {"c", "a+b"}}));
  EXPECT_EQ(WebCashierServer::parseQuery("/p"), Pairs{});
  for (const char* bad : {"/p?a", "/p?a=%2", "/p?a=%zz", "/p?=1"}) {
    EXPECT_FALSE(WebCashierServer::parseQuery(bad)) << bad;
  }
}

class WebCashier : public ::testing::Test {
 protected:
  std::string get(const std::string& url) {
    sys::HttpRequest request;
    request.url = url;
    const auto result = exchange(request);
    EXPECT_TRUE(result.has_value());
    return result && result->ok() ? result->value().body : "";
  }
  std::string payUrl(const Json& fields) {
    std::string query;
    for (const auto& [key, value] : fields.items()) {
      query += (query.empty() ? "" : "&") + key + "=" + value.get<std::string>();
    }
    return peers.cashier.baseUrl() + "/fenlo/web/pay?" + query;
  }
  // The pay sign of an order of the sample account, as the orders tab asks
  // for it: the reply's envelope.
  Json sign(long long orderId) {
    GatewayCall call;
    call.raw.method = "GET";
    call.body = Json{{"tradeName", "milk"},
                     {"tradeDescription", "milk"},
                     {"merchantOrderNum", std::to_string(orderId)},
                     {"merchantUserId", "2001"},
                     {"deviceId", "device-0618"}};
    call.fields = {{"mrvPin", sample::kAccountPin}};
    const auto reply = peers.productGateway.answerInternally("webpay/pay/sign", call);
    return reply ? Json::parse(reply->body) : Json();
  }
  // The cashier page of a signature, then its "确认支付": what that answers.
  std::string openPage(const Json& fields) { return get(payUrl(fields)); }
  std::string confirm(const Json& fields) {
    return get(peers.cashier.baseUrl() + "/fenlo/web/confirm?token=" + fields["sign"].get<std::string>());
  }
  void cancel(long long orderId) {
    GatewayCall call;
    call.fields = {{"body", "{}"}, {"orderId", std::to_string(orderId)}, {"mrvPin", sample::kAccountPin}};
    ASSERT_TRUE(peers.productGateway.answerInternally("order/orderCancel", call));
  }
  Json stored(long long orderId) {
    return peers.world.locked([&](Json& world) {
      for (const auto& order : world["orders"][sample::kAccountPin]) {
        if (order["orderId"] == orderId) return order;
      }
      return Json();
    });
  }

  SamplePeers peers;
};

// Only an order paid online and still at its first step is signed; any
// other is refused with the reason, which the orders tab shows.
TEST_F(WebCashier, OnlyAnOrderAwaitingItsPaymentIsSigned) {
  struct Case {
    const char* what;
    long long orderId;
    const char* refusal;  // "" when signed
  };
  const Case cases[] = {
      {"awaiting its payment", sample::kPayableOrderId, ""},
      {"paid", 3000000004LL, "订单已支付，请勿重复支付"},
      {"cancelled", 3000000006LL, "订单已取消，无法支付"},
      {"paid on delivery", sample::kCancellableOrderId, "该订单为货到付款，无需在线支付"},
      {"not in the book", 3999999999LL, "订单不存在"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Json reply = sign(c.orderId);
    if (*c.refusal) {
      EXPECT_EQ(reply.value("code", ""), "1");
      EXPECT_EQ(reply.value("msg", ""), c.refusal);
      EXPECT_FALSE(reply.contains("result") && reply["result"].is_object());
    } else {
      EXPECT_EQ(reply.value("code", ""), "0");
      EXPECT_EQ(reply["result"].value("merchantOrderNum", ""), std::to_string(c.orderId));
    }
  }
}

// Each signature's page pays the order once at the most, and only while it
// still awaits its payment: a second page of the same order, or one whose
// order was cancelled since, pays nothing and says why.
TEST_F(WebCashier, APageOnlyPaysAnOrderThatStillAwaitsItsPayment) {
  struct Case {
    const char* what;
    int pages;          // signed and opened while the order awaits its payment
    bool cancelBefore;  // the order is cancelled before the first confirm
    std::vector<std::string> answers;  // what each page's confirm shows
    int track;          // the order's step at the end
  };
  const Case cases[] = {
      {"one page", 1, false, {"支付成功"}, 1},
      {"two pages", 2, false, {"支付成功", "订单已支付，请勿重复支付"}, 1},
      {"cancelled since", 1, true, {"订单已取消，无法支付"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peers.world.locked([](Json& world) { world["orders"][sample::kAccountPin] = sample::sampleOrders(); });
    std::vector<Json> signatures;
    for (int i = 0; i < c.pages; ++i) {
      const Json reply = sign(sample::kPayableOrderId);
      ASSERT_EQ(reply.value("code", ""), "0") << reply.dump();
      signatures.push_back(reply["result"]);
      EXPECT_NE(openPage(signatures.back()).find("确认支付"), std::string::npos);
    }
    if (signatures.size() == 2) {
      EXPECT_NE(signatures[0]["sign"], signatures[1]["sign"]) << "a token each";
    }
    if (c.cancelBefore) cancel(sample::kPayableOrderId);
    int paid = 0;
    for (size_t i = 0; i < signatures.size(); ++i) {
      const std::string page = confirm(signatures[i]);
      paid += page.find("支付成功") != std::string::npos;
      EXPECT_NE(page.find(c.answers[i]), std::string::npos) << page;
      if (c.answers[i] != "支付成功") {
        EXPECT_NE(page.find("<title>支付失败：" + c.answers[i] + "</title>"), std::string::npos) << page;
        EXPECT_NE(page.find(peers.cashier.failureUrl()), std::string::npos) << "返回商户 leads to the failure address";
      }
    }
    EXPECT_EQ(paid, c.answers.front() == "支付成功" ? 1 : 0) << "paid once at the most";
    EXPECT_EQ(stored(sample::kPayableOrderId)["curTrack"], c.track);
  }
}

// The names of an order's steps and the one it stands at.
std::string stepAt(const Json& order) {
  const std::string steps = order.value("trackList", "");
  const long long at = order.value("curTrack", -9LL);
  size_t from = 0;
  for (long long i = 0; i < at && from != std::string::npos; ++i) {
    from = steps.find(',', from);
    if (from != std::string::npos) ++from;
  }
  if (at < 0 || from == std::string::npos) return "";
  return steps.substr(from, steps.find(',', from) - from);
}

// An order awaiting its online payment has a step for it, and paying moves
// the order there; one kept from a world whose orders had no such step gets
// it after its first.
TEST_F(WebCashier, PayingMovesAnOrderToItsPaymentStep) {
  struct Case {
    const char* what;
    long long orderId;
    const char* keptSteps;  // the steps the world kept the order with ("" as shipped)
    const char* paidSteps;
  };
  const Case cases[] = {
      {"the supermarket's order", sample::kPayableOrderId, "", "已提交,已付款,配送中,已完成"},
      {"the fresh-food order", sample::kPayableNoLinesId, "", "已提交,已付款,配送中,已完成"},
      {"an order kept with three steps", sample::kPayableOrderId, "已提交,配送中,已完成", "已提交,已付款,配送中,已完成"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peers.world.locked([&](Json& world) {
      world["orders"][sample::kAccountPin] = sample::sampleOrders();
      for (auto& order : world["orders"][sample::kAccountPin]) {
        if (order["orderId"] == c.orderId && *c.keptSteps) order["trackList"] = c.keptSteps;
      }
    });
    EXPECT_EQ(stepAt(stored(c.orderId)), "已提交");
    const Json reply = sign(c.orderId);
    ASSERT_EQ(reply.value("code", ""), "0") << reply.dump();
    openPage(reply["result"]);
    EXPECT_NE(confirm(reply["result"]).find("支付成功"), std::string::npos);
    const Json paid = stored(c.orderId);
    EXPECT_EQ(paid.value("trackList", ""), c.paidSteps);
    EXPECT_EQ(stepAt(paid), "已付款");
    EXPECT_EQ(paid.value("orderStateName", ""), "已付款");
  }
}

// Every order of the world as shipped that awaits its online payment has a
// step for the payment.
TEST(SampleOrders, EveryOrderAwaitingItsOnlinePaymentHasAPaymentStep) {
  size_t awaiting = 0;
  for (const auto& order : sample::sampleOrders()) {
    if (sample::paymentRefusal(order)) continue;
    ++awaiting;
    EXPECT_NE(order.value("trackList", "").find("已付款"), std::string::npos) << order["orderId"];
  }
  EXPECT_GE(awaiting, 2u);
}

TEST_F(WebCashier, ASignedOrderIsPaidAndATamperedOneRefused) {
  Json fields{{"merchantOrderNum", std::to_string(sample::kPayableOrderId)},
              {"tradeAmount", "4080"}};
  fields["sign"] = webCashierSign(fields);
  const std::string page = get(payUrl(fields));
  EXPECT_NE(page.find("收银台"), std::string::npos);
  EXPECT_NE(page.find("确认支付"), std::string::npos);
  EXPECT_NE(page.find(peers.cashier.failureUrl()), std::string::npos)
      << "取消支付 leads to the failure address";

  Json tampered = fields;
  tampered["tradeAmount"] = "1";
  EXPECT_NE(get(payUrl(tampered)).find("签名错误"), std::string::npos);

  const std::string confirmed = get(
      peers.cashier.baseUrl() + "/fenlo/web/confirm?token=" + fields["sign"].get<std::string>());
  EXPECT_NE(confirmed.find("支付成功"), std::string::npos);
  EXPECT_NE(confirmed.find(peers.cashier.successUrl()), std::string::npos);
  peers.world.locked([](Json& world) {
    for (const auto& order : world["orders"][sample::kAccountPin]) {
      if (order["orderId"] == sample::kPayableOrderId) {
        EXPECT_EQ(order["curTrack"], 1);
      }
    }
  });
  EXPECT_NE(
      get(peers.cashier.baseUrl() + "/fenlo/web/confirm?token=" + fields["sign"].get<std::string>())
          .find("支付失败"),
      std::string::npos)
      << "a page pays once";
}

}  // namespace
}  // namespace mirevo::testing
