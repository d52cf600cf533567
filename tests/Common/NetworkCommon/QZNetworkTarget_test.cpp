/*
 * Tests how requests started through a QZNetworkTarget are tied to their owner, and how the shared
 * HTTP session's cookies are looked up and cleared. ProfileScreen owns a target and starts
 * requests through QZNetwork::startWithTarget, with callbacks that hold it weakly and record "ok",
 * "error" or "cancel" in heard. The tests check that each target gets its own client, that a
 * reused target replaces its running request, that releasing a screen mid-request unregisters its
 * client, hides its wait dialog and drops its retry, and that cancel stops one or all of a
 * target's requests. The cookie tests read the shared HttpClient's session list, filtered by
 * address.
 */
#include "Common/NetworkCommon/QZNetworkTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/NetworkCommon/QZNetwork.h"
#include "Common/WaitDialog.h"
#include "tests/Common/NetworkCommon/MainGatewayFixture.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A screen that starts its requests through the registry; its callbacks
// hold it weakly, as they must.
class ProfileScreen : public std::enable_shared_from_this<ProfileScreen> {
 public:
  void load(const std::shared_ptr<QZRequestSetup>& setup) {
    QZNetwork::startWithTarget(
        target, setup,
        [weak = weak_from_this()](const QZResultObject&, const std::optional<sys::Error>& error) {
          // Locking the weak pointer means a callback arriving after the screen is gone does
          // nothing; a strong capture would keep the screen alive while the request runs, which
          // the release test checks against.
          if (const auto self = weak.lock()) self->heard.push_back(error ? "error" : "ok");
        },
        [weak = weak_from_this()] {
          if (const auto self = weak.lock()) self->heard.push_back("cancel");
        });
  }

  // The target's description is the key the registry is asked about in isRegistered.
  QZNetworkTarget target;
  std::vector<std::string> heard;
};

class MainGatewayTargets : public MainGatewayTest {
 public:
  // Holds newUserInfo replies back by delay, so a second start or a cancel lands while the first
  // request is still running.
  void slowReply(std::chrono::milliseconds delay) {
    Reply slow = Reply::json(R"({"code":"0"})");
    slow.delay = delay;
    gateway.answerRaw("newUserInfo", slow);
  }
};

TEST_F(MainGatewayTargets, TwoTargetsStartingTheSameRequestBothRun) {
  auto a = std::make_shared<ProfileScreen>();
  auto b = std::make_shared<ProfileScreen>();
  a->load(userInfo());
  b->load(userInfo());
  ASSERT_TRUE(waitWithClockStanding([&] { return a->heard.size() == 1 && b->heard.size() == 1; }));
  EXPECT_THAT(a->heard, ElementsAre("ok"));
  EXPECT_THAT(b->heard, ElementsAre("ok"));
  // The two identical requests both reach the gateway because each target has its own client, so
  // they do not share a key.
  EXPECT_EQ(gateway.calls("newUserInfo").size(), 2u);
  EXPECT_NE(QZNetworkTarget::existingClientFor(a->target),
            QZNetworkTarget::existingClientFor(b->target));

  // A target started again reuses its client: the same request replaces the first.
  slowReply(300ms);
  // The second load reaches the same client with the same key while the gateway still holds the
  // first for 300ms, so the first is replaced without a callback: heard grows by one, to 2, not 3.
  a->load(userInfo());
  a->load(userInfo());
  ASSERT_TRUE(waitWithClockStanding([&] { return a->heard.size() == 2; }));
  ASSERT_TRUE(waitForReplies());
  // Still 2 after every reply has drained, so the replaced request never reports later.
  EXPECT_EQ(a->heard.size(), 2u);
}

TEST_F(MainGatewayTargets, TargetReleasedMidRequestHearsNothingAndLeavesNoEntry) {
  slowReply(400ms);
  auto screen = std::make_shared<ProfileScreen>();
  auto setup = userInfo();
  // The dialog is shown while the request runs, and the 1s retry gives the release something
  // pending to drop.
  setup->waitDailog(true, true);
  setup->retryInterval = Json::array({"1"});
  screen->load(setup);
  // The description is taken before the release, since the target is destroyed with the screen.
  const std::string entry = screen->target.description();
  std::weak_ptr<ProfileScreen> watch = screen;
  ASSERT_TRUE(QZNetworkTarget::isRegistered(entry));
  ASSERT_TRUE(gateway.waitForCalls(1));

  // Dropping the only reference destroys the screen and its target while the request is held by
  // the gateway; that alone must unregister the client and stop the request.
  screen.reset();
  EXPECT_TRUE(watch.expired()) << "the target itself is fully released";
  EXPECT_FALSE(QZNetworkTarget::isRegistered(entry));
  EXPECT_FALSE(WaitDialog::sharedWaitDialog().networkHandle()) << "its dialog is hidden";
  ASSERT_TRUE(waitForReplies());
  // 5s covers the 1s retry delay, so one call at the gateway proves no retry ran.
  sys::RunLoop::main().advance(5s);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(gateway.calls("newUserInfo").size(), 1u) << "nothing retried";
}

