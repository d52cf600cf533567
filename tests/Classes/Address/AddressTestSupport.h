#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "Common/WaitDialog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The application started on the stand-in against the sample world's
// peers, with the address screens pushed on the home tab's stack.
class AddressScreenTest : protected SamplePeersFirst, public ShellTest {
 protected:
  AddressScreenTest() : ShellTest(peers) {}

  // The pin of the signed-in person of these tests; the sample address
  // book gives a pin seen first its two sample addresses.
  static constexpr const char* kUserPin = "address_user_pin";

  void SetUp() override {
    ShellTest::SetUp();
    peers.useAll();
    markTutorialSeen();
    launch();
    uploadEveryRecord();
    ui::Keyboard::shared().inputLanguage = "en-US";
  }

  // A signed-in account: by phone code, or with the maker account (no
  // phone then).
  static void signIn(bool maker = false) {
    AccountManager::shareInstance().writeTable({{"userName", "张三"},
                                                {"pin", kUserPin},
                                                {"tel", maker ? "" : sample::kPhone},
                                                {"login", "1"},
                                                {"qzPin", maker ? sample::kMakerPin : ""},
                                                {"isQzLogin", maker ? "1" : "0"}});
    AccountManager::shareInstance().flush();
  }

  std::shared_ptr<ui::NavigationController> homeStack() const {
    return std::static_pointer_cast<ui::NavigationController>(
        app->tabbarController->viewControllers()[0]);
  }
  std::shared_ptr<ui::ViewController> top() const { return homeStack()->topViewController(); }
  // Pushed as the openers push the address screens: the tab bar hidden.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    screen->hidesBottomBarWhenPushed = true;
    homeStack()->pushViewController(screen, false);
    driver.settle();
  }

  std::string alertMessage() const {
    const auto alert = driver.alert();
    return alert ? alert->message : "";
  }

  std::vector<GatewayCall> calls(const std::string& operation) const {
    return peers.productGateway.calls(operation);
  }
  // The store lookups of the address screens. The home tab reloads behind
  // them when an address becomes current, and its lookups name the current
  // place rather than a full address.
  std::vector<GatewayCall> storeLookups() const {
    std::vector<GatewayCall> out;
    const auto& place = AddressManager::sharedAddressManager().poiAddress;
    for (auto& call : calls("address/getStroreIdInCoordinatorAndType")) {
      if (!call.body || call.body->value("address", "") != place) out.push_back(call);
    }
    return out;
  }
  // Waits until the gateway has answered `count` calls of `operation` and
  // the answers have reached the screens.
  bool answered(const std::string& operation, size_t count = 1) {
    return waitFor([&] { return calls(operation).size() >= count; }) && waitForReplies();
  }
  // Waits until `count` replies of `operation` are held on the wire.
  bool repliesWaiting(const std::string& operation, size_t count) {
    return waitFor([&] { return peers.productGateway.waitingReplies(operation) == count; });
  }

  // The click records the collector received.
  std::vector<Json> clicks() const {
    std::vector<Json> out;
    for (const auto& upload : peers.collector.uploads()) {
      for (const auto& record : upload.records()) {
        if (record.value("type", "") == "3") out.push_back(record);
      }
    }
    return out;
  }
  bool clicked(const std::string& eventId, const std::string& nextPage) {
    return waitFor([&] {
      for (const auto& click : clicks()) {
        if (click.value("event_id", "") == eventId && click.value("next_page_name", "") == nextPage)
          return true;
      }
      return false;
    });
  }
};

}  // namespace mirevo::testing
