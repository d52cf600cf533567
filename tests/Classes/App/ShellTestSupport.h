#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/App/LaunchViewController.h"
#include "Common/WaitDialog.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/Screen.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "tests/gateway/LoginServer.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/gateway/PushServer.h"
#include "tests/gateway/StatsCollectorServer.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/RestWaits.h"
#include "tests/support/ScreenPrinting.h"

namespace mirevo::testing {

// A screen that shows a loading look of its own as soon as it loads, as the
// screen the user goes on to does while its first request runs.
class ScreenWithItsOwnLook : public BaseViewController {
 public:
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    startLoading(std::nullopt);
  }
};

// The pictures the shell's start-up and tab bar show.
inline void registerShellImages() {
  auto& images = ui::ImageBundle::shared();
  for (const char* page : {"learn_1", "learn_2", "learn_3", "Default-568h", "Default"})
    images.registerImage(page, {320, 568});
  images.registerImage("learn_bg", {640, 568});
  images.registerImage("learn_start", {150, 44});
  images.registerImage("nav_back", {22, 44});
  for (const char* tab : {"tabbar_index", "tabbar_index_selected", "tabbar_order",
                          "tabbar_order_selected", "tabbar_mine", "tabbar_mine_selected"}) {
    images.registerImage(tab, {25, 25});
  }
}

// The application on the stand-in, started as the platform starts it,
// against every loopback peer: the product gateway, the login server, the
// statistics collector and the push service.
class ShellTest : public ::testing::Test {
 private:
  // The shell's peers, started for a test that has none to lend it.
  struct OwnPeers {
    ProductGatewayServer gateway;
    LoginServer login;
    StatsCollectorServer collector;
    PushServer push;
  };

 protected:
  ShellTest()
      : own_(std::make_unique<OwnPeers>()),
        gateway(own_->gateway),
        login(own_->login),
        collector(own_->collector),
        push(own_->push) {}
  // Against the sample world's peers: a test that walks the sample world
  // starts no second set of peers beside it.
  explicit ShellTest(SamplePeers& peers)
      : gateway(peers.productGateway), login(peers.login), collector(peers.collector), push(peers.push) {}

  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::Settings::overrideForTesting("SPLASH_DELAY", "0");
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    gateway.useAsProductGateway();
    login.useAsLoginServer();
    collector.useAsCollector();
    push.useAsPushService();
    registerShellImages();
  }

  // A run whose tutorial was seen before.
  static void markTutorialSeen() {
    ASSERT_TRUE(sys::AppPaths::writeFileAtomically(LaunchViewController::tutorialMarkerPath(), ""));
  }

  void launch() {
    app = std::make_shared<AppDelegate>();
    ui::Application::sharedApplication().delegate = app;
    ui::Application::sharedApplication().simulateLaunch();
    driver.settle();
  }

  // The text the shared dialog shows now (empty when none shows).
  static std::string message() {
    const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
    return overlay && overlay->window() ? overlay->labelText() : "";
  }
  // Waits until the shared dialog (loading until its answer is in, or a
  // failure's message that counts down) has left the screen, so taps reach
  // what it covered again.
  static void dialogGone() {
    EXPECT_TRUE(waitFor([] {
      const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
      return !overlay || !overlay->window();
    })) << message();
  }

  // Every record the collector received of a type ("1" page view, "3" click).
  std::vector<Json> collected(const std::string& type) const {
    std::vector<Json> out;
    for (const auto& upload : collector.uploads()) {
      for (const auto& record : upload.records()) {
        if (record.value("type", "") == type) out.push_back(record);
      }
    }
    return out;
  }
  // Each record goes up on its own, so the collector sees it at once.
  static void uploadEveryRecord() {
    QZQTA::sharedQTA().performancePVStrategy().sendMinLinesWifi = 1;
  }

 private:
  // Ahead of the peers below, which may stand in it.
  std::unique_ptr<OwnPeers> own_;

 protected:
  ProductGatewayServer& gateway;
  LoginServer& login;
  StatsCollectorServer& collector;
  PushServer& push;
  std::shared_ptr<AppDelegate> app;
  ui::Driver driver;
};

// The sample world's peers, ahead of the shell fixture in a fixture that
// derives from both, so that they stand before the shell takes them:
// `class F : protected SamplePeersFirst, public ShellTest { F() : ShellTest(peers) {} };`
struct SamplePeersFirst {
  SamplePeers peers;
};

}  // namespace mirevo::testing
