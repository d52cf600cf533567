/*
 * Drives NetworkController end to end through DelegateLayerTest, which supplies a loopback
 * gateway, a recording delegate, the controller, a window and a run loop whose clock moves only
 * when a test advances it. A start builds the request from its description, sends it through the
 * driver returned by httpApi, reads the reply through the code table, tells the delegate and posts
 * an exception notice for any error. The tests cover single requests, timed retries, the waiting
 * dialog and button spinners, queued lists, the response cache and driver details such as the
 * re-read of an empty reply. Because delays pass only on explicit advance calls, retries and
 * dialog hiding happen exactly where a test moves the clock.
 */
#include "Common/NetworkCommon/NetworkController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Common/CustomActivityIndicatorView.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "platform/sys/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/Common/NetworkCommon/DelegateLayerFixture.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DelegateLayer = DelegateLayerTest;

// ---------------------------------------------------------------- one request

TEST_F(DelegateLayer, DelegateHearsTheReplyWithItsCodeWhileTheControllerIsFree) {
  // answerRaw keeps giving every call to this function id the same reply, so both starts receive
  // it.
  gateway.answerRaw("order/coupons", Reply::json(R"({"code":"0","result":{"coupons":[1,2]}})"));
  auto next = describe("order/coupons");
  // Starts a second request from inside the first finish callback, which works only if the
  // controller has already let go of its running setup before calling the delegate.
  delegate->onFinish = [&](NetworkController& c) {
    if (delegate->finishes.size() == 1) c.startGetDataWithRequestSetup(next);
  };
  const auto first = describe("order/coupons", Json{{"page", 1}});
  controller->startGetDataWithRequestSetup(first);
  // The controller is busy from the moment of the start, before any reply arrives.
  EXPECT_FALSE(controller->isAvailable());

  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 2; }));
  const auto& heard = delegate->finishes[0];
  EXPECT_EQ(heard.setup, first);
  EXPECT_FALSE(heard.msg);
  EXPECT_EQ(heard.responseCode, "0");
  // requestSetupCleared records whether the controller had dropped its setup by the time the
  // delegate was called.
  EXPECT_TRUE(heard.requestSetupCleared) << "free for the next request while the delegate hears";
  ASSERT_TRUE(heard.components);
  EXPECT_EQ(*heard.components, Json::parse(R"({"code":"0","result":{"coupons":[1,2]}})"));
  EXPECT_EQ(delegate->finishes[1].setup, next) << "a start from inside the callback is taken";
  EXPECT_TRUE(controller->isAvailable());
  EXPECT_TRUE(exceptions.empty());

  // The gateway records each call together with any problems it found in the signature or the
  // fields; none are expected.
  const auto calls = gateway.calls("order/coupons");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_THAT(calls[0].problems, IsEmpty());
  // The body field is the JSON text of the params given to describe.
  EXPECT_EQ(calls[0].field("body"), R"({"page":1})");
}

// A second start while a request runs is ignored outright, not queued, so "other" is never sent
// and the first outcome still arrives.
TEST_F(DelegateLayer, StartWhileBusyIsDroppedAndTheFirstOutcomeStillArrives) {
  gateway.answerRaw("slow", Reply::json(R"({"code":"0"})"));
  const auto first = describe("slow");
  controller->startGetDataWithRequestSetup(first);
  controller->startGetDataWithRequestSetup(describe("other"));
  auto skipped = describe("slow");
  // Type 0 marks a description the controller accepts but never sends, so starting it once idle
  // adds no call and no finish.
  skipped->functionType = 0;
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 1; }));
  controller->startGetDataWithRequestSetup(skipped);
  ASSERT_TRUE(waitForReplies());
  ASSERT_EQ(delegate->finishes.size(), 1u);
  EXPECT_EQ(delegate->finishes[0].setup, first);
  EXPECT_TRUE(gateway.calls("other").empty());
  EXPECT_EQ(gateway.calls("slow").size(), 1u) << "function type 0 is never sent";
}

