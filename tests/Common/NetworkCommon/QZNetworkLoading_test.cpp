/*
 * Tests the loading interface tied to main-gateway requests on a 320 x 568 test screen. The shared
 * WaitDialog shows the setup's loading text, and a tap on its spinner cancels a cancellable
 * request once. Two requests on one client share one dialog, and the dialog ends when the first
 * retry is sent. An inline CustomActivityIndicatorView gives its enclosing label or button its
 * look back when the request succeeds, fails or its client is destroyed. The driver settles the
 * interface and plays taps, and the gateway holds replies to keep requests in flight.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Common/CustomActivityIndicatorView.h"
#include "Common/NetworkCommon/QZNetwork.h"
#include "Common/WaitDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/Common/NetworkCommon/MainGatewayFixture.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// The road with a screen: a key window on a 320 x 568 screen and a driver
// that plays the user.
class MainGatewayLoading : public MainGatewayTest {
 public:
  void SetUp() override {
    MainGatewayTest::SetUp();
    // The second argument sets the scale for the 320 x 568 point screen.
    ui::Screen::main().setForTesting({320, 568}, 2);
    window = std::make_shared<ui::Window>();
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Settling here applies the window setup before any test shows a dialog.
    driver.settle();
  }

  static WaitDialog& dialog() { return WaitDialog::sharedWaitDialog(); }
  // The dialog is up on the screen.
  bool dialogShown() {
    // Settling first applies any pending show or hide, so visibility is read as it now stands.
    driver.settle();
    const auto overlay = dialog().HUDialog();
    // The overlay must exist, be in a window and be visible; a dismissed overlay can still exist
    // but fails one of these checks.
    return overlay && overlay->window() && ui::Driver::isVisible(*overlay);
  }
  size_t overlaysShown() {
    driver.settle();
    return driver.findAllOf<ui::ProgressOverlay>().size();
  }
  // The spinner of the loading look sits in the middle below the navigation bar.
  bool tapSpinner() { return driver.tapAt({160, 64 + 252}); }
  // The profile's reply stays on the wire until the test releases it.
  void holdReply() {
    gateway.answerRaw("newUserInfo", Reply::json(MainGatewayServer::sampleProfile("mrv_user01").dump()));
    // The reply stays held until release, so the request stays in flight for as long as the test
    // needs.
    gateway.hold("newUserInfo");
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> root;
  ui::Driver driver;
};

TEST_F(MainGatewayLoading, TapOnTheDialogCancelsTheRequestOnce) {
  holdReply();
  auto setup = userInfo();
  // The first flag shows the dialog and the second allows cancelling, as the next test shows with
  // false.
  setup->waitDailog(true, true);
  setup->loadingText = "正在登录...";
  auto client = QZStoreNetwork::network();
  const auto outcome = start(*client, setup);
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog().HUDialog()->labelText(), "正在登录...");
  // The tap must come after the request has reached the gateway, so it cancels a request that is
  // really in flight.
  ASSERT_TRUE(waitWithClockStanding([&] { return gateway.waitingReplies("newUserInfo") == 1; }));

  ASSERT_TRUE(tapSpinner());
  tapSpinner();  // a second tap finds nothing left to cancel
  gateway.release("newUserInfo");
  ASSERT_TRUE(waitForReplies());
  // The clock is moved past any delayed hide before checking that the dialog is gone.
  sys::RunLoop::main().advance(1s);
  EXPECT_EQ(outcome->cancels, 1);
  EXPECT_EQ(outcome->count(), 0u) << "a cancelled request never finishes";
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(exceptions.empty());
}

TEST_F(MainGatewayLoading, WithoutCanCancelTheTapDoesNothing) {
  holdReply();
  auto setup = userInfo();
  setup->waitDailog(true, false);
  auto client = QZStoreNetwork::network();
  const auto outcome = start(*client, setup);
  ASSERT_TRUE(dialogShown());
  tapSpinner();
  EXPECT_TRUE(dialogShown());
  gateway.release("newUserInfo");
  // The tap did not cancel, so the held reply, once released, completes the request normally.
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 1; }));
  EXPECT_EQ(outcome->cancels, 0);
  EXPECT_FALSE(outcome->last().error);
  sys::RunLoop::main().advance(sys::Seconds(WaitDialog::kEndOfRequestHideDelay));
  EXPECT_FALSE(dialogShown()) << "the end of the request ends the dialog";
}

TEST_F(MainGatewayLoading, TwoRequestsOfOneClientShowOneDialogThatTheSecondsEndHides) {
  gateway.answerRaw("slow", Reply::json(R"({"code":"0"})"));
  gateway.hold("slow");
  gateway.answerRaw("quick", Reply::json(R"({"code":"0"})"));
  auto first = describe("slow");
  first->waitDailog(true, true);
  first->loadingText = "first";
  auto second = describe("quick");
  second->waitDailog(true, true);
  second->loadingText = "second";
  auto client = QZStoreNetwork::network();
  const auto slowOutcome = start(*client, first);
  const auto quickOutcome = start(*client, second);
  // The second request reuses the dialog already shown, and its own loading text does not replace
  // "first".
  EXPECT_EQ(overlaysShown(), 1u);
  EXPECT_EQ(dialog().HUDialog()->labelText(), "first");

  ASSERT_TRUE(waitWithClockStanding([&] { return quickOutcome->count() == 1; }));
  // The quick request's end hides the shared dialog while the slow one is still pending.
  sys::RunLoop::main().advance(sys::Seconds(WaitDialog::kEndOfRequestHideDelay));
  EXPECT_FALSE(dialogShown()) << "completing the second request hides the shared dialog";
  EXPECT_EQ(slowOutcome->count(), 0u);
  gateway.release("slow");
  ASSERT_TRUE(waitWithClockStanding([&] { return slowOutcome->count() == 1; }));
  EXPECT_EQ(overlaysShown(), 0u);
}

TEST_F(MainGatewayLoading, DialogEndsWhenTheFirstRetryIsSent) {
  auto setup = userInfo();
  setup->serverURL = refusingGatewayUrl();
  // The interval is given as text in seconds; after the first refused attempt, the retry is sent 5
  // seconds later.
  setup->retryInterval = Json::array({"5"});
  setup->waitDailog(true, false);
  auto client = QZStoreNetwork::network();
  const auto outcome = start(*client, setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 1; }));
  // At 4 seconds the retry has not been sent, so the dialog is still up.
  sys::RunLoop::main().advance(4s);
  EXPECT_TRUE(dialogShown()) << "up while the retry waits";
  sys::RunLoop::main().advance(1s);
  // The retry is refused as well and reported, making two outcomes.
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 2; }));
  sys::RunLoop::main().advance(sys::Seconds(WaitDialog::kEndOfRequestHideDelay));
  EXPECT_FALSE(dialogShown());
}

// ---------------------------------------------------------------- the inline spinner

struct SpinnerCase {
  const char* name;
  bool inButton;
  // How the request ends: "success", "failure" or "destroy".
  std::string end;
};

void PrintTo(const SpinnerCase& c, std::ostream* os) { *os << c.name; }

class MainGatewaySpinner : public MainGatewayLoading,
                           public ::testing::WithParamInterface<SpinnerCase> {};

TEST_P(MainGatewaySpinner, EnclosingViewGetsItsLookBackWhenTheRequestEnds) {
  const auto& c = GetParam();
  const auto image = ui::Image::withColor(ui::Color::redColor(), {12, 12});
  std::shared_ptr<ui::View> enclosing;
  auto label = std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30});
  auto button = std::make_shared<ui::Button>(ui::Rect{20, 100, 200, 40});
  if (c.inButton) {
    button->setTitle("提交", ui::kControlStateNormal);
    button->setImage(image, ui::kControlStateNormal);
    enclosing = button;
  } else {
    label->setText("登录");
    enclosing = label;
  }
  root->view()->addSubview(enclosing);
  auto spinner = CustomActivityIndicatorView::initWithActivityIndicatorStyle(
      ui::ActivityIndicatorViewStyle::Gray);
  enclosing->addSubview(spinner);
  // A button must again show its normal image and a visible title; a label must show its original
  // text.
  const auto lookIsBack = [&] {
    return c.inButton ? button->imageForState(ui::kControlStateNormal) == image &&
                            !button->titleLabel()->isHidden()
                      : label->text() == "登录";
  };

  // Only the destroy case holds the reply, so the request is still running when the client goes.
  if (c.end == "destroy") holdReply();
  auto setup = userInfo();
  setup->activity = spinner;
  // The failure case sends to a refusing address, so the request ends with an error.
  if (c.end == "failure") setup->serverURL = refusingGatewayUrl();
  auto client = QZStoreNetwork::network();
  const auto outcome = start(*client, setup);
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_FALSE(lookIsBack());

  if (c.end == "destroy") {
    // Dropping the only client ends the request without a reply; the look must still come back.
    client.reset();
  } else {
    ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 1; }));
    // An error is reported exactly in the failure case.
    EXPECT_EQ(static_cast<bool>(outcome->last().error), c.end == "failure");
  }
  EXPECT_TRUE(lookIsBack());
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_TRUE(spinner->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Ends, MainGatewaySpinner,
                         ::testing::Values(SpinnerCase{"LabelOnSuccess", false, "success"},
                                           SpinnerCase{"LabelOnFailure", false, "failure"},
                                           SpinnerCase{"LabelOnDestroy", false, "destroy"},
                                           SpinnerCase{"ButtonOnSuccess", true, "success"},
                                           SpinnerCase{"ButtonOnFailure", true, "failure"},
                                           SpinnerCase{"ButtonOnDestroy", true, "destroy"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirevo::testing
