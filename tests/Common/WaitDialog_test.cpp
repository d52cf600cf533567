/*
 * Tests the shared wait dialog, a progress overlay that shows a spinner while loading and a
 * picture with text for finished and failed messages. A loading look may be owned by a request
 * handle, and only that owner's end hides it. A tap on the spinner goes to the owner's cancel
 * action, or to a driver handle's putup and then cancel. The fixture registers the images and
 * exposes the singleton's overlay and owner; all timings run on the driver's simulated clock. The
 * ownership rules run as a parameterised table, and the other tests cover the look, fades, message
 * countdowns, queueing and announcements.
 */
#include "Common/WaitDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/CustomActivityIndicatorView.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

// A request owner that writes down what a tap sends it. Only the delegate
// layer's driver answers putup and cancel.
class RecordingHandle : public WaitDialogHandle {
 public:
  // The log is borrowed, not owned, and must outlive the handle.
  RecordingHandle(std::string name, std::vector<std::string>* log, bool isDriver)
      : name_(std::move(name)), log_(log), driver_(isDriver) {}
  bool answersPutup() const override { return driver_; }
  void putup() override { log_->push_back(name_ + ".putup"); }
  bool answersCancel() const override { return driver_; }
  void cancel() override { log_->push_back(name_ + ".cancel"); }
  // The main-gateway client's tap action.
  std::function<void()> cancelAction() {
    // Captures this, so the action must not run after the handle is destroyed.
    return [this] { log_->push_back(name_ + ".cancelLoadingDailog"); };
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  bool driver_;
};

class WaitDialogTest : public ui::testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    auto& images = ui::ImageBundle::shared();
    images.registerImage(WaitDialog::kFinishImage, {37, 37}, 1);
    images.registerImage(WaitDialog::kFailImage, {37, 37}, 1);
    images.registerImage(CustomActivityIndicatorView::kIconImage, {19, 19}, 1);
    images.registerImage(CustomActivityIndicatorView::kRingImage, {19, 19}, 1);
  }

  WaitDialog& dialog() { return WaitDialog::sharedWaitDialog(); }
  std::shared_ptr<ui::ProgressOverlay> overlay() { return dialog().HUDialog(); }
  // Up on the screen, fading out included.
  bool shown() {
    auto o = overlay();
    // A fade leaves alpha at 0.02, so an overlay that is still fading out counts as shown until it
    // leaves the window.
    return o && o->window() && o->alpha() >= 0.01;
  }
  double opacityNow() {
    // Reads the value an animation is showing right now, or -1 when there is none.
    auto value = overlay()->layer().presentationValue("opacity");
    return value ? std::get<double>(*value) : -1;
  }
  // The middle of the area below the navigation bar: the spinner.
  bool tapSpinner() { return driver.tapAt({160, 64 + 252}); }
  std::string ownerName() {
    const auto& h = dialog().networkHandle();
    if (!h) return "";
    // Maps the stored handle back to the fixture's names so table rows can compare it; "?" marks a
    // handle that is none of them.
    return h == a ? "a" : h == b ? "b" : h == driverHandle ? "driver" : "?";
  }
  using UiTest::driver;

  // calls is declared before the handles, so it is built first and destroyed last; the handles
  // keep a pointer to it.
  std::vector<std::string> calls;
  std::shared_ptr<RecordingHandle> a = std::make_shared<RecordingHandle>("a", &calls, false);
  std::shared_ptr<RecordingHandle> b = std::make_shared<RecordingHandle>("b", &calls, false);
  std::shared_ptr<RecordingHandle> driverHandle = std::make_shared<RecordingHandle>("driver", &calls, true);
};

// ---------------------------------------------------------------- ownership

struct OwnershipCase {
  const char* id;
  std::function<void(WaitDialogTest&)> steps;
  bool shownAtEnd;
  const char* ownerAtEnd;  // "a", "b", "driver" or "" for none
  std::vector<std::string> calls;
};