// The code table through the loopback gateway: what the delegate hears and
// what is posted.
struct ControllerReplyCase {
  // The test id for the case.
  const char* name;
  // What the loopback gateway sends back for order/gift.
  Reply reply;
  std::optional<std::string> responseCode;
  std::optional<sys::Error> error;
  // Whether the delegate gets reply components; false only when the body is not JSON.
  bool components;
};

void PrintTo(const ControllerReplyCase& c, std::ostream* os) { *os << c.name; }

class DelegateReplies : public DelegateLayerTest,
                        public ::testing::WithParamInterface<ControllerReplyCase> {};

TEST_P(DelegateReplies, ReachTheDelegateAndTheNotification) {
  const auto& c = GetParam();
  gateway.answerRaw("order/gift", c.reply);
  controller->startGetDataWithRequestSetup(describe("order/gift"));
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));

  const auto& heard = delegate->finishes[0];
  EXPECT_EQ(heard.responseCode, c.responseCode);
  EXPECT_EQ(heard.components.has_value(), c.components);
  EXPECT_EQ(heard.msg ? std::optional(heard.msg->error) : std::nullopt, c.error);
  if (c.error) {
    // Each error is posted exactly once, with the controller as the notice's object.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].error, *c.error);
    EXPECT_EQ(exceptions[0].object, controller.get()) << "posted with the controller";
  } else {
    EXPECT_TRUE(exceptions.empty());
  }
}

// The same table as readReply's, run through the network: numeric codes are read as text, and an
// HTML body gives the parser error with no components.
INSTANTIATE_TEST_SUITE_P(
    Codes, DelegateReplies,
    ::testing::Values(
        ControllerReplyCase{"Success", Reply::json(R"({"code":"0"})"), "0", std::nullopt, true},
        ControllerReplyCase{"NotLoggedIn", Reply::json(R"({"code":"3"})"), "3",
                            sys::Error{"ServerReturnErrorDomain", 3, "用户没有登录"}, true},
        ControllerReplyCase{"NumericCode", Reply::json(R"({"code":11})"), "11",
                            sys::Error{"ServerReturnErrorDomain", 11, "解密失败"}, true},
        ControllerReplyCase{"UnknownCode", Reply::json(R"({"code":"5"})"), "5",
                            sys::Error{"ServerReturnErrorDomain", 2, "未知错误"}, true},
        ControllerReplyCase{"NoCode", Reply::json(R"({"msg":"x"})"), std::nullopt,
                            sys::Error{"ServerReturnErrorDomain", 2, "未知错误"}, true},
        ControllerReplyCase{"ListReply", Reply::json(R"([{"code":"0"}])"), std::nullopt,
                            sys::Error{"ServerReturnErrorDomain", 2, "未知错误"}, true},
        ControllerReplyCase{"Html", Reply::text("<html>维护中</html>"), std::nullopt,
                            sys::Error{"ParserJsonErrorDomain", 1, "无法解析JSON数据"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Code 12 puts the function id in userInfo, both in what the delegate hears and in the posted
// notice's data.
TEST_F(DelegateLayer, CodeTwelveNamesTheFunctionInItsError) {
  gateway.answerRaw("order/submit", Reply::json(R"({"code":"12"})"));
  controller->startGetDataWithRequestSetup(describe("order/submit"));
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  const auto& msg = delegate->finishes[0].msg;
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->error, (sys::Error{"ServerReturnErrorDomain", 12, "需要修改加密状态"}));
  EXPECT_EQ(msg->userInfo, Json::parse(R"({"functionId":"order/submit"})"));
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0].data["userInfo"], msg->userInfo);
}

TEST_F(DelegateLayer, TransportFailureReachesTheDelegateAndIsPosted) {
  auto setup = describe("order/submit");
  // Stopping the gateway makes the send fail in transport, giving the HTTP connection-failure
  // error with no components.
  gateway.stop();
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  const auto& heard = delegate->finishes[0];
  ASSERT_TRUE(heard.msg);
  EXPECT_EQ(heard.msg->error.domain, sys::kHttpErrorDomain);
  EXPECT_EQ(heard.msg->error.code, sys::kHttpConnectionFailure);
  EXPECT_FALSE(heard.components);
  EXPECT_EQ(exceptions.size(), 1u);
}

// ---------------------------------------------------------------- retries

TEST_F(DelegateLayer, TwoDelaysMakeThreeSendsAndThreeFailures) {
  // A server error -1 with a schedule of two delays yields three sends and three finishes, one for
  // each failure.
  gateway.answerRaw("order/beans", Reply::json(R"({"code":"-1"})"));
  auto setup = describe("order/beans");
  // The delays are in seconds, and the text "5" counts as 5 seconds just like a number.
  setup->retryInterval = Json::array({2, "5"});
  controller->startGetDataWithRequestSetup(setup);

  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 1; }));
  // retryIndex is 0 after the first failure and -1 once the schedule is spent, at which point
  // retryInterval is also cleared.
  EXPECT_EQ(setup->retryIndex, 0);
  // 1900 ms is just short of the first 2-second delay, so nothing is resent yet; the next 100 ms
  // completes it.
  sys::RunLoop::main().advance(1900ms);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(gateway.calls("order/beans").size(), 1u) << "the first delay has not passed";
  sys::RunLoop::main().advance(100ms);
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 2; }));
  sys::RunLoop::main().advance(5s);
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 3; }));
  // Sixty more seconds bring no fourth send, because with both delays used no further retry is
  // scheduled.
  sys::RunLoop::main().advance(60s);
  ASSERT_TRUE(waitForReplies());

  EXPECT_EQ(gateway.calls("order/beans").size(), 3u);
  EXPECT_EQ(delegate->finishes.size(), 3u);
  for (const auto& heard : delegate->finishes) EXPECT_EQ(heard.msg->error.code, -1);
  EXPECT_EQ(setup->retryIndex, -1);
  EXPECT_TRUE(setup->retryInterval.is_null());
}

