/*
 * Tests the main gateway request path end to end: how QZStoreNetwork builds, signs and sends
 * requests, how it reads and judges the replies, and how its clients key, replace, cancel, batch
 * and log them. Each test starts requests against a local gateway that records every call with the
 * fields it received and any problems its own checks found, and reads the resulting attempts from
 * a RequestOutcome. A table of reply cases drives one parameterised test that checks the error,
 * the kind of result and the notifications posted for each shape of reply. Further tests cover
 * server-code parsing, one request per key, synchronous requests on a background thread, and
 * keeping secrets out of the log.
 */
#include "Common/NetworkCommon/QZNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/ServerErrorRule.h"
#include "platform/sys/Log.h"
#include "tests/Common/NetworkCommon/MainGatewayFixture.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using MainGatewayRoad = MainGatewayTest;

// Collects every value of a field in arrival order, since a GET can carry the same name twice
// while call.field yields a single value.
std::vector<std::string> valuesOf(const MainGatewayCall& call, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& [key, value] : call.fields) {
    if (key == name) out.push_back(value);
  }
  return out;
}

// ---------------------------------------------------------------- requests as sent

TEST_F(MainGatewayRoad, GetAndPostPassTheGatewaysOwnChecks) {
  std::string getTarget;
  for (const std::string method : {"GET", "POST"}) {
    SCOPED_TRACE(method);
    // Calls are cleared for each method, so calls[0] is always this loop's request.
    gateway.clearCalls();
    const auto outcome = roundTrip(userInfo(method));

    const auto attempt = outcome->last();
    ASSERT_FALSE(attempt.error) << attempt.error->message;
    ASSERT_TRUE(attempt.result.json());
    EXPECT_EQ(*attempt.result.json(), MainGatewayServer::sampleProfile("mrv_user01"));
    const auto calls = gateway.calls("newUserInfo");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0].problems, IsEmpty());
    EXPECT_EQ(calls[0].raw.method, method);
    // Both methods carry the parameters as a body field of compact JSON, with sv 1 and a sign the
    // test fixes at 22 characters.
    EXPECT_EQ(calls[0].field("body"), R"({"pin":"mrv_user01"})");
    EXPECT_EQ(calls[0].field("sv"), "1");
    EXPECT_EQ(calls[0].field("sign")->size(), 22u);
    if (method == "GET") getTarget = calls[0].raw.target;
  }
  // rfind with position 0 is a prefix test: the GET query starts with functionId, then the
  // URL-encoded body.
  EXPECT_EQ(getTarget.rfind("/client.action?functionId=newUserInfo&body=%7B%22pin%22", 0), 0u)
      << getTarget;
}

// The main gateway keeps its connection: ten requests in a row, GET and
// POST, open one.
TEST_F(MainGatewayRoad, SequentialRequestsShareOneConnection) {
  for (int i = 0; i < 10; ++i) {
    // Methods alternate, POST at even i, so GET and POST both have to reuse the one kept-alive
    // connection; a fresh connection per request would make the count 10.
    const auto attempt = roundTrip(userInfo(i % 2 == 0 ? "POST" : "GET"))->last();
    ASSERT_FALSE(attempt.error) << attempt.error->message;
  }
  EXPECT_EQ(gateway.calls("newUserInfo").size(), 10u);
  EXPECT_EQ(gateway.connectionCount(), 1u);
}

TEST_F(MainGatewayRoad, EmptyParamsSendAndSignBraces) {
  gateway.answerRaw("cartInfo", Reply::json(R"({"code":"0"})"));
  for (const std::string method : {"GET", "POST"}) {
    // A params object with no keys must still go out as the body {} and be signed as such, for
    // both methods.
    const auto outcome = roundTrip(describe("cartInfo", Json::object(), method));
    EXPECT_FALSE(outcome->last().error);
  }
  const auto calls = gateway.calls("cartInfo");
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& call : calls) {
    EXPECT_THAT(call.problems, IsEmpty()) << call.raw.method;  // the signature covers "{}"
    EXPECT_EQ(call.field("body"), "{}");
  }
}

