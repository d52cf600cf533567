/*
 * Drives the server picker through a UI test driver. Before any show, nothing is chosen. Choosing
 * one of the two preset sets, or typing a custom gateway, copies addresses into the manager, and
 * the close callback runs once the fade-out ends. The close button clears earlier choices, and
 * removing the closing animation skips the callback while the panel views are still let go. A
 * second fixture checks how NetworkAPI picks a base address: the parameter URL first, then the
 * picker's gateway, then a description's own address. Every open() is followed by closeOut(),
 * because the results are only asserted after the 0.3 s fade.
 */
#include "Common/NetworkCommon/SetupManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common/NetworkCommon/NetworkAPI.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/Common/NetworkCommon/DelegateLayerFixture.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// The picker panel on a 320 x 568 screen, played through the driver.
class ServerPicker : public ::testing::Test {
 public:
  void SetUp() override {
    // Fixes the screen at 320 x 568 points and scale 2, so the panel's layout and row hit tests
    // come out the same on every run.
    ui::Screen::main().setForTesting({320, 568}, 2);
    // The panel's images are not shipped.
    auto& images = ui::ImageBundle::shared();
    // Registered by size only, so the panel lays out as if these images were present.
    images.registerImage("syn_cart_count_bg.png", {320, 350});
    images.registerImage("bg_picker_top.png", {299, 53});
    images.registerImage("btn_picker_close.png", {40, 40});
    window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
    // Lets the window finish appearing before a test opens the panel on it.
    driver.settle();
  }

  static SetupManager& picker() { return SetupManager::sharedSetupManager(); }

  // Opens the panel and lets its fade-in end.
  void open() {
    // The callback only counts closings, so each test can read closedCalls to see whether the
    // picker reached its finishing path.
    picker().showSetupWithTarget(target, [this] { ++closedCalls; });
    // 0.3 s covers the fade-in. If the title never shows, the failure prints the view dump.
    driver.advance(0.3);
    ASSERT_TRUE(driver.findByText("修改配置")) << driver.dump();
  }
  // Lets the fade-out end.
  void closeOut() { driver.advance(0.3); }

  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
  // The object handed to showSetupWithTarget as its target.
  std::shared_ptr<int> target = std::make_shared<int>(0);
  int closedCalls = 0;
};

TEST_F(ServerPicker, NothingIsChosenUntilTheFirstShow) {
  EXPECT_FALSE(picker().setupServerUrl());
  EXPECT_EQ(picker().alpha(), 0);
  // Exactly two preset sets, in this order. The section numbers used in the next test index them.
  ASSERT_EQ(picker().setups().size(), 2u);
  EXPECT_EQ(picker().setups()[0]->setupName, "GW");
  EXPECT_EQ(picker().setups()[1]->setupName, "BETA");
}

struct SetCase {
  int section;
  std::optional<std::string> server;
  std::optional<std::string> message;
  std::optional<std::string> mServer;
};

