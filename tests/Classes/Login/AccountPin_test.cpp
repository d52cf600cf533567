/*
 * Checks that requests sent through BrisaNetWork carry the stored account's pin as the mrvPin
 * field only while a signed-in account is written and flushed, and not before it or after
 * exitAccount.
 */
#include <gtest/gtest.h>

#include "Classes/Login/AccountManager.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

// The request layer takes the pin of the stored account, and stops sending
// it once the account logs out.
TEST(AccountPin, RequestsCarryThePinOfTheSignedInAccountOnly) {
  ProductGatewayServer gateway;
  gateway.useAsProductGateway();
  gateway.answer("cart/getCart", nullptr);
  auto client = std::make_shared<BrisaNetWork>();
  // Blocks until the completion callback runs, so each request is recorded by the gateway before
  // the account state changes for the next one.
  const auto send = [&] {
    bool done = false;
    auto setup = BrisaRequestSetupModel::model();
    setup->functionId = "cart/getCart";
    client->startWithSetup(setup, [&](const sys::Result<Json>&) { done = true; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return done; }));
  };

  send();
  // The table is written and then flushed before the second send; the pin is expected on the
  // request only after both steps.
  AccountManager::shareInstance().writeTable({{"pin", "pin-77"}, {"login", "1"}});
  AccountManager::shareInstance().flush();
  send();
  AccountManager::shareInstance().exitAccount();
  send();

  const auto calls = gateway.calls("cart/getCart");
  // Calls are kept in the order sent: the first is before sign-in, the second while signed in, the
  // third after exitAccount.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].field("mrvPin"), std::nullopt);
  EXPECT_EQ(calls[1].field("mrvPin"), "pin-77");
  EXPECT_EQ(calls[2].field("mrvPin"), std::nullopt);
}

}  // namespace
}  // namespace mirevo::testing