TEST_F(MainGatewayRoad, FieldOfAdditionParamsAndClientFieldsGoesTwiceInAGetAndOnceInAPost) {
  gateway.answerRaw("orderConfirm", Reply::json(R"({"code":"0"})"));
  for (const std::string method : {"GET", "POST"}) {
    auto setup = describe("orderConfirm", Json{{"skuId", "1001"}}, method);
    // additionParams carries a client field that clashes with the client field the request adds
    // itself.
    setup->additionParams = Json{{"client", "extra"}, {"pin", "mrv_user01"}};
    roundTrip(setup);
  }
  const auto calls = gateway.calls("orderConfirm");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_THAT(calls[0].problems, IsEmpty());
  // In a GET query both values stay, the additionParams one first, then the request's own.
  EXPECT_THAT(valuesOf(calls[0], "client"), ElementsAre("extra", "rvkios"));
  EXPECT_THAT(valuesOf(calls[1], "client"), ElementsAre("rvkios"))
      << "the client field's value wins in a form";
  EXPECT_THAT(valuesOf(calls[1], "pin"), ElementsAre("mrv_user01"));
  // In a GET, body, then additionParams, the client fields and the signature.
  std::vector<std::string> order;
  for (const auto& [name, value] : calls[0].fields) order.push_back(name);
  EXPECT_THAT(order, ElementsAre("body", "client", "pin", "client", "screen", "uuid", "osVersion",
                                 "clientVersion", "networkType", "openudid", "adid", "d_brand",
                                 "d_model", "st", "sv", "sign"));
}

TEST_F(MainGatewayRoad, DefaultTimeOutsAreThoseOfTheRequestHandedToTheHttpClient) {
  auto http = std::make_shared<RecordingHttpClient>();
  // The recording client replaces the shared HttpClient, so each request is captured as QZNetwork
  // hands it over.
  sys::HttpClient::setSharedForTesting(http);
  struct Case {
    std::string method;
    double timeOut;
    double sent;
  };
  // A timeOut of 0 or below falls back to the method's default, 30s for POST and 10s for GET (the
  // 0 and -1 cases); a positive value such as 2.5 or 4 is passed on unchanged.
  const Case cases[] = {
      {"POST", 0, 30}, {"GET", 0, 10}, {"POST", 2.5, 2.5}, {"GET", -1, 10}, {"GET", 4, 4}};
  for (const auto& c : cases) {
    auto setup = userInfo(c.method);
    setup->timeOut = c.timeOut;
    roundTrip(setup);
  }
  const auto sent = http->sent();
  ASSERT_EQ(sent.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sent[i].timeout.count(), cases[i].sent) << cases[i].method << " " << cases[i].timeOut;
    // Every request handed over also carries a User-Agent starting with a fixed prefix.
    EXPECT_EQ(sys::fieldValue(sent[i].headers, "User-Agent").value_or("").rfind("Brisa ", 0), 0u);
  }
}

// ---------------------------------------------------------------- replies

struct NetworkReplyCase {
  // Printed for the case and, reduced to letters and digits, used as its gtest parameter name.
  const char* name;
  // Changes the gateway's reply or the setup before the round trip; the first case leaves both as
  // they are.
  std::function<void(MainGatewayTest&, QZRequestSetup&)> arrange;
  // The error expected, or none for a success.
  std::optional<sys::Error> error;
  // What the finish callback gets beside it: "json", "report" (the worker's
  // whole result), or "nothing".
  const char* result;
  // How many notifications land in exceptions: in this table one for each server-code or JSON
  // parse error, none for HTTP-domain errors or successes.
  size_t notifications;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const NetworkReplyCase& c, std::ostream* os) { *os << c.name; }