// A success clears retryInterval on the setup itself, so a failing call that reuses the same setup
// gets no retry even after 10 seconds.
TEST_F(DelegateLayer, SuccessClearsTheScheduleSoALaterFailureIsNotRetried) {
  gateway.answerRaw("order/beans", Reply::json(R"({"code":"0"})"));
  auto setup = describe("order/beans");
  setup->retryInterval = Json::array({1});
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 1; }));
  EXPECT_TRUE(setup->retryInterval.is_null());

  gateway.answerRaw("order/beans", Reply::json(R"({"code":"3"})"));
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 2; }));
  sys::RunLoop::main().advance(10s);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(gateway.calls("order/beans").size(), 2u);
}

// RecordingDelegate(false) is the delegate without the finish call: it hears nothing and no retry
// is scheduled, yet the error notice is still posted.
TEST_F(DelegateLayer, DelegateWithoutTheFinishCallHearsNothingAndNothingIsRetried) {
  gateway.answerRaw("order/beans", Reply::json(R"({"code":"-1"})"));
  auto silent = std::make_shared<RecordingDelegate>(false);
  auto controllerOfSilent = controllerFor(silent);
  auto setup = describe("order/beans");
  setup->retryInterval = Json::array({1});
  controllerOfSilent->startGetDataWithRequestSetup(setup);
  // Going idle is the only sign of completion here, because this delegate records no finish.
  ASSERT_TRUE(waitWithClockStanding([&] { return controllerOfSilent->isAvailable(); }));
  sys::RunLoop::main().advance(5s);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(gateway.calls("order/beans").size(), 1u);
  EXPECT_EQ(exceptions.size(), 1u) << "the error is posted all the same";
}

// ---------------------------------------------------------------- the dialog and spinners

