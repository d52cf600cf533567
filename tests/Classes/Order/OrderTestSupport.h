#pragma once

#include <memory>
#include <string>

#include "Classes/Login/AccountManager.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/sample/OrderService.h"

namespace mirevo::testing {

// The application against the sample world, signed in (or not) as the
// sample account whose order book holds the sample orders.
class OrderScreenTest : public StoreScreenTest {
 protected:
  static void signInAsSample() {
    AccountManager::shareInstance().writeTable({{"userName", "张三"},
                                                {"pin", sample::kAccountPin},
                                                {"tel", sample::kPhone},
                                                {"login", "1"},
                                                {"qzPin", ""},
                                                {"isQzLogin", "0"}});
    AccountManager::shareInstance().flush();
  }
  static std::string idText(long long id) { return std::to_string(id); }
  // The sample account's order of `id` as the world holds it now.
  Json storedOrder(long long id) {
    return peers.world.locked([&](Json& world) {
      for (const auto& entry : world["orders"][sample::kAccountPin]) {
        if (entry.value("orderId", 0LL) == id) return entry;
      }
      return Json();
    });
  }
};

}  // namespace mirevo::testing