// A JSON reply whose status and content type can be overridden, for error statuses and non-JSON
// bodies.
Reply raw(std::string body, int status = 200, std::string type = "application/json") {
  Reply r = Reply::json(std::move(body), status);
  r.contentType = std::move(type);
  return r;
}

// Parse errors use code 1 for a body that cannot be read as JSON and 2 for an empty object or
// array; an empty body fails earlier, in the HTTP domain with code 12, and posts nothing.
const NetworkReplyCase kReplyCases[] = {
    {"code 0 gives the whole reply", [](auto&, auto&) {}, std::nullopt, "json", 0},
    {"code 3 is a server error",
     [](MainGatewayTest& t, QZRequestSetup&) {
       t.gateway.answerRaw("newUserInfo", raw(R"({"code":"3","msg":"x"})"));
     },
     sys::Error{kServerReturnErrorDomain, 3, "服务器处理问题"}, "report", 1},
    {"an empty object",
     [](MainGatewayTest& t, QZRequestSetup&) { t.gateway.answerRaw("newUserInfo", raw("{}")); },
     sys::Error{"ParserJsonErrorDomain", 2, "服务器返回空数据"}, "report", 1},
    {"an empty array",
     [](MainGatewayTest& t, QZRequestSetup&) { t.gateway.answerRaw("newUserInfo", raw("[]")); },
     sys::Error{"ParserJsonErrorDomain", 2, "服务器返回空数据"}, "report", 1},
    {"an HTML page",
     [](MainGatewayTest& t, QZRequestSetup&) {
       t.gateway.answerRaw("newUserInfo",
                           raw("<html><body>维护中</body></html>", 200, "text/html"));
     },
     sys::Error{"ParserJsonErrorDomain", 1, "无法解析JSON数据"}, "report", 1},
    {"an empty body",
     [](MainGatewayTest& t, QZRequestSetup&) { t.gateway.answerRaw("newUserInfo", raw("")); },
     sys::Error{sys::kHttpErrorDomain, 12, "unknow error"}, "nothing", 0},
    {"status 500 with a JSON body is read like any reply",
     [](MainGatewayTest& t, QZRequestSetup&) {
       // Status 500 alone is no error: the body's code 0 decides, and the reply comes back as
       // JSON.
       t.gateway.answerRaw("newUserInfo", raw(R"({"code":"0","note":"degraded"})", 500));
     },
     std::nullopt, "json", 0},
    {"XML read as XML",
     [](MainGatewayTest& t, QZRequestSetup& setup) {
       // With kParseXML the XML body is turned into a JSON-shaped dictionary instead of failing
       // the JSON parse.
       setup.parseType = QZRequestSetup::kParseXML;
       t.gateway.answerRaw("newUserInfo", raw("<user><nick>小鹿</nick></user>", 200, "text/xml"));
     },
     std::nullopt, "json", 0},
    {"XML read as JSON",
     [](MainGatewayTest& t, QZRequestSetup&) {
       t.gateway.answerRaw("newUserInfo", raw("<user><nick>小鹿</nick></user>", 200, "text/xml"));
     },
     sys::Error{"ParserJsonErrorDomain", 1, "无法解析JSON数据"}, "report", 1},
    {"a refused connection",
     [](MainGatewayTest& t, QZRequestSetup& setup) { setup.serverURL = t.refusingGatewayUrl(); },
     sys::Error{sys::kHttpErrorDomain, sys::kHttpConnectionFailure, ""}, "nothing", 0},
    {"a dropped connection",
     [](MainGatewayTest& t, QZRequestSetup&) {
       Reply dropped = raw(R"({"code":"0","cut":"here"})");
       // The connection is cut after 4 bytes, so the body never completes and the attempt ends as
       // a connection failure.
       dropped.dropAfterBytes = 4;
       t.gateway.answerRaw("newUserInfo", dropped);
     },
     sys::Error{sys::kHttpErrorDomain, sys::kHttpConnectionFailure, ""}, "nothing", 0},
    {"a reply later than the time-out",
     [](MainGatewayTest& t, QZRequestSetup& setup) {
       // 0.3s is far below the 10min delay, so the client times out long before any answer.
       setup.timeOut = 0.3;
       // Answered only when the gateway stops, after the test.
       Reply late = raw(R"({"code":"0"})");
       late.delay = 10min;
       t.gateway.answerRaw("newUserInfo", late);
     },
     sys::Error{sys::kHttpErrorDomain, sys::kHttpTimedOut, ""}, "nothing", 0},
};

