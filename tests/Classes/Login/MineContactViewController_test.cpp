/*
 * Pushes the feedback screen for a signed-in account on WiFi and checks it against the sample
 * gateway through the UI driver. The screen replaces the opener's text with its own placeholder
 * and asks the gateway for a banner. It empties its text area while editing, restores the
 * placeholder when editing ends, and cuts input at the length limit. Sending runs local checks and
 * the login check first, then posts the account's pin with the text. Failed replies show a message
 * and keep the screen, while an unrecognised text raises an alert whose button pops back to the
 * root.
 */
#include "Classes/Login/MineContactViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/FeedbackRules.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

namespace rules = feedback_rules;

// The feedback screen pushed as the Mine tab pushes it, for a signed-in
// account, against the sample world's gateway.
class FeedbackScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    peers.useAll();
    signIn();
    stack = ui::NavigationController::withRootViewController(std::make_shared<BaseViewController>());
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    contact = std::make_shared<MineContactViewController>();
    contact->setTitle("意见反馈");
    contact->textViewTextStr = "吐槽吧";
    stack->pushViewController(contact, false);
    driver.settle();
  }
  // Drains background work so a request started by one test does not finish inside the next.
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // Writes the sample pin and a login flag of "1" into the account record and flushes it, so the
  // account counts as signed in before the screen loads.
  static void signIn() {
    auto record = AccountManager::shareInstance().userDataDic();
    record["pin"] = sample::kAccountPin;
    record["login"] = "1";
    AccountManager::shareInstance().writeTable(record);
    AccountManager::shareInstance().flush();
  }
  const std::shared_ptr<ui::TextView>& area() const { return contact->textView(); }
  void type(const std::string& text) { ASSERT_TRUE(driver.type(area(), text)) << driver.lastError(); }
  void send() { ASSERT_TRUE(driver.tapText("发送")) << driver.lastError() << "\n" << driver.dump(); }
  bool waitForMessage(const std::string& message) {
    return waitFor([&] { return driver.findByText(message) != nullptr; });
  }
  // Counts posts to the feedback endpoint; local failures must leave it at zero.
  size_t sent() const { return peers.productGateway.calls("/user/addfeedback").size(); }
  bool backEnabled() const {
    return contact->navigationItem()->leftBarButtonItem()->isEnabled();
  }

  SamplePeers peers;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<MineContactViewController> contact;
  ui::Driver driver;
};

TEST_F(FeedbackScreenTest, ShowsItsInvitationAndAsksForTheBannerItDrops) {
  EXPECT_TRUE(driver.findByText(MineContactViewController::kInvitation));
  EXPECT_EQ(contact->textViewTextStr, rules::kPlaceholder) << "the opener's text is replaced";
  EXPECT_EQ(area()->text(), rules::kPlaceholder);
  // The banner request is made on load with banner type 11. Once everything settles, its text is
  // still not on screen.
  ASSERT_TRUE(waitFor([&] { return !peers.productGateway.calls("user/showfeedbackbanner").empty(); }));
  const auto banner = peers.productGateway.calls("user/showfeedbackbanner")[0];
  EXPECT_EQ(banner.raw.method, "POST");
  EXPECT_EQ(banner.body->dump(), R"({"bannerType":"11"})");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_FALSE(driver.findByText("说说你的想法"));
}

TEST_F(FeedbackScreenTest, EditingEmptiesTheAreaAndItsEndBringsTheInvitationBack) {
  type("水果不新鲜");
  EXPECT_EQ(area()->text(), "水果不新鲜");
  // Ending the edit discards the typed text and shows the placeholder again.
  ASSERT_TRUE(driver.dismissKeyboard());
  EXPECT_EQ(area()->text(), rules::kPlaceholder);
  type("再");
  EXPECT_EQ(area()->text(), "再") << "the typed text does not come back";
}

TEST_F(FeedbackScreenTest, TheThreeHundredthUnitIsCutWithItsMessage) {
  // 299 units are accepted; the 300th is removed again and the too-long message shows.
  type(std::string(299, 'a'));
  EXPECT_FALSE(driver.findByText(rules::kTooLongWhileEditing));
  type("b");
  EXPECT_EQ(area()->text(), std::string(299, 'a'));
  EXPECT_TRUE(waitForMessage(rules::kTooLongWhileEditing));
}