// Each row's steps run first, then the test checks visibility, the owner and the logged calls.
const OwnershipCase kOwnershipCases[] = {
    {"OwnersEndHidesTheSpinnerHalfASecondLater",
     [](WaitDialogTest& t) {
       t.dialog().startLoading("a", t.a);
       // An owner's end without animation hides the overlay 0.5 s later and clears the owner.
       t.dialog().endLoading(t.a, false);
       t.driver.advance(0.49);
       EXPECT_TRUE(t.shown());
       t.driver.advance(0.01);
     },
     false, "", {}},
    {"SecondOwnerIsIgnoredEntirely",
     [](WaitDialogTest& t) {
       t.dialog().startLoading("first", t.a);
       // A second owner neither relabels the overlay nor takes it over, so its end is ignored too.
       t.dialog().startLoading("second", t.b);
       EXPECT_EQ(t.overlay()->labelText(), "first");
       t.dialog().endLoading(t.b, false);
       t.driver.advance(1);
     },
     true, "a", {}},
    {"EndByTheWrongTargetIsIgnored",
     [](WaitDialogTest& t) {
       t.dialog().startQZNetworkLoading("q", t.a, t.a->cancelAction(), true);
       // Neither b nor a null target matches owner a, so the overlay stays.
       t.dialog().endQZNetworkLoadingWithTarget(t.b);
       t.dialog().endLoading(nullptr, false);
       t.driver.advance(1);
     },
     true, "a", {}},
    {"PlainEndsDoNothingWhileARequestOwnsTheSpinner",
     [](WaitDialogTest& t) {
       t.dialog().startLoading("a", t.a);
       // Ends that name no target are ignored while a request owns the spinner.
       t.dialog().endLoading();
       t.dialog().hide();
       t.driver.advance(1);
     },
     true, "a", {}},
    {"NewShowCancelsTheDelayedHide",
     [](WaitDialogTest& t) {
       t.dialog().startLoading("a", t.a);
       t.dialog().endLoading(t.a, false);
       t.driver.advance(0.3);
       // A start during the pending 0.5 s hide cancels that hide. This start names no owner, so
       // the owner ends up empty.
       t.dialog().startLoading("again");
       t.driver.advance(1);
     },
     true, "", {}},
    {"TapRunsTheTargetsCancelActionAndHidesAtOnce",
     [](WaitDialogTest& t) {
       t.dialog().startQZNetworkLoading("q", t.a, t.a->cancelAction(), true);
       t.driver.advance(0.3);
       ASSERT_TRUE(t.tapSpinner());
       // A tap with cancelling allowed runs a's action and hides the overlay, yet a remains the
       // owner.
       EXPECT_TRUE(t.overlay());  // kept while the target owns it
     },
     false, "a", {"a.cancelLoadingDailog"}},
    {"TapDoesNothingWhenTheTargetMayNotCancel",
     [](WaitDialogTest& t) {
       t.dialog().startQZNetworkLoading("q", t.a, t.a->cancelAction(), false);
       t.driver.advance(0.3);
       ASSERT_TRUE(t.tapSpinner());
     },
     true, "a", {}},
    {"TapSendsTheDriverPutupThenCancel",
     [](WaitDialogTest& t) {
       t.dialog().startLoading("d", t.driverHandle);
       t.driver.advance(0.3);
       // driverHandle answers both putup and cancel, so the tap calls them in that order and hides
       // the overlay.
       ASSERT_TRUE(t.tapSpinner());
     },
     false, "driver", {"driver.putup", "driver.cancel"}},
    {"TapOnAHandleThatAnswersNeitherDoesNothing",
     [](WaitDialogTest& t) {
       t.dialog().startLoading("b", t.b);
       t.driver.advance(0.3);
       // b answers neither call and gave no action, so the tap changes nothing.
       ASSERT_TRUE(t.tapSpinner());
     },
     true, "b", {}},
    {"TapOnAnOwnerlessSpinnerDoesNothing",
     [](WaitDialogTest& t) {
       t.dialog().startLoading(std::nullopt);
       t.driver.advance(0.3);
       ASSERT_TRUE(t.tapSpinner());
     },
     true, "", {}},
    {"TapOutsideTheBoxAroundTheSpinnerDoesNothing",
     [](WaitDialogTest& t) {
       t.dialog().startQZNetworkLoading("q", t.a, t.a->cancelAction(), true);
       t.driver.advance(0.3);
       // The box is centred at (160, 316). Its half-width is 35.5, so x 196 is outside; its
       // half-height is 29.5, so 30 points above the centre is outside too.
       ASSERT_TRUE(t.driver.tapAt({160 + 36, 64 + 252}));  // the box is 71 x 59
       ASSERT_TRUE(t.driver.tapAt({160, 64 + 252 - 30}));
     },
     true, "a", {}},
    {"AfterATapTheOwnersOwnEndDropsTheOverlay",
     [](WaitDialogTest& t) {
       t.dialog().startQZNetworkLoading("q", t.a, t.a->cancelAction(), true);
       ASSERT_TRUE(t.tapSpinner());
       // After the tap the owner's own end still counts: 0.5 s later the overlay is dropped and
       // the owner cleared.
       t.dialog().endQZNetworkLoadingWithTarget(t.a);
       t.driver.advance(0.5);
       EXPECT_FALSE(t.overlay());
     },
     false, "", {"a.cancelLoadingDailog"}},
    {"TapOnTheNextOwnersSpinnerSendsNothingToTheOneBefore",
     [](WaitDialogTest& t) {
       t.dialog().startQZNetworkLoading("q", t.a, t.a->cancelAction(), true);
       // a's look has ended and a full second has passed, so the driver's tap reaches only the
       // driver.
       t.dialog().endLoading(t.a, false);
       t.driver.advance(1);
       t.dialog().startLoading("d", t.driverHandle);
       t.driver.advance(0.3);
       ASSERT_TRUE(t.tapSpinner());
     },
     false, "driver", {"driver.putup", "driver.cancel"}},
};