class MainGatewayReplies : public MainGatewayTest,
                           public ::testing::WithParamInterface<NetworkReplyCase> {};

TEST_P(MainGatewayReplies, FinishAndNotificationFollowTheReply) {
  const auto& c = GetParam();
  auto setup = userInfo();
  // arrange runs before the round trip, so it can change both the gateway's reply and the setup.
  c.arrange(*this, *setup);
  const auto outcome = roundTrip(setup);
  ASSERT_TRUE(waitForReplies());

  ASSERT_EQ(outcome->count(), 1u);
  const auto attempt = outcome->last();
  if (c.error) {
    ASSERT_TRUE(attempt.error);
    EXPECT_EQ(attempt.error->domain, c.error->domain);
    EXPECT_EQ(attempt.error->code, c.error->code) << attempt.error->message;
    // An empty expected message, as for the transport errors, leaves the message unchecked.
    if (!c.error->message.empty()) {
      EXPECT_EQ(attempt.error->message, c.error->message);
    }
  } else {
    EXPECT_FALSE(attempt.error) << attempt.error->message;
  }
  // json is tried before report, so a result counts as the first kind whose accessor returns a
  // value.
  const std::string kind = attempt.result.json()     ? "json"
                           : attempt.result.report() ? "report"
                                                     : "nothing";
  EXPECT_EQ(kind, c.result);
  if (const auto* report = attempt.result.report()) {
    // The report hands back the very setup that was started, compared by address.
    EXPECT_EQ(attempt.reportSetup, setup.get());
    EXPECT_TRUE(report->result) << "the raw reply goes with the error";
  }
  ASSERT_EQ(exceptions.size(), c.notifications);
  if (c.notifications) {
    // The posted notification must equal the error the finish callback got.
    EXPECT_EQ(exceptions[0], *attempt.error) << "the notification carries the error";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MainGatewayReplies, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) {
                           std::string name;
                           // Keeps only letters and digits, so "code 0 gives the whole reply"
                           // becomes code0givesthewholereply; the cast to unsigned char keeps
                           // isalnum defined for any byte.
                           for (const char* p = info.param.name; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST_F(MainGatewayRoad, XmlReplyIsTheReadersDictionary) {
  gateway.answerRaw("newUserInfo", raw("<user><nick>小鹿</nick></user>", 200, "text/xml"));
  auto setup = userInfo();
  setup->parseType = QZRequestSetup::kParseXML;
  const auto attempt = roundTrip(setup)->last();
  ASSERT_TRUE(attempt.result.json());
  // Each element becomes an object keyed by its tag, with its text content under text.
  EXPECT_EQ((*attempt.result.json())["user"]["nick"]["text"], "小鹿");
}

TEST_F(MainGatewayRoad, OtherParseTypesHandTheBytesOnUnread) {
  gateway.answerRaw("newUserInfo", raw("not json", 200, "text/plain"));
  auto setup = userInfo();
  // A parse type that is neither read as JSON nor as XML hands the body on as bytes, unparsed and
  // with no code judged.
  setup->parseType = 7;
  const auto attempt = roundTrip(setup)->last();
  EXPECT_FALSE(attempt.error);
  ASSERT_TRUE(attempt.result.bytes());
  EXPECT_EQ(*attempt.result.bytes(), "not json");
  EXPECT_THAT(exceptions, IsEmpty());
}

TEST_F(MainGatewayRoad, PlainClientNeitherJudgesCodesNorPosts) {
  gateway.answerRaw("newUserInfo", raw(R"({"code":"3"})"));
  // The plain client from QZNetwork::network hands code 3 back as a successful JSON reply and
  // posts nothing, though an empty object still fails its parse.
  const auto attempt = roundTrip(userInfo(), QZNetwork::network())->last();
  EXPECT_FALSE(attempt.error);
  ASSERT_TRUE(attempt.result.json());
  EXPECT_EQ((*attempt.result.json())["code"], "3");
  gateway.answerRaw("newUserInfo", raw("{}"));
  EXPECT_TRUE(roundTrip(userInfo(), QZNetwork::network())->last().error);
  EXPECT_THAT(exceptions, IsEmpty());
}

TEST(QZStoreNetworkHandler, ServerCodesCountByTheirIntegerValue) {
  struct Case {
    QZResultObject reply;
    std::optional<int> code;
  };
  // A code counts only if it reads as a nonzero integer: strings by their leading digits ("12abc"
  // gives 12, "00" gives 0), numbers truncated (2.9 gives 2); null, booleans, missing codes,
  // non-numeric strings, array replies and unread bytes all count as success.
  const Case cases[] = {
      {{Json{{"code", "0"}}}, std::nullopt},
      {{Json{{"code", "00"}}}, std::nullopt},
      {{Json{{"code", "abc"}}}, std::nullopt},
      {{Json{{"code", 0}}}, std::nullopt},
      {{Json{{"msg", "no code"}}}, std::nullopt},
      {{Json{{"code", nullptr}}}, std::nullopt},
      {{Json{{"code", true}}}, std::nullopt},
      {{Json{{"code", "3"}}}, 3},
      {{Json{{"code", 3}}}, 3},
      {{Json{{"code", "-7"}}}, -7},
      {{Json{{"code", "12abc"}}}, 12},
      {{Json{{"code", 2.9}}}, 2},
      {{Json::array({Json{{"code", "3"}}})}, std::nullopt},  // an array reply succeeds
      {{std::string(R"({"code":"3"})")}, std::nullopt},      // bytes left unread
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto error = QZStoreNetwork::serverCodeHandler(c.reply);
    const std::string shown = c.reply.json() ? c.reply.json()->dump() : "(not JSON)";
    if (!c.code) {
      EXPECT_FALSE(error) << shown;
    } else {
      ASSERT_TRUE(error) << shown;
      // Every nonzero code yields the same domain and message; only the code differs.
      EXPECT_EQ(*error, (sys::Error{kServerReturnErrorDomain, *c.code, "服务器处理问题"})) << shown;
    }
  }
}

// ---------------------------------------------------------------- one request per key

TEST_F(MainGatewayRoad, RepeatOfARunningRequestReplacesItWithoutACallback) {
  // The 500ms delay keeps the first request running when the second, with the same key, starts.
  Reply slow = Reply::json(MainGatewayServer::sampleProfile("mrv_user01").dump());
  slow.delay = 500ms;
  gateway.answerRaw("newUserInfo", slow);
  auto client = QZStoreNetwork::network();
  const auto first = start(*client, userInfo());
  ASSERT_TRUE(gateway.waitForCalls(1));
  const auto second = start(*client, userInfo());
  ASSERT_TRUE(waitWithClockStanding([&] { return second->count() > 0; }));
  ASSERT_TRUE(waitForReplies());

  // The replaced request gets neither a finish nor a cancel callback; both calls did reach the
  // gateway, yet the client keeps only one request.
  EXPECT_EQ(first->count(), 0u);
  EXPECT_EQ(first->cancels, 0);
  EXPECT_EQ(second->count(), 1u);
  EXPECT_EQ(client->requestCount(), 1u);
  EXPECT_EQ(gateway.calls("newUserInfo").size(), 2u);
}

TEST_F(MainGatewayRoad, DescriptionWithoutAddressOrKeyEndsWithAnErrorOnTheMainLoop) {
  auto client = QZStoreNetwork::network();
  auto noAddress = userInfo();
  // An empty serverURL leaves no address; describe with an empty name below leaves no key.
  noAddress->serverURL.clear();
  auto noKey = describe("", Json::object());
  for (const auto& setup : {noAddress, noKey}) {
    const auto outcome = start(*client, setup);
    // The invalid-request error is posted to the main loop rather than reported inside start, so
    // the count is 0 until the loop runs.
    EXPECT_EQ(outcome->count(), 0u) << "not during the start";
    ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() > 0; }));
    ASSERT_TRUE(outcome->last().error);
    EXPECT_EQ(outcome->last().error->code, sys::kHttpInvalidRequest);
  }
  // Cancelling drops an unsent request's report like any other.
  const auto dropped = start(*client, noKey);
  client->cancel();
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(dropped->count(), 0u);
  EXPECT_EQ(gateway.calls().size(), 0u);
  EXPECT_THAT(exceptions, IsEmpty());
}

