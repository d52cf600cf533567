#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Home/HomePageViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Common/WaitDialog.h"
#include "platform/sys/Location.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TabBarController.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The application started on the stand-in against the sample world's
// peers, the device at the sample place unless a test moves it.
class HomeScreenTest : protected SamplePeersFirst, public ShellTest {
 protected:
  HomeScreenTest() : ShellTest(peers) {}

  static constexpr const char* kUserPin = "home_user_pin";

  void SetUp() override {
    ShellTest::SetUp();
    peers.useAll();
    sys::Settings::overrideForTesting("LOCATION", sample::kSampleLocation);
  }

  static void signIn() {
    AccountManager::shareInstance().writeTable({{"userName", "张三"},
                                                {"pin", kUserPin},
                                                {"tel", sample::kPhone},
                                                {"login", "1"},
                                                {"qzPin", ""},
                                                {"isQzLogin", "0"}});
    AccountManager::shareInstance().flush();
  }
  // A start after the tutorial was seen, straight to the tab bar.
  void launchToHome() {
    markTutorialSeen();
    launch();
  }

  std::shared_ptr<ui::NavigationController> homeStack() const {
    return std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[0]);
  }
  std::shared_ptr<HomePageViewController> home() const {
    return std::dynamic_pointer_cast<HomePageViewController>(homeStack()->viewControllers().front());
  }
  std::shared_ptr<ui::ViewController> top() const { return homeStack()->topViewController(); }

  std::vector<GatewayCall> calls(const std::string& operation) const {
    return peers.productGateway.calls(operation);
  }
  // The nearby-goods requests of one page.
  size_t goodsCalls(int page) const {
    size_t count = 0;
    for (const auto& call : calls("address/getMrvFloorInformation")) {
      if (call.body && call.body->value("floor", "") == "2" &&
          call.body->value("page", "") == std::to_string(page))
        ++count;
    }
    return count;
  }
  // Waits until the condition holds, then for the application to come to
  // rest: the answers have reached the screens and their own short
  // animations have ended.
  bool waitForThenRest(const std::function<bool()>& condition) { return waitFor(condition) && driver.waitForRest(); }
  bool shows(const std::string& text) const {
    const auto view = driver.findByText(text);
    return view && driver.isVisible(*view);
  }
};

}  // namespace mirevo::testing