TEST_F(DelegateLayer, TapOnTheDialogDropsTheRequestAndTellsTheDelegateTwice) {
  // holdReply makes the gateway keep the reply back until release, so the request is still running
  // when the spinner is tapped.
  holdReply("order/submit", R"({"code":"0"})");
  auto setup = describe("order/submit");
  // The first flag shows the dialog and the second lets a tap on it cancel the request; the next
  // test sets the second flag false.
  setup->waitDailog(true, true);
  setup->loadingText = "正在提交...";
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(dialogShown());
  ASSERT_TRUE(waitWithClockStanding([&] { return gateway.waitingReplies("order/submit") == 1; }));

  ASSERT_TRUE(tapSpinner());
  EXPECT_THAT(delegate->cancelsWhileIdle, ElementsAre(false, true))
      << "once from putup while the request runs, once from cancel when idle";
  // The controller is free right after the tap, before the held reply is released.
  EXPECT_TRUE(controller->isAvailable());
  // Releasing the held reply after the drop must neither reach the delegate nor post anything.
  gateway.release("order/submit");
  ASSERT_TRUE(waitForReplies());
  sys::RunLoop::main().advance(1s);
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(delegate->finishes.empty()) << "a dropped request never reports";
  EXPECT_TRUE(exceptions.empty());
}

TEST_F(DelegateLayer, TapOnTheDialogOfARequestWithoutCancelLeavesItRunning) {
  holdReply("order/submit", R"({"code":"0"})");
  auto setup = describe("order/submit");
  setup->waitDailog(true, false);
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(dialogShown());
  ASSERT_TRUE(waitWithClockStanding([&] { return gateway.waitingReplies("order/submit") == 1; }));
  tapSpinner();
  EXPECT_TRUE(delegate->cancelsWhileIdle.empty()) << "nothing is cancelled";
  EXPECT_FALSE(controller->isAvailable());
  gateway.release("order/submit");
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  EXPECT_EQ(delegate->finishes[0].components.value_or(Json())["code"], "0") << "the reply still arrives";
}

TEST_F(DelegateLayer, DialogEndsWithTheRequest) {
  holdReply("order/submit", R"({"code":"0"})");
  auto setup = describe("order/submit");
  setup->waitDailog(true, false);
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(dialogShown());
  // networkHandle ties the dialog to this controller's driver, which is how a tap reaches that
  // driver.
  EXPECT_EQ(dialog().networkHandle(), controller->httpApi()) << "tied to the driver";
  gateway.release("order/submit");
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  // The dialog hides only once kEndOfRequestHideDelay seconds have passed on the clock after the
  // finish.
  sys::RunLoop::main().advance(sys::Seconds(WaitDialog::kEndOfRequestHideDelay));
  EXPECT_FALSE(dialogShown());
}

// Runs the same steps for three endings: a JSON success, a non-JSON failure, and a drop through
// putup while the reply is held; each must give the button back its title and image.
TEST_F(DelegateLayer, ButtonLosesTitleAndImageWhileItsRequestRunsAndGetsThemBack) {
  const auto image = ui::Image::withColor(ui::Color::redColor(), {12, 12});
  for (const std::string end : {"success", "failure", "drop"}) {
    SCOPED_TRACE(end);
    // For "failure" the body is not JSON, which gives the parser error.
    gateway.answerRaw("order/submit", Reply::json(end == "failure" ? "<html>" : R"({"code":"0"})"));
    if (end == "drop") gateway.hold("order/submit");
    auto button = std::make_shared<ui::Button>(ui::Rect{20, 100, 200, 40});
    button->setTitle("提交订单", ui::kControlStateNormal);
    button->setImage(image, ui::kControlStateNormal);
    window->rootViewController()->view()->addSubview(button);
    // The spinner sits on the button; once it is set as the description's activity, the controller
    // hides the button's title and image while it spins.
    auto spinner = CustomActivityIndicatorView::initWithActivityIndicatorStyle(
        ui::ActivityIndicatorViewStyle::Gray);
    button->addSubview(spinner);
    // Each ending gets a fresh delegate and controller, so finishes from an earlier round cannot
    // satisfy the wait.
    delegate = std::make_shared<RecordingDelegate>();
    controller = controllerFor(delegate);
    auto setup = describe("order/submit");
    setup->activity = spinner;
    controller->startGetDataWithRequestSetup(setup);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_TRUE(button->titleLabel()->isHidden());
    EXPECT_FALSE(button->imageForState(ui::kControlStateNormal));

    if (end == "drop") {
      ASSERT_TRUE(waitWithClockStanding([&] { return gateway.waitingReplies("order/submit") == 1; }));
      controller->httpApi()->putup();
      gateway.release("order/submit");
    } else {
      ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
    }
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_FALSE(button->titleLabel()->isHidden());
    EXPECT_EQ(button->imageForState(ui::kControlStateNormal), image);
    // Clears the recorded calls so the next round starts empty.
    gateway.clearCalls();
  }
}