TEST_F(MainGatewayRoad, CancelAndReleaseDropRunningRequestsSilently) {
  Reply slow = Reply::json(R"({"code":"0"})");
  slow.delay = 300ms;
  gateway.answerRaw("newUserInfo", slow);
  auto cancelled = QZStoreNetwork::network();
  const auto a = start(*cancelled, userInfo());
  auto released = QZStoreNetwork::network();
  const auto b = start(*released, userInfo());
  // Both requests are held by the gateway for 300ms when one client is cancelled and the other
  // released.
  ASSERT_TRUE(gateway.waitForCalls(2));
  cancelled->cancel();
  released.reset();
  ASSERT_TRUE(waitForReplies());
  // Neither path fires a finish or a cancel callback, and the cancelled client is left with no
  // requests.
  EXPECT_EQ(a->count() + b->count(), 0u);
  EXPECT_EQ(a->cancels + b->cancels, 0);
  EXPECT_EQ(cancelled->requestCount(), 0u);
}

// ---------------------------------------------------------------- batches

TEST_F(MainGatewayRoad, BatchRunsEachDescriptionWithItsOwnCallbacksAndSkipsFunctionTypeZero) {
  gateway.answerRaw("a", raw(R"({"code":"0","n":"a"})"));
  gateway.answerRaw("b", raw(R"({"code":"3"})"));
  gateway.answerRaw("c", raw(R"({"code":"0","n":"c"})"));
  std::vector<std::shared_ptr<QZRequestSetup>> setups{describe("a"), describe("b"), describe("c")};
  // With functionType 0, c is skipped entirely: no call at the gateway and no callback.
  setups[2]->functionType = 0;
  std::vector<std::string> heard;
  for (const auto& setup : setups) {
    // Each finishBlock captures its own functionId, so heard shows whose callback ran and with
    // which code.
    setup->finishBlock = [&heard, name = setup->functionId](const QZResultObject&,
                                                            const std::optional<sys::Error>& error) {
      heard.push_back(name + (error ? ":" + std::to_string(error->code) : ":ok"));
    };
  }
  auto client = QZStoreNetwork::network();
  client->startWithSetups(setups, std::nullopt, false, false);
  ASSERT_TRUE(waitWithClockStanding([&] { return heard.size() == 2; }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_THAT(heard, ElementsAre("a:ok", "b:3"));
  EXPECT_EQ(gateway.calls("c").size(), 0u);
  // Only b's code 3 posts a notification.
  EXPECT_EQ(exceptions.size(), 1u);
}

// ---------------------------------------------------------------- synchronous requests

TEST_F(MainGatewayRoad, SynchronousRequestBlocksItsCallerAndReportsOnItsThread) {
  std::shared_ptr<RequestOutcome> outcome;
  std::thread::id caller;
  size_t heardBeforeReturn = 0;
  // The synchronous start runs on another thread, so the thread the attempt reports on can be
  // compared with its caller's.
  std::thread background([&] {
    caller = std::this_thread::get_id();
    auto client = QZStoreNetwork::network();
    auto setup = userInfo();
    setup->synchronous = true;
    setup->waitDailog(true, true);
    outcome = start(*client, setup);
    // Read right after start returns: 1 means the request had already finished by then.
    heardBeforeReturn = outcome->count();
  });
  background.join();

  EXPECT_EQ(heardBeforeReturn, 1u) << "the start returns once the request has ended";
  const auto attempt = outcome->last();
  EXPECT_EQ(attempt.thread, caller);
  EXPECT_FALSE(attempt.error);
  EXPECT_EQ(gateway.calls("newUserInfo").at(0).problems.size(), 0u);
  // runUntilIdle returns the number of tasks it ran, so 0 shows the synchronous path, dialog
  // included, queued nothing.
  EXPECT_EQ(sys::RunLoop::main().runUntilIdle(), 0u) << "nothing was left for the main loop";
}

TEST_F(MainGatewayRoad, RetryOfASynchronousRequestIsScheduledOnTheMainLoop) {
  std::shared_ptr<RequestOutcome> outcome;
  std::shared_ptr<QZNetwork> client;
  std::thread background([&] {
    client = QZStoreNetwork::network();
    auto setup = userInfo();
    setup->serverURL = refusingGatewayUrl();
    setup->synchronous = true;
    // The first attempt fails synchronously on the background thread; its 1s retry is then left to
    // the main loop's clock.
    setup->retryInterval = Json::array({"1"});
    outcome = start(*client, setup);
  });
  background.join();
  ASSERT_EQ(outcome->count(), 1u);
  EXPECT_NE(outcome->last().thread, std::this_thread::get_id());

  // Draining the main loop first takes whatever the background start queued, so the 1s advance
  // then brings the retry on the test thread at virtual time 1s.
  sys::RunLoop::main().runUntilIdle();
  sys::RunLoop::main().advance(1s);
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 2; }));
  EXPECT_EQ(outcome->last().thread, std::this_thread::get_id());
  EXPECT_EQ(outcome->last().at, sys::Nanos(1s));
}