// Lets gtest print a case by its id instead of its bytes.
void PrintTo(const OwnershipCase& c, std::ostream* os) { *os << c.id; }

class WaitDialogOwnership : public WaitDialogTest, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(WaitDialogOwnership, FollowsTheOwnerRules) {
  const auto& c = GetParam();
  c.steps(*this);
  EXPECT_EQ(shown(), c.shownAtEnd);
  EXPECT_EQ(ownerName(), c.ownerAtEnd);
  EXPECT_EQ(calls, c.calls);
}

// Names each instantiation after its id, so a failure names the rule it broke.
INSTANTIATE_TEST_SUITE_P(WaitDialog, WaitDialogOwnership, ::testing::ValuesIn(kOwnershipCases),
                         [](const auto& info) { return std::string(info.param.id); });

// ---------------------------------------------------------------- loading look

TEST_F(WaitDialogTest, LoadingLookIsTheSpinnerAloneBelowTheNavigationBar) {
  dialog().startLoading("正在加载");
  driver.settle();
  ASSERT_TRUE(overlay());
  // The overlay covers the screen below the 64-point bar, 568 - 64 = 504 high. The 19-point
  // spinner is centred at (160 - 9.5, 316 - 9.5) = (150.5, 306.5).
  EXPECT_EQ(overlay()->frame(), (ui::Rect{0, 64, 320, 504}));
  EXPECT_EQ(overlay()->mode(), ui::ProgressOverlayMode::Indeterminate);
  EXPECT_EQ(overlay()->labelText(), "正在加载");
  EXPECT_FALSE(driver.findByText("正在加载"));  // the text is never shown

  auto spinner = driver.find<CustomActivityIndicatorView>();
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_EQ(spinner->convertRectToScreen(spinner->bounds()), (ui::Rect{150.5, 306.5, 19, 19}));
}

TEST_F(WaitDialogTest, LoadingWithoutTextLabelsItselfWithTheLocalizedLoadingText) {
  dialog().startLoading(std::nullopt);
  // With no text the label falls back to the localized loading string.
  EXPECT_EQ(overlay()->labelText(), "Loading...");
}