TEST_F(MainGatewayTargets, CancelStopsARequestWhoseCanCancelIsOffWithoutACallback) {
  slowReply(400ms);
  auto screen = std::make_shared<ProfileScreen>();
  auto kept = userInfo();
  // Same operation with a different pin gives a different key, so both requests run side by side
  // on the target's client.
  auto stopped = describe("newUserInfo", Json{{"pin", "other"}});
  // With both dialog flags off, cancelling by description must still stop this request and fire no
  // callback, not even the cancel one.
  stopped->waitDailog(false, false);
  screen->load(kept);
  screen->load(stopped);
  ASSERT_TRUE(gateway.waitForCalls(2));

  // Only the stopped description is cancelled; kept runs on and reports ok.
  QZNetwork::cancel(screen->target, stopped);
  ASSERT_TRUE(waitWithClockStanding([&] { return screen->heard.size() == 1; }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_THAT(screen->heard, ElementsAre("ok")) << "only the request left running reports";
  EXPECT_TRUE(QZNetworkTarget::isRegistered(screen->target.description()))
      << "the client stays registered";

  screen->load(userInfo());
  // A null description cancels every request of the target's client, including the one just
  // started, so heard stays at 1 and requestCount falls to 0.
  QZNetwork::cancel(screen->target, nullptr);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(screen->heard.size(), 1u) << "without a description every request stops";
  EXPECT_EQ(QZNetworkTarget::existingClientFor(screen->target)->requestCount(), 0u);

  // A target that never started a request has no client; cancelling it must not create one.
  ProfileScreen never;
  QZNetwork::cancel(never.target, nullptr);  // a target without a client: nothing
  EXPECT_FALSE(QZNetworkTarget::existingClientFor(never.target));
}

// ---------------------------------------------------------------- cookies

sys::HttpCookie cookie(std::string name, std::string domain, std::string path) {
  // The value is derived from the name, so cookies are told apart only by name, domain and path.
  sys::HttpCookie c;
  c.name = std::move(name);
  c.value = "v-" + c.name;
  c.domain = std::move(domain);
  c.path = std::move(path);
  return c;
}

std::vector<std::string> names(const std::vector<sys::HttpCookie>& cookies) {
  std::vector<std::string> out;
  // Joins name, domain and path, as in sid@host/shop, so cookies with the same name on different
  // paths stay distinct.
  for (const auto& c : cookies) out.push_back(c.name + "@" + c.domain + c.path);
  return out;
}

TEST_F(MainGatewayTargets, ClearCookiesWithURLRemovesOnlyTheCookiesOfThatAddress) {
  sys::HttpClient::shared().setSessionCookieList({
      cookie("sid", "gw.mirevo.com", "/"),
      cookie("wide", ".mirevo.com", "/"),
      cookie("shop", "gw.mirevo.com", "/shop"),
      cookie("sid", "gw.mirevo.com", "/shop"),
      cookie("sid", "other.example.com", "/"),
  });
  const std::string url = "https://gw.mirevo.com/client.action?functionId=newUserInfo";
  // For this address with path /client.action only the path-/ cookies match: the host's own cookie
  // and the wider dot-domain one; the /shop cookies and the other host's cookie do not.
  EXPECT_THAT(names(QZNetwork::cookiesWithURL(url)),
              ElementsAre("sid@gw.mirevo.com/", "wide@.mirevo.com/"));

  // Clearing removes exactly the two cookies matched above and leaves the /shop pair and the other
  // host's cookie.
  QZNetwork::clearCookiesWithURL(url);
  EXPECT_THAT(names(QZNetwork::sessionCookies()),
              UnorderedElementsAre("shop@gw.mirevo.com/shop", "sid@gw.mirevo.com/shop",
                                   "sid@other.example.com/"));
  QZNetwork::clearSession();
  EXPECT_TRUE(QZNetwork::sessionCookies().empty());
}

TEST_F(MainGatewayTargets, CookiesOfTheGatewayAreKeptAndSentWithTheSession) {
  Reply withCookie = Reply::json(R"({"code":"0"})");
  // The Set-Cookie header has no Domain, so the cookie is stored under the gateway's own host.
  withCookie.headers = {{"Set-Cookie", "sid=abc123; Path=/"}};
  gateway.answerRaw("newUserInfo", withCookie);
  ASSERT_FALSE(roundTrip(userInfo())->last().error);
  EXPECT_THAT(names(QZNetwork::cookiesWithURL(gateway.gatewayUrl())),
              ElementsAre("sid@127.0.0.1/"));

  roundTrip(userInfo());
  auto withoutSession = userInfo();
  // With session persistence off, the third call goes without a Cookie header even though the
  // session still holds sid.
  withoutSession->useSessionPersistence = false;
  roundTrip(withoutSession);
  const auto calls = gateway.calls("newUserInfo");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].raw.header("Cookie"), "sid=abc123");
  EXPECT_FALSE(calls[2].raw.header("Cookie"));
}

}  // namespace
}  // namespace mirevo::testing