// ---------------------------------------------------------------- the log

TEST_F(MainGatewayRoad, LogKeepsNoPinSignatureDeviceIdsOrCookies) {
  std::vector<std::string> lines;
  std::mutex linesMutex;
  // Debug logging is switched on so the most detailed lines are checked too.
  sys::Log::setDebugEnabledForTesting(true);
  // Lines can arrive while requests are in flight, so they are collected under a mutex.
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) {
    std::lock_guard lock(linesMutex);
    lines.push_back(line);
  });
  Reply withCookie = Reply::json(MainGatewayServer::sampleProfile("mrv_user01").dump());
  withCookie.headers = {{"Set-Cookie", "sid=S3cr3tSession; Path=/"}};
  gateway.answerRaw("newUserInfo", withCookie);
  roundTrip(userInfo("GET"));
  roundTrip(userInfo("POST"));
  // The sink is removed before lines is read, so no later log line can reach it.
  sys::Log::setSinkForTesting(nullptr);

  const auto call = gateway.calls("newUserInfo").at(0);
  std::lock_guard lock(linesMutex);
  // The pin, the first call's signature and device ids, and the session cookie value must appear
  // in no logged line.
  for (const std::string& secret :
       {std::string("mrv_user01"), *call.field("sign"), *call.field("uuid"),
        *call.field("openudid"), std::string("S3cr3tSession")}) {
    if (secret.empty()) continue;  // a device without a hardware address has no uuid
    for (const auto& line : lines)
      EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
  }
}

}  // namespace
}  // namespace mirevo::testing