TEST_F(WaitDialogTest, LoadingFadesInOverAThirdOfASecondOnlyOnce) {
  dialog().startLoading("one");
  // Halfway through the one-third-second fade the opacity sits between its ends. The second start
  // does not restart the fade, so by 0.3 s the opacity is 1 and no animation is left.
  driver.advance(0.15);
  EXPECT_GT(opacityNow(), 0.1);
  EXPECT_LT(opacityNow(), 0.9);
  dialog().startLoading("two");  // only the label changes
  EXPECT_EQ(overlay()->labelText(), "two");
  driver.advance(0.15);
  EXPECT_DOUBLE_EQ(opacityNow(), 1);
  EXPECT_FALSE(overlay()->layer().animationForKey("opacity"));
}

TEST_F(WaitDialogTest, PlainEndRemovesTheSpinnerAtOnceWithoutAFade) {
  dialog().startLoading("x");
  driver.advance(0.3);
  auto shownOverlay = overlay();
  // With no owner and no animation the overlay leaves the window at once, and the dialog reports
  // no loading.
  dialog().endLoading();
  EXPECT_FALSE(overlay());
  EXPECT_FALSE(shownOverlay->window());
  EXPECT_FALSE(dialog().isLoading());
}

TEST_F(WaitDialogTest, RequestEndedWithAnimationFadesOutOverNineTenths) {
  dialog().startLoading("x", a);
  driver.advance(0.3);
  // An animated end waits 0.5 s, sets alpha to 0.02 and animates opacity over 0.9 s. The overlay
  // is removed at 0.5 + 0.9 = 1.4 s after the end.
  dialog().endLoading(a, true);
  driver.advance(0.5);
  EXPECT_DOUBLE_EQ(overlay()->alpha(), 0.02);
  driver.advance(0.45);
  EXPECT_GT(opacityNow(), 0.3);
  EXPECT_LT(opacityNow(), 0.7);
  driver.advance(0.44);
  EXPECT_TRUE(overlay());
  driver.advance(0.01);
  EXPECT_FALSE(overlay());
}

// ---------------------------------------------------------------- messages

TEST_F(WaitDialogTest, FinishedAndFailedLooksShowTheirPicturesAndTexts) {
  struct Case {
    const char* name;
    std::function<void(WaitDialog&)> show;
    const char* image;
    const char* label;
    const char* details;
  };
  const Case cases[] = {
      {"finished", [](WaitDialog& d) { d.showFinishDialogWithMsg("订单已取消"); }, WaitDialog::kFinishImage,
       "订单已取消", ""},
      {"failed", [](WaitDialog& d) { d.showFailDialogWithMsg("网络故障"); }, WaitDialog::kFailImage, "网络故障", ""},
      {"failed with a detail", [](WaitDialog& d) { d.showFailDialogWithTitle("网络不给力~", "请检查您的网络，稍后再试~"); },
       WaitDialog::kFailImage, "网络不给力~", "请检查您的网络，稍后再试~"},
      {"failed with the caller's picture",
       [](WaitDialog& d) { d.showFailDialogWithTitle("服务器处理问题", "code 3", ui::Image::named("custom_mark")); },
       "custom_mark", "服务器处理问题", "code 3"},
  };
  ui::ImageBundle::shared().registerImage("custom_mark", {50, 40}, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.show(dialog());
    driver.settle();
    ASSERT_TRUE(overlay());
    // Messages cover the whole screen, not just the area below the bar, and show a picture as the
    // custom view instead of the spinner.
    EXPECT_EQ(overlay()->frame(), (ui::Rect{0, 0, 320, 568}));
    EXPECT_EQ(overlay()->mode(), ui::ProgressOverlayMode::CustomView);
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(overlay()->customView());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image()->name(), ui::Image::named(c.image).name());
    EXPECT_TRUE(driver.findByText(c.label));
    EXPECT_EQ(overlay()->detailsLabelText(), c.details);
    // An empty detail text means no detail label is looked for.
    if (*c.details) {
      EXPECT_TRUE(driver.findByText(c.details));
    }
    EXPECT_FALSE(driver.find<CustomActivityIndicatorView>());
    // Each message is gone after its 1.01 s countdown and its 0.9 s fade, so the loop starts the
    // next case with no overlay.
    driver.advance(1.01 + 0.9);
    EXPECT_FALSE(overlay());
  }
}

