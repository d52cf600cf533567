#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Login/UserManager.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/ImageBundle.h"
#include "tests/Classes/Order/OrderTestSupport.h"
#include "tests/gateway/sample/OrderConfirmationService.h"

namespace mirevo::testing {

// The application against the sample world with the maker account's login
// session set up at launch (its ticket stored by an earlier run), so the
// order confirmation pages have the session's pin to send.
class OrderConfirmTest : public OrderScreenTest {
 protected:
  void SetUp() override {
    sys::UserDefaults::standardUserDefaults().setString("VQLoginFirstRun", "VQLogin1strun");
    VQLoginKeychainStore::saveAccount(sample::kMakerAccount, sample::kMakerPassword, sample::kMakerPin,
                                      VQLoginBytes{'A', '2'}, sys::RunLoop::main().wallNow(), 86400, 3600);
    OrderScreenTest::SetUp();
    ASSERT_EQ(UserManager::sharedUserManager().getUserPin(), sample::kMakerPin);
    signInAsSample();
    for (const char* picture : {"com_kit_radiobox_default", "com_kit_radiobox_radioed", "com_kit_checkbox_uncheck",
                                "com_kit_checkbox_partcheck", "actions_back_default", "back_bt_7.png",
                                "settlement_goodlist_tag_1harrived", "settlement_goodlist_tag_simplecourier"}) {
      ui::ImageBundle::shared().registerImage(picture, {32, 32});
    }
  }

  // The main gateway's calls of an operation, and their bodies.
  std::vector<MainGatewayCall> gatewayCalls(const std::string& operation) const {
    return peers.mainGateway.calls(operation);
  }
  std::vector<Json> gatewayBodies(const std::string& operation) const {
    std::vector<Json> out;
    for (const auto& call : gatewayCalls(operation)) out.push_back(call.body.value_or(Json()));
    return out;
  }
  // Waits until the gateway has had `count` calls of `operation` and the
  // pages have come to rest with the replies.
  bool gatewayAnswered(const std::string& operation, size_t count) {
    const bool arrived = driver.waitFor([&] { return gatewayCalls(operation).size() >= count; });
    return driver.waitForRest() && arrived;
  }
  // The confirmation state of the maker account as the gateway holds it.
  Json confirmationState() {
    return peers.world.locked([](Json& world) { return world["orderConfirmation"][sample::kMakerPin]; });
  }
};

}  // namespace mirevo::testing
