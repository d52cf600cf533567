// A settlement's token stays usable while it is among the latest the
// checkout has handed out; older ones are forgotten, as a real server lets
// them expire, so that a long run's bookkeeping stays bounded.
#include <gtest/gtest.h>

#include <string>

#include "tests/gateway/SampleOrderBodies.h"
#include "tests/gateway/sample/CheckoutService.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

constexpr const char* kTokenCart = "token-device";

class SettlementTokens : public ::testing::Test {
 protected:
  // Puts one line in the cart before any settlement is asked for. The ASSERT ends the test if the
  // internal call fails.
  void SetUp() override {
    GatewayCall add;
    add.raw.method = "GET";
    add.body = Json{{"cartUuid", kTokenCart}, {"skus", Json::array({Json{{"id", "100001"}, {"num", "1"}}})}};
    ASSERT_TRUE(peers.productGateway.answerInternally("cart/addItem", add));
  }
  Json settle() {
    const Json reply = accountReply(peers.productGateway, "order/getCurrentSettlement",
                                    Json{{"cartUuid", kTokenCart}, {"fromSource", "2"}, {"aging", 1}}, "GET",
                                    {{"client", "mrv"}});
    EXPECT_EQ(reply.value("code", ""), "0") << reply.dump();
    return reply.value("result", Json());
  }
  // Takes the first address of the account's book. dump() gives its id as JSON text, which is
  // plain digits for a number.
  Json submit(const Json& unique) {
    const Json book = accountReply(peers.productGateway, "addressmrv/getAddressList", Json::object());
    return accountReply(peers.productGateway, "order/submitOrder",
                        supermarketOrderBody(book["result"][0]["id"].dump(), unique, kTokenCart), "GET");
  }
  // Counts the tokens the checkout keeps, read under the world's lock that the peers' servers
  // share.
  size_t keptTokens() {
    return peers.world.locked([](Json& world) { return world["checkout"]["uniques"].size(); });
  }

  SamplePeers peers;
};

TEST_F(SettlementTokens, OnlyTheLatestAreKeptAndAForgottenOneIsRefused) {
  const Json first = settle()["unique"];
  Json latest;
  // With N tokens kept, this issues N more after the first. So `first` is the oldest of N+1 and is
  // the one forgotten, while `latest` is still kept.
  for (size_t i = 0; i < sample::kKeptSettlementTokens; ++i) latest = settle()["unique"];
  EXPECT_EQ(keptTokens(), sample::kKeptSettlementTokens);

  // A forgotten token gets the same duplicate-submission message that a used token gets below.
  const Json refused = submit(first);
  EXPECT_NE(refused.value("code", ""), "0");
  EXPECT_EQ(refused.value("msg", ""), "请勿重复提交订单");
  const Json placed = submit(latest);
  EXPECT_EQ(placed.value("code", ""), "0") << placed.dump();
  EXPECT_EQ(submit(latest).value("msg", ""), "请勿重复提交订单") << "a used token stays refused";
}

}  // namespace
}  // namespace mirevo::testing