// ---------------------------------------------------------------- queues

class DelegateQueue : public DelegateLayerTest {
 public:
  void SetUp() override {
    DelegateLayerTest::SetUp();
    // Queued requests carry no signature, which the main gateway refuses:
    // they go to a peer of their own, which holds the third reply until
    // the test lets it go.
    peer.handle("/legacy", [wait = third.waiter()](const RecordedRequest& request) {
      // The function id arrives in the query, because the queued base address ends in
      // "functionId=".
      const std::string operation = request.queryValue("functionId").value_or("");
      // Blocks this handler for "third" until the gate opens, which keeps the queue's last request
      // unanswered.
      if (operation == "third") wait();
      // Echoes the function id in "op" so a test can match each reply to its description.
      return Reply::json(R"({"code":"0","op":")" + operation + R"("})");
    });
  }

  // Builds a description aimed at the peer instead of the main gateway, with empty params and the
  // given method.
  std::shared_ptr<RequestSetupModel> queued(const std::string& functionId,
                                            const std::string& method = "GET") {
    auto setup = describe(functionId, Json::object(), method);
    setup->serverURL = peer.url("/legacy?functionId=");
    return setup;
  }

  LoopbackServer peer;
  // Opened as the test ends, before the peer stops.
  ReplyGate third;
};

// Of four descriptions, one is type 0; the other three are sent in order, and the dialog passed
// with the list stays up until the last reply.
TEST_F(DelegateQueue, DialogStaysUntilTheThirdReply) {
  auto skipped = queued("skipped");
  skipped->functionType = 0;
  controller->startGetDataQueueWithSetupList(
      {queued("first"), skipped, queued("second", "POST"), queued("third")}, "加载中", true, true);
  ASSERT_TRUE(dialogShown());

  // Two finishes, with "third" held at the peer, show that the queue has moved past its second
  // sent item.
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 2 && third.waiting() == 1; }));
  EXPECT_TRUE(dialogShown()) << "up until the last reply";
  EXPECT_FALSE(controller->isAvailable());
  third.open();
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 3; }));
  EXPECT_TRUE(delegate->finishes[2].available) << "idle once the last reply is in";
  sys::RunLoop::main().advance(sys::Seconds(WaitDialog::kEndOfRequestHideDelay));
  EXPECT_FALSE(dialogShown());

  std::vector<std::string> heard;
  for (const auto& finish : delegate->finishes) heard.push_back(finish.setup->functionId);
  EXPECT_THAT(heard, ElementsAre("first", "second", "third"));
  EXPECT_EQ(delegate->finishes[1].components->value("op", ""), "second")
      << "each reply finds its own description";
  const auto requests = peer.requests("/legacy");
  // Only three requests reached the peer, because the type 0 description was skipped.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    // Neither the query nor a POST form carries a sign field.
    EXPECT_FALSE(request.queryValue("sign")) << "queued requests are unsigned";
    EXPECT_FALSE(exactFieldValue(request.form, "sign"));
  }
  // The first queued GET joins the body onto the base address right after the function id.
  EXPECT_EQ(requests[0].target.find("/legacy?functionId=first&body="), 0u);
}

