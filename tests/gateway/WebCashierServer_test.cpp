// The loopback web cashier: its own query parser, the signature check, and
// paying an order of the sample order book.
#include "tests/gateway/WebCashierServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/sample/FlowerService.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/SamplePeers.h"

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
    std::optional<sys::HttpResult> result;
    sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) { result = r; });
    EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return result.has_value(); }, sys::Seconds(30)));
    return result && result->ok() ? result->value().body : "";
  }
  std::string payUrl(const Json& fields) {
    std::string query;
    for (const auto& [key, value] : fields.items()) {
      query += (query.empty() ? "" : "&") + key + "=" + value.get<std::string>();
    }
    return peers.cashier.baseUrl() + "/fenlo/web/pay?" + query;
  }
  SamplePeers peers;
};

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