TEST_F(ServerPicker, ChoosingASetCopiesItsAddressesAndTellsTheTarget) {
  const SetCase cases[] = {
      {0, "http://gw.mirevo.com/client.action?functionId=",
       "http://msg.mirevo.com/client.action?functionId=", std::nullopt},
      {1, "http://beta-gw.mirevo.com/client.action?functionId=",
       "http://test-msg.mirevo.com:8080/client.action?functionId=",
       "http://beta-m.mirevo.com/union/index.action"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    open();
    // The row text joins four addresses, each missing one written as empty. The colour-buy address
    // is read from the set itself rather than written in the case.
    EXPECT_TRUE(driver.findByText(std::string("服务器:") + c.server.value_or("") + "\n消息:" +
                                  c.message.value_or("") + "\n颜色购:" +
                                  picker().setups()[c.section]->setupColorBuyUrl.value_or("") +
                                  "\nM服务器:" + c.mServer.value_or("")));
    // Tapping row 0 of a set's section chooses that set. The picker then fades out and calls back.
    ASSERT_TRUE(driver.selectRow(picker().tableView(), {c.section, 0})) << driver.lastError();
    closeOut();
    EXPECT_EQ(picker().setupServerUrl(), c.server);
    EXPECT_EQ(picker().setupMessageUrl(), c.message);
    EXPECT_EQ(picker().setupMServerUrl(), c.mServer);
    // After the fade, the window and table are released, so the next loop pass's open() builds
    // them anew.
    EXPECT_FALSE(picker().window()) << "closed";
    EXPECT_FALSE(picker().tableView()) << "the panel views are let go";
  }
  // One callback for each set chosen.
  EXPECT_EQ(closedCalls, 2);
}

TEST_F(ServerPicker, CustomOkWithAnEmptyGatewayLeavesNoGateway) {
  open();
  // Section 2 holds the Custom panel. It is scrolled into view first so its fields can take
  // typing.
  picker().tableView()->scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
  driver.settle();
  EXPECT_TRUE(driver.findByText("Custom"));
  const auto panel = picker().customServerView();
  // Set directly rather than typed, so the gateway field is empty when OK is tapped.
  panel->serverField->setText("");
  ASSERT_TRUE(driver.type(panel->messageField, "x")) << driver.lastError();
  ASSERT_TRUE(driver.tapText("OK")) << driver.lastError();
  closeOut();
  EXPECT_FALSE(picker().setupServerUrl());
  // The typed x lands after the host the message field was prefilled with, and OK wraps the field
  // text in scheme and path. The emptied gateway field yields no gateway at all.
  EXPECT_EQ(picker().setupMessageUrl(), "http://msg.mirevo.comx/client.action?functionId=");
  EXPECT_FALSE(picker().setupMServerUrl());
  EXPECT_EQ(closedCalls, 1);
}

TEST_F(ServerPicker, CloseButtonClearsAddressesChosenBefore) {
  open();
  // selectIndex chooses a set without a tap.
  picker().selectIndex(1);
  closeOut();
  ASSERT_TRUE(picker().setupServerUrl());
  open();
  ASSERT_TRUE(driver.tap(picker().closeButton())) << driver.lastError();
  closeOut();
  // isCancel marks that the panel was left through the close button.
  EXPECT_TRUE(picker().isCancel());
  EXPECT_FALSE(picker().setupServerUrl());
  EXPECT_FALSE(picker().setupMServerUrl());
  // Both the earlier choice and the cancel ran the callback.
  EXPECT_EQ(closedCalls, 2);
}

TEST_F(ServerPicker, InterruptedClosingRunsNoCallbackButLetsThePanelGo) {
  open();
  picker().selectIndex(0);
  // The fade-out is dropped before it ends. The assertions below show the callback never runs, yet
  // the table is still released.
  picker().layer().removeAllAnimations();
  driver.settle();
  closeOut();
  EXPECT_EQ(closedCalls, 0);
  EXPECT_TRUE(picker().setupServerUrl()) << "the choice stays";
  EXPECT_FALSE(picker().tableView());
  EXPECT_TRUE(picker().customServerView()) << "the custom panel is kept";
}

TEST_F(ServerPicker, DraggingTheListEndsEditingOfTheCustomPanel) {
  open();
  const auto panel = picker().customServerView();
  picker().tableView()->scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
  driver.settle();
  ASSERT_TRUE(driver.type(panel->mServerField, "m"));
  ASSERT_TRUE(panel->mServerField->isFirstResponder());
  // A 40-point drag on the list takes focus from the field being edited.
  driver.scroll(picker().tableView(), {0, -40});
  EXPECT_FALSE(panel->mServerField->isFirstResponder());
}

// ---------------------------------------------------------------- who reads the choice

using PickedGateway = DelegateLayerTest;

TEST_F(PickedGateway, ParameterUrlBeatsThePickersGatewayWhichBeatsTheSetting) {
  NetworkAPIParams params;
  params.url = "https://described.test/client.action?functionId=";
  // No target and no callback; the choice made by selectIndex is still recorded.
  SetupManager::sharedSetupManager().showSetupWithTarget(nullptr, nullptr);
  SetupManager::sharedSetupManager().selectIndex(1);
  driver.advance(0.3);
  // A URL in the parameters wins over the picked gateway.
  EXPECT_EQ(NetworkAPI::baseAddress(params), *params.url);
  params.url.reset();
  EXPECT_EQ(NetworkAPI::baseAddress(params), "http://beta-gw.mirevo.com/client.action?functionId=");

  // A description keeps its own address (the configured gateway here)...
  controller->startGetDataWithRequestSetup(describe("order/submit"));
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 1; }));
  EXPECT_EQ(gateway.calls("order/submit").size(), 1u);

  // ...and one without goes where the picker points: typed by hand here.
  auto& picker = SetupManager::sharedSetupManager();
  picker.showSetupWithTarget(nullptr, nullptr);
  // Strips the scheme from the test gateway's address, leaving the host part that the custom field
  // expects.
  const std::string host = gateway.url("").substr(std::string("http://").size());
  picker.customServerView()->serverField->setText(host);
  // Does what the panel's OK does, without a tap.
  picker.customServerFinished();
  driver.advance(0.3);
  ASSERT_EQ(picker.setupServerUrl(), "http://" + host + "/client.action?functionId=");
  auto unaddressed = describe("order/unaddressed");
  // With its own address cleared, the description falls back to the gateway the picker now holds.
  unaddressed->serverURL.clear();
  controller->startGetDataWithRequestSetup(unaddressed);
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 2; }));
  EXPECT_EQ(gateway.calls("order/unaddressed").size(), 1u);
}

}  // namespace
}  // namespace mirevo::testing