TEST_F(WaitDialogTest, MessageStaysAboutASecondThenFadesAndIsGone) {
  dialog().showFailDialogWithMsg("网络故障");
  // The countdown runs 101 steps of 0.01 s: alpha stays 1 through 1.0 s and drops to 0.02 at 1.01
  // s. The overlay is removed at 1.91 s, and isLoading stays true until then.
  driver.advance(1.0);
  EXPECT_DOUBLE_EQ(overlay()->alpha(), 1);
  EXPECT_TRUE(dialog().isLoading());
  driver.advance(0.01);  // the countdown's 101st step ends here
  EXPECT_DOUBLE_EQ(overlay()->alpha(), 0.02);
  driver.advance(0.89);
  EXPECT_TRUE(shown());
  driver.advance(0.01);
  EXPECT_FALSE(overlay());
  EXPECT_FALSE(dialog().isLoading());
}

TEST_F(WaitDialogTest, MessageCountdownHandsItsProgressToTheOverlayInHundredOneSteps) {
  dialog().showFinishDialogWithMsg("ok");
  auto shownOverlay = overlay();
  driver.advance(0.5);
  // Progress rises by 0.01 per 0.01 s step, so the overlay's progress tracks the step under way.
  EXPECT_NEAR(shownOverlay->progress, 0.51f, 1e-5);  // the 51st step is under way
  driver.advance(0.5);
  EXPECT_GE(shownOverlay->progress, 1.0f);  // the last step's value, before its sleep ends
  EXPECT_TRUE(shown());
}

TEST_F(WaitDialogTest, MessageKeepsEveryTouchFromTheScreenBeneath) {
  int beneath = 0;
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 320, 60});
  button->addAction([&](ui::Control&) { ++beneath; }, ui::kControlEventTouchUpInside);
  rootView()->addSubview(button);
  dialog().showFailDialogWithMsg("网络故障");
  driver.advance(0.3);
  // Both taps land on the overlay, inside and outside the box, and neither reaches the button
  // beneath.
  EXPECT_TRUE(driver.tapAt({160, 30}));   // outside the box
  EXPECT_TRUE(driver.tapAt({160, 284}));  // inside it: no request to cancel
  EXPECT_EQ(beneath, 0);
  EXPECT_TRUE(shown());
  // After 2 s, past the 1.91 s end, the overlay is gone and the tap reaches the button.
  driver.advance(2);
  EXPECT_TRUE(driver.tapAt({160, 30}));
  EXPECT_EQ(beneath, 1);
}

TEST_F(WaitDialogTest, MessageDuringLoadingWaitsForTheLoadingToEnd) {
  dialog().startLoading("x", a);
  driver.advance(0.3);
  dialog().showFailDialogWithMsg("网络故障");
  driver.settle();
  // The message takes over the overlay at once, full-screen, but its countdown waits for the
  // owner's end.
  EXPECT_EQ(overlay()->frame(), (ui::Rect{0, 0, 320, 568}));
  EXPECT_TRUE(driver.findByText("网络故障"));
  driver.advance(5);
  EXPECT_TRUE(shown());
  dialog().endLoading(a, false);
  // The countdown starts at the end: still shown 1.0 s later, gone after another 0.01 s and the
  // 0.9 s fade.
  driver.advance(1.0);
  EXPECT_TRUE(shown());
  driver.advance(0.01 + 0.9);
  EXPECT_FALSE(overlay());
}