// A list whose only entry is type 0 sends nothing, leaves the controller free and shows no dialog,
// even after a second.
TEST_F(DelegateQueue, QueueOfUnsentDescriptionsLeavesTheControllerFree) {
  auto skipped = queued("skipped");
  skipped->functionType = 0;
  controller->startGetDataQueueWithSetupList({skipped}, std::nullopt, true, false);
  EXPECT_TRUE(controller->isAvailable());
  sys::RunLoop::main().advance(1s);
  EXPECT_FALSE(dialogShown());
}

// ---------------------------------------------------------------- the response cache

TEST_F(DelegateLayer, FailUseCacheAnswersAFailedPostWithoutPostingTheTransportError) {
  // The kept reply has code 3, so replaying it from the cache still yields an error.
  gateway.answerRaw("order/coupons", Reply::json(R"({"code":"3","result":"kept"})"));
  const auto make = [](const std::string& method) {
    auto setup = describe("order/coupons", Json{{"page", "1"}}, method);
    setup->failUseCache = true;
    return setup;
  };
  // One answered round each for POST and GET fills the cache before the gateway stops.
  for (const std::string method : {"POST", "GET"}) {
    controller->startGetDataWithRequestSetup(make(method));
    ASSERT_TRUE(waitWithClockStanding([&] { return controller->isAvailable(); }));
  }
  gateway.stop();
  // Drops what the filling rounds recorded, so that only the outcomes after the stop are counted.
  exceptions.clear();
  delegate->finishes.clear();
  // A later signature moves "st", so a GET's address is new.
  sys::RunLoop::main().advance(2s);

  // The failed POST is answered from the cache under its POST key, the address plus the query form
  // of the params, which is the same on every send.
  controller->startGetDataWithRequestSetup(make("POST"));
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 1; }));
  const auto& answered = delegate->finishes[0];
  EXPECT_EQ(answered.responseCode, "3") << "the kept reply goes through the code table";
  EXPECT_EQ(answered.components->value("result", ""), "kept");
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0].error.code, 3) << "only the code's error is posted";

  // With no matching cache entry, the GET reports the HTTP transport error itself.
  controller->startGetDataWithRequestSetup(make("GET"));
  ASSERT_TRUE(waitWithClockStanding([&] { return delegate->finishes.size() == 2; }));
  EXPECT_EQ(delegate->finishes[1].msg->error.domain, sys::kHttpErrorDomain)
      << "a GET never finds its kept reply";
}

// ---------------------------------------------------------------- driver details

TEST_F(DelegateLayer, ReplyWithoutBodyIsReadOnceMoreBeforeItFails) {
  // A local peer that always returns an empty body shows the driver's second attempt.
  LoopbackServer peer;
  peer.handle("/empty", [](const RecordedRequest&) { return Reply::json(""); });
  auto setup = describe("order/submit");
  setup->serverURL = peer.url("/empty?functionId=");
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  EXPECT_EQ(delegate->finishes[0].msg->error,
            (sys::Error{sys::kHttpErrorDomain, sys::kHttpUnknownError, "unknow error"}));
  const auto requests = peer.requests("/empty");
  // Two requests arrive: the original POST, then a GET of the same target with no form; once both
  // come back empty, the delegate gets the HTTP unknown error.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[1].method, "GET") << "a plain read of the same address";
  EXPECT_EQ(requests[1].target, requests[0].target);
  EXPECT_TRUE(requests[1].form.empty());
}

TEST_F(DelegateLayer, SynchronousDescriptionFinishesThroughTheSamePath) {
  gateway.answerRaw("order/submit", Reply::json(R"({"code":"0"})"));
  auto setup = describe("order/submit");
  // A synchronous description finishes through the same delegate call and leaves the controller
  // free.
  setup->synchronous = true;
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  EXPECT_EQ(delegate->finishes[0].responseCode, "0");
  EXPECT_TRUE(controller->isAvailable());
}