TEST_F(FeedbackScreenTest, APastedTextIsCutBetweenCharactersNotInsideAnEmoji) {
  // Typing nothing starts the edit, which empties the area before the paste.
  type("");
  // After 298 letters the emoji would cross the limit, so it is dropped whole rather than split,
  // and the text stays valid UTF-8.
  area()->insertText(std::string(298, 'a') + "😀" + std::string(10, 'b'));
  driver.settle();
  EXPECT_EQ(area()->text(), std::string(298, 'a'));
  EXPECT_TRUE(codec::isValidUtf8(area()->text()));
  EXPECT_TRUE(waitForMessage(rules::kTooLongWhileEditing));
}

TEST_F(FeedbackScreenTest, LocalChecksSendNothing) {
  // With the placeholder still in place, sending asks for feedback. With an empty area under
  // editing, a different message shows.
  send();
  EXPECT_TRUE(waitForMessage("请输入您的反馈~~"));
  driver.advance(3);  // the message fades
  type("");
  send();
  EXPECT_TRUE(waitForMessage("请输入反馈!"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(sent(), 0u);
}

TEST_F(FeedbackScreenTest, ALoggedOutUserGetsTheLoginOverlayAndNoRequest) {
  // Signing out after the screen has loaded makes the send show the login overlay on the screen's
  // own view instead of posting.
  AccountManager::shareInstance().exitAccount();
  type("配送很快");
  send();
  driver.advance(0.5);
  EXPECT_EQ(LoginView::shareInstance().superview(), contact->view());
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(stack->topViewController(), contact) << "the screen stays for a second try";
}

TEST_F(FeedbackScreenTest, EveryReplyThatIsNoAlertLeavesTheScreenWithTheInvitation) {
  struct Case {
    const char* name;
    Reply reply;
    const char* message;
  };
  // A refusal shows the server's message, or the network message when that is empty. A
  // non-dictionary body or a 500 shows the submit failure.
  const Case cases[] = {
      {"refused", ProductGatewayServer::envelope("3", "提交太频繁", nullptr), "提交太频繁"},
      {"refused without a message", ProductGatewayServer::envelope("3", "", nullptr), "网络异常，请检查网络设置"},
      {"no dictionary", Reply::json("[1]"), "提交失败"},
      {"server error", Reply::json("oops", 500), "提交失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers.productGateway.answerRaw("/user/addfeedback", c.reply);
    type("配送很快");
    send();
    EXPECT_EQ(area()->text(), rules::kPlaceholder) << "sending ends the editing";
    EXPECT_TRUE(waitForMessage(c.message));
    EXPECT_FALSE(driver.alert());
    EXPECT_EQ(stack->topViewController(), contact);
    EXPECT_TRUE(backEnabled());
    // Lets the message fade so the next case waits for its own.
    driver.advance(3);
  }
}

TEST_F(FeedbackScreenTest, AnUnreadableTextClosesTheScreenLikeSuccess) {
  // This punctuation-only text raises an alert and disables the back button until the alert's ok
  // pops the stack back to the root. No feedback is stored.
  type("。。。！！");
  send();
  ASSERT_TRUE(waitFor([&] { return driver.alert().has_value(); }));
  EXPECT_EQ(driver.alert()->title, rules::kUnrecognised);
  EXPECT_FALSE(backEnabled()) << "no way back but the alert's button";
  ASSERT_TRUE(driver.tapAlertButton("ok"));
  driver.advance(0.5);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_TRUE(backEnabled());
  EXPECT_TRUE(peers.world.locked([](Json& data) { return data["feedback"].empty(); }));
}

TEST_F(FeedbackScreenTest, ContactIsTheAccountsPinAndTheTextGoesAsTyped) {
  type("配送很快");
  send();
  ASSERT_TRUE(waitFor([&] { return driver.alert().has_value(); }));
  ASSERT_EQ(sent(), 1u);
  const auto call = peers.productGateway.calls("/user/addfeedback")[0];
  EXPECT_EQ(call.raw.method, "POST");
  EXPECT_TRUE(call.problems.empty());
  // The contact is the signed-in account's pin, and the content is the text exactly as typed.
  EXPECT_EQ(call.body->dump(), R"({"contact":"mrv_user01","content":"配送很快"})");
}

}  // namespace
}  // namespace mirevo::testing