// A numbered loading look ends only by its own number; a message that came
// over it waits for that end and then goes like any other.
TEST_F(WaitDialogTest, ANumberedLookEndsByItsOwnNumberAndTheMessageOverItThenGoes) {
  // Each start with no arguments gets a new look number, read through currentLook.
  dialog().startLoading();
  const uint64_t earlier = dialog().currentLook();
  dialog().startLoading();
  const uint64_t later = dialog().currentLook();
  driver.advance(0.3);
  // Ending the earlier number leaves the later look, so the dialog is still loading.
  dialog().endLoadingLook(earlier);
  driver.advance(1);
  EXPECT_TRUE(dialog().isLoading()) << "a later look stays";

  dialog().showFailDialogWithMsg("网络故障");
  driver.advance(5);
  EXPECT_TRUE(driver.findByText("网络故障")) << "the message waits for the look beneath";
  dialog().endLoadingLook(earlier);
  driver.advance(5);
  EXPECT_TRUE(shown()) << "nor does an earlier number end it";
  dialog().endLoadingLook(later);
  driver.advance(1.0 + 0.01 + 0.9);
  EXPECT_FALSE(overlay()) << "the message has gone";
  EXPECT_FALSE(dialog().isLoading());
}

TEST_F(WaitDialogTest, SecondMessageReplacesTheFirstAndGoesWhenTheFirstWouldHave) {
  dialog().showFailDialogWithTitle("网络故障", "请稍后再试");
  driver.advance(0.5);
  // The second message replaces the label but keeps the first one's detail and its deadline: 0.5 +
  // 0.51 = 1.01 s, then the fade.
  dialog().showFinishDialogWithMsg("已完成");
  driver.settle();
  EXPECT_TRUE(driver.findByText("已完成"));
  EXPECT_TRUE(driver.findByText("请稍后再试"));  // the first one's detail stays
  driver.advance(0.51 + 0.9);
  EXPECT_FALSE(overlay());
}

TEST_F(WaitDialogTest, LoadingStartedDuringAMessageEndsWithIt) {
  dialog().showFinishDialogWithMsg("ok");
  driver.advance(0.5);
  // The loading look takes over the overlay as a spinner, but it still goes when the message's
  // countdown ends.
  dialog().startLoading("x");
  EXPECT_EQ(overlay()->mode(), ui::ProgressOverlayMode::Indeterminate);
  driver.advance(0.51 + 0.9);
  EXPECT_FALSE(overlay());
}

TEST_F(WaitDialogTest, CountdownOfAnOverlayAlreadyGoneLeavesTheNewOneAlone) {
  dialog().showFailDialogWithMsg("first");
  driver.advance(0.2);
  dialog().startLoading("x");  // turns the message's overlay into a spinner
  dialog().endLoading();       // which goes at once, its countdown still running
  EXPECT_FALSE(overlay());
  // The stale countdown and fade finish by 1.91 s without touching the overlay shown later, which
  // stays at full alpha and ends on its own countdown.
  driver.advance(1.3);  // that countdown has ended and its fade runs till 1.91
  dialog().showFinishDialogWithMsg("second");
  driver.advance(0.5);
  EXPECT_TRUE(shown());
  EXPECT_DOUBLE_EQ(overlay()->alpha(), 1);
  EXPECT_TRUE(driver.findByText("second"));
  driver.advance(0.51 + 0.9);
  EXPECT_FALSE(overlay());
}

// The terminal driver prints each passing message once, when it shows: over
// a loading look at once, after the message before it in turn; a loading
// look that follows one is no message.
TEST_F(WaitDialogTest, EachPassingMessageIsToldOnceAsItShows) {
  std::vector<std::string> told;
  // The listener collects each announced line in order.
  ui::Announcements::shared().setListener([&](const std::string& line) { told.push_back(line); });
  dialog().startLoading();
  driver.settle();
  dialog().showFailDialogWithMsg("验证码输入有误");
  dialog().endLoading();
  driver.advance(3);
  dialog().showFinishDialogWithMsg("提交订单成功");
  driver.advance(0.5);
  // Repeating the message now showing adds no second line, and the loading look started right
  // after is not told at all.
  dialog().showFinishDialogWithMsg("提交订单成功");
  dialog().startLoading();
  driver.advance(3);
  dialog().showFailDialogWithTitle("提交失败", "请检查网络");
  driver.advance(3);
  // A message with a detail is told as its title and detail joined by ": ".
  EXPECT_EQ(told, (std::vector<std::string>{"toast: 验证码输入有误", "toast: 提交订单成功", "toast: 提交失败: 请检查网络"}));
}

}  // namespace
}  // namespace mirevo