TEST_F(DelegateLayer, ActivityIndicatorFollowsTheRunningRequest) {
  gateway.answerRaw("order/submit", Reply::json(R"({"code":"0"})"));
  // The shared application's network activity flag is on while a request runs and off after it
  // finishes or is dropped.
  const auto& app = ui::Application::sharedApplication();
  EXPECT_FALSE(app.networkActivityIndicatorVisible);
  controller->startGetDataWithRequestSetup(describe("order/submit"));
  EXPECT_TRUE(app.networkActivityIndicatorVisible);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  EXPECT_FALSE(app.networkActivityIndicatorVisible);

  controller->startGetDataWithRequestSetup(describe("order/submit"));
  // putup right after the start drops the request and clears the flag at once.
  controller->httpApi()->putup();
  EXPECT_FALSE(app.networkActivityIndicatorVisible) << "a dropped request runs no more";
}

TEST_F(DelegateLayer, PutupBeforeTheFirstStartFindsNoDriverButAnIdleDriverStillTellsTheDelegate) {
  // httpApi is null until the first start creates the driver.
  EXPECT_FALSE(controller->httpApi());
  gateway.answerRaw("order/submit", Reply::json(R"({"code":"0"})"));
  controller->startGetDataWithRequestSetup(describe("order/submit"));
  ASSERT_TRUE(waitWithClockStanding([&] { return controller->isAvailable(); }));
  // putup on an idle driver still sends one cancel notice, recorded as true.
  controller->httpApi()->putup();
  EXPECT_THAT(delegate->cancelsWhileIdle, ElementsAre(true));
}

TEST_F(DelegateLayer, ControllerThatGoesAwayDropsItsRequestAndDialog) {
  holdReply("order/submit", R"({"code":"0"})");
  auto setup = describe("order/submit");
  setup->waitDailog(true, true);
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(dialogShown());
  // Releasing the controller detaches the dialog from the driver and drops the request, so no
  // finish and no cancel is heard once the reply arrives.
  controller.reset();
  EXPECT_FALSE(dialog().networkHandle());
  gateway.release("order/submit");
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(delegate->finishes.empty());
  EXPECT_TRUE(delegate->cancelsWhileIdle.empty()) << "nobody is told by a controller that is gone";
}

TEST_F(DelegateLayer, GetCarriesItsFieldsInTheQueryAndPassesTheGatewaysChecks) {
  gateway.answerRaw("order/list", Reply::json(R"({"code":"0"})"));
  // The note value holds "&", a space and "#", which must be encoded in the query for the
  // gateway's checks to pass.
  auto setup = describe("order/list", Json{{"page", "1"}, {"note", "a&b #c"}}, "GET");
  setup->additionParams = Json{{"area", "1_72_0_0"}};
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  EXPECT_FALSE(delegate->finishes[0].msg);
  const auto calls = gateway.calls("order/list");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0].problems, IsEmpty());
  EXPECT_EQ(calls[0].raw.method, "GET");
  // The gateway decodes the body field back into the original params.
  EXPECT_EQ(calls[0].body, setup->params);
  // Each additionParams entry travels as a field of its own.
  EXPECT_EQ(calls[0].field("area"), "1_72_0_0");
}

TEST_F(DelegateLayer, ClearedSpecialParamsSendOnlyBodyAndSignature) {
  auto setup = describe("order/submit", Json{{"a", "1"}});
  // Setting specialParams to false drops every client field, leaving the body and the three
  // signature fields in this order.
  setup->specialParams = false;
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));
  const auto calls = gateway.calls("order/submit");
  ASSERT_EQ(calls.size(), 1u);
  std::vector<std::string> names;
  for (const auto& [name, value] : calls[0].fields) names.push_back(name);
  EXPECT_THAT(names, ElementsAre("body", "st", "sv", "sign"));
}

}  // namespace
}  // namespace mirevo::testing
