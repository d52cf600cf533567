/*
 * Drives BrisaNetWork end to end against the loopback product gateway from BrisaGatewayFixture.
 * Each test describes a request, starts it, waits for the finish callback, and then inspects both
 * the Outcome the caller saw and the calls the gateway recorded. Together they pin down how fields
 * are ordered, escaped, signed and overridden, how replies turn into values or errors, and how a
 * client keeps, replaces, cancels and releases its workers. The network status, the pin and
 * device-token sources, and Settings overrides are process-wide, so each test sets whatever it
 * relies on.
 */
#include "Common/NetworkCommon/BrisaNetWork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/NSStringMD5.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "tests/Common/FakeDevice.h"
#include "tests/Common/NetworkCommon/BrisaGatewayFixture.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Keeps only the names, in order, so a test can check field order without the values that vary by
// device.
std::vector<std::string> names(const Fields& fields) {
  std::vector<std::string> out;
  for (const auto& [name, value] : fields) out.push_back(name);
  return out;
}

using GatewayClient = BrisaGatewayTest;

TEST_F(GatewayClient, GetCarriesBodyAndClientFieldsInTheQuery) {
  gateway.answer("cart/getCart", Json{{"total", 2}});
  // The "/" in note checks the escaping of the body writer; lng checks where the caller's special
  // params land.
  auto setup = describe("cart/getCart", Json{{"storeId", "77"}, {"note", "a/b"}});
  setup->specialParams = Json{{"lng", "116.4"}};
  const auto outcome = roundTrip(setup);

  ASSERT_TRUE(outcome->reply) << (outcome->error ? outcome->error->message : "");
  EXPECT_EQ((*outcome->reply)["code"], "0");
  EXPECT_EQ((*outcome->reply)["result"]["total"], 2);
  const auto calls = gateway.calls("cart/getCart");
  ASSERT_EQ(calls.size(), 1u);
  const auto& call = calls[0];
  EXPECT_THAT(call.problems, ::testing::IsEmpty());
  EXPECT_EQ(call.raw.method, "GET");
  // The expected order is body first, then the caller's special params, then the client fields the
  // worker adds.
  EXPECT_THAT(names(call.fields), ElementsAre("body", "lng", "appName", "screen", "partner", "channel", "platCode",
                                              "platVersion", "appVersion", "deviceId", "deviceModel", "networkType"));
  // One writer for every body: "/" travels as "\/".
  EXPECT_EQ(call.field("body"), R"({"storeId":"77","note":"a\/b"})");
  // The screen field is sent as fixed six-decimal text.
  EXPECT_EQ(call.field("screen"), "2.000000");
  EXPECT_EQ(call.field("platVersion"), sys::DeviceInfo::current().systemVersion());
  EXPECT_EQ(call.field("appVersion"), sys::Bundle::mainBundle().shortVersion());
  EXPECT_EQ(call.field("deviceId"), sys::DeviceInfo::current().identifierForVendor());
  // In a GET the body is the first query field, written right after the function id in the gateway
  // address.
  EXPECT_EQ(call.raw.target.rfind("/client?functionId=cart/getCart&body=", 0), 0u) << call.raw.target;
}

// The product gateway's requests each ask to close: ten requests, ten
// connections.
TEST_F(GatewayClient, EachRequestHasAConnectionOfItsOwn) {
  gateway.answer("addressmrv/getAddressList", Json::array());
  for (int i = 0; i < 10; ++i) {
    // roundTrip makes a fresh client each time, so all ten requests are separate workers as well
    // as separate connections.
    const auto outcome = roundTrip(describe("addressmrv/getAddressList", Json{{"pin", "pin-1"}}, "POST"));
    ASSERT_TRUE(outcome->reply) << (outcome->error ? outcome->error->message : "no reply");
  }
  const auto calls = gateway.calls("addressmrv/getAddressList");
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[0].raw.header("Connection"), "close");
  // Ten recorded connections for ten calls shows that no connection was reused.
  EXPECT_EQ(gateway.connectionCount(), 10u);
}

TEST_F(GatewayClient, PostSendsASignedFormAndTheFunctionIdOnlyInTheAddress) {
  gateway.answer("cart/addItem", nullptr);
  auto setup = describe("cart/addItem", Json{{"skuId", "1001"}, {"num", 1}, {"tags", {"x", "y"}}}, "POST");
  setup->specialParams = Json{{"cartId", "c-9"}, {"count", 3}};
  const auto outcome = roundTrip(setup);

  ASSERT_TRUE(outcome->reply);
  const auto call = gateway.calls("cart/addItem").at(0);
  EXPECT_THAT(call.problems, ::testing::IsEmpty());  // the gateway checked signKey
  EXPECT_EQ(call.raw.method, "POST");
  // In a POST the query holds only functionId; body, signKey and extras all travel in the form.
  EXPECT_THAT(call.raw.query, ElementsAre(Pair("functionId", "cart/addItem")));
  const std::string body = R"({"skuId":"1001","num":1,"tags":["x","y"]})";
  EXPECT_EQ(call.field("body"), body);
  // The signature is the MD5 of the exact body text followed by the gateway's salt, so any change
  // to how the body is written also changes signKey.
  EXPECT_EQ(call.field("signKey"), NSStringMD5::MD5String(body + ProductGatewayServer::kDefaultSalt));
  EXPECT_EQ(call.field("count"), "3");  // a number goes as its decimal text in a form
}

struct FieldCase {
  const char* name;
  std::string method;
  Json params;
  bool isMrvService;
  std::string pin;
  std::optional<std::string> body;    // the "body" field, or none
  std::optional<std::string> mrvPin;  // the "mrvPin" field, or none
  std::optional<std::string> signedText;  // what signKey covers, or no signKey
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class GatewayClientFields : public BrisaGatewayTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(GatewayClientFields, BodyPinAndSignatureFollowTheDescription) {
  const auto& c = GetParam();
  // The pin source lambda reads this member when the request is built, so it must be set before
  // the round trip.
  pin = c.pin;
  gateway.answer("user/info", nullptr);
  auto setup = describe("user/info", c.params, c.method);
  setup->isMrvService = c.isMrvService;
  ASSERT_TRUE(roundTrip(setup)->reply);
  const auto call = gateway.calls("user/info").at(0);
  EXPECT_THAT(call.problems, ::testing::IsEmpty());
  EXPECT_EQ(call.field("body"), c.body);
  EXPECT_EQ(call.field("mrvPin"), c.mrvPin);
  if (c.signedText) {
    EXPECT_EQ(call.field("signKey"), NSStringMD5::MD5String(*c.signedText + ProductGatewayServer::kDefaultSalt));
  } else {
    EXPECT_EQ(call.field("signKey"), std::nullopt);
  }
  EXPECT_EQ(call.field("deviceToken"), std::nullopt);  // no session gives a push token
}

// Reading the table: mrvPin is sent only for an mrv service with a non-empty pin, and body only
// for an mrv service. signKey appears only for POST and covers "{}" even when no body is sent. The
// method match is case-sensitive, so "post" goes out as a GET.
INSTANTIATE_TEST_SUITE_P(
    Rules, GatewayClientFields,
    ::testing::Values(
        FieldCase{"LoggedOutSendsNoPin", "GET", Json::object(), true, "", "{}", std::nullopt, std::nullopt},
        FieldCase{"LoggedInSendsThePin", "GET", Json::object(), true, "pin-7", "{}", "pin-7", std::nullopt},
        FieldCase{"OtherServiceSendsNoPinAndNoBody", "GET", Json::object(), false, "pin-7", std::nullopt,
                  std::nullopt, std::nullopt},
        FieldCase{"PostWithEmptyParamsSignsBraces", "POST", Json::object(), true, "", "{}", std::nullopt, "{}"},
        FieldCase{"PostWithoutMrvSignsBracesButSendsNoBody", "POST", Json::object(), false, "pin-7", std::nullopt,
                  std::nullopt, "{}"},
        FieldCase{"LowerCasePostIsAGet", "post", Json{{"a", "1"}}, true, "", R"({"a":"1"})", std::nullopt,
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatewayClient, ClientFieldsReplaceTheCallersFieldsOfTheSameName) {
  gateway.answer("x/y", nullptr);
  auto setup = describe("x/y");
  setup->specialParams = Json{{"appName", "Other"}, {"deviceId", "forged"}, {"keep", "me"}};
  ASSERT_TRUE(roundTrip(setup)->reply);
  const auto call = gateway.calls("x/y").at(0);
  // Client fields overwrite same-named caller fields, while an unrelated key such as keep passes
  // through.
  EXPECT_EQ(call.field("appName"), "Mirevo");
  EXPECT_EQ(call.field("deviceId"), sys::DeviceInfo::current().identifierForVendor());
  EXPECT_EQ(call.field("keep"), "me");
  // The worker adds its fields to a copy of the caller's special params.
  EXPECT_FALSE(setup->specialParams.contains("platCode"));  // the description itself is not changed
}

TEST_F(GatewayClient, GetQueryHoldsOnlyNonEmptyTextsEscaped) {
  gateway.answer("search/goods", nullptr);
  auto setup = describe("search/goods");
  setup->isMrvService = false;  // no body, so the first field decides the separator
  setup->specialParams =
      Json{{"page", 2}, {"key", "牛奶 & 面包=/?"}, {"empty", ""}, {"none", Json::array()}, {"nothing", nullptr}};
  ASSERT_TRUE(roundTrip(setup)->reply);
  const auto call = gateway.calls("search/goods").at(0);
  EXPECT_EQ(call.field("page"), std::nullopt);
  EXPECT_EQ(call.field("empty"), std::nullopt);
  EXPECT_EQ(call.field("none"), std::nullopt);
  EXPECT_EQ(call.field("nothing"), std::nullopt);
  // The gateway decodes the query, so the text arrives whole; the target check below shows it
  // travelled percent-encoded as UTF-8.
  EXPECT_EQ(call.field("key"), "牛奶 & 面包=/?");
  // The number left out still counted as the first field: two "&" follow the function id.
  EXPECT_EQ(call.raw.target.rfind("/client?functionId=search/goods&&key=%E7%89%9B%E5%A5%B6%20%26%20", 0), 0u)
      << call.raw.target;
}

// Unlike a GET query, a POST form keeps an empty text; it drops only empty lists and nulls.
TEST_F(GatewayClient, PostFormLeavesOutEmptyListsAndNulls) {
  gateway.answer("cart/remove", nullptr);
  auto setup = describe("cart/remove", Json{{"id", "1"}}, "POST");
  setup->specialParams = Json{{"none", Json::array()}, {"nothing", nullptr}, {"blank", ""}};
  ASSERT_TRUE(roundTrip(setup)->reply);
  const auto call = gateway.calls("cart/remove").at(0);
  EXPECT_EQ(call.field("none"), std::nullopt);
  EXPECT_EQ(call.field("nothing"), std::nullopt);
  EXPECT_EQ(call.field("blank"), "");
}

TEST_F(GatewayClient, FullAddressIsUsedUnchangedWithoutTheFunctionId) {
  gateway.answer("/address/getAvailableRegion", Json::array({"a"}), "0");
  auto setup = describe("ignored/op", Json{{"key", "国贸"}});
  // A serverURL that already names a path replaces the gateway address, and no function id is
  // appended to it.
  setup->serverURL = gateway.url("/address/getAvailableRegion?");
  setup->isMrvService = false;
  ASSERT_TRUE(roundTrip(setup)->reply);
  const auto call = gateway.calls("/address/getAvailableRegion").at(0);
  EXPECT_EQ(call.raw.target.rfind("/address/getAvailableRegion?body=", 0), 0u) << call.raw.target;
  EXPECT_EQ(call.raw.target.find("ignored"), std::string::npos);
}

TEST_F(GatewayClient, DescriptionWithoutFunctionIdFollowsTheGatewayAddressDirectly) {
  gateway.answer("body={}", nullptr);  // the gateway reads the first field as the function id
  auto setup = describe("");
  ASSERT_TRUE(roundTrip(setup)->reply);
  // With an empty function id, the encoded body field lands right after "functionId=".
  EXPECT_EQ(gateway.calls().at(0).raw.target.rfind("/client?functionId=body=%7B%7D&appName=", 0), 0u);
}

struct AgentCase {
  const char* name;
  const char* shortVersion;
  const char* buildVersion;
  const char* userAgent;
};

void PrintTo(const AgentCase& c, std::ostream* out) { *out << c.name; }

class GatewayClientAgent : public BrisaGatewayTest, public ::testing::WithParamInterface<AgentCase> {};

TEST_P(GatewayClientAgent, HeadersOfTheDescriptionAndTheUserAgentAreSent) {
  const auto& c = GetParam();
  // FakeDevice fixes the device model and system version that appear inside the expected agents.
  FakeDevice::install();
  sys::Settings::overrideForTesting("SHORT_VERSION", c.shortVersion);
  sys::Settings::overrideForTesting("BUNDLE_VERSION", c.buildVersion);
  sys::Settings::overrideForTesting("LOCALE", "zh_CN");
  gateway.answer("h/1", nullptr);
  auto setup = describe("h/1");
  setup->requestHeader = Json{{"X-Trace", "t-1"}};
  ASSERT_TRUE(roundTrip(setup)->reply);
  const auto call = gateway.calls("h/1").at(0);
  EXPECT_EQ(call.raw.header("X-Trace"), "t-1");
  // The build version is added as "rv:" only when it differs from the short version, as the two
  // cases below show.
  EXPECT_EQ(call.raw.header("User-Agent"), c.userAgent);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, GatewayClientAgent,
    ::testing::Values(AgentCase{"SameBuild", "2.3.0", "2.3.0", "Brisa 2.3.0 (iPhone; iOS 8.1.2; zh_CN)"},
                      AgentCase{"OtherBuild", "2.3.0", "230", "Brisa 2.3.0 rv:230 (iPhone; iOS 8.1.2; zh_CN)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatewayClient, DeviceTokenIsSentOnlyWhenTheSessionHasOne) {
  gateway.answer("t/1", nullptr);
  // The fixture clears this source, so the field is sent here only because this test installs a
  // token.
  BrisaNetWork::setDeviceTokenSource([] { return std::string("push-token"); });
  ASSERT_TRUE(roundTrip(describe("t/1"))->reply);
  EXPECT_EQ(gateway.calls("t/1").at(0).field("deviceToken"), "push-token");
}

TEST_F(GatewayClient, DebugLogKeepsThePinSignatureAndTokenOut) {
  LogRecorder log;
  pin = "PIN-0042";
  BrisaNetWork::setDeviceTokenSource([] { return std::string("push-token-77"); });
  gateway.answer("cart/add", Json{{"token", "REPLY-TOKEN-9"}});
  ASSERT_TRUE(roundTrip(describe("cart/add", Json{{"skuId", "1001"}, {"password", "hunter2"}}, "POST"))->reply);
  const auto call = gateway.calls("cart/add").at(0);
  const std::string signKey = call.field("signKey").value_or("");
  ASSERT_FALSE(signKey.empty());
  // secretsInLog returns each listed secret that it finds in the log lines, so an empty list means
  // that none of them was logged. The list covers request params, reply content, pin, push token
  // and signature.
  EXPECT_EQ(secretsInLog(log.lines(), {"PIN-0042", "push-token-77", signKey, "hunter2", "REPLY-TOKEN-9"}),
            std::vector<std::string>{});
  // The log still records the status and method of the call.
  EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("200 POST")));
}

struct BrisaReplyCase {
  const char* name;
  Reply reply;
  std::optional<std::string> errorDomain;  // none: success
  int errorCode;
};

void PrintTo(const BrisaReplyCase& c, std::ostream* out) { *out << c.name; }

class GatewayClientReplies : public BrisaGatewayTest,
                             public ::testing::WithParamInterface<BrisaReplyCase> {};

TEST_P(GatewayClientReplies, ReplyRulesDecideTheOutcome) {
  const auto& c = GetParam();
  gateway.answerRaw("r/1", c.reply);
  const auto outcome = roundTrip(describe("r/1"));
  // Every reply case must end in exactly one callback, delivered on the main thread.
  EXPECT_EQ(outcome->calls, 1);
  EXPECT_TRUE(outcome->onMainThread);
  if (!c.errorDomain) {
    ASSERT_TRUE(outcome->reply);
    EXPECT_FALSE(outcome->error);
    return;
  }
  ASSERT_TRUE(outcome->error);
  EXPECT_FALSE(outcome->reply);  // a value that came with the error is not passed on
  EXPECT_EQ(outcome->error->domain, *c.errorDomain);
  EXPECT_EQ(outcome->error->code, c.errorCode);
  if (c.errorCode == 2) {
    EXPECT_EQ(outcome->error->message, "服务器返回空数据");
  }
  if (c.errorCode == 1) {
    EXPECT_EQ(outcome->error->message, "无法解析JSON数据");
  }
}

// Reading the table: empty containers give code 2. An HTML page, a blank before the brace or bytes
// that are not UTF-8 give code 1, while broken JSON or an out-of-range number gives the reader's
// domain. An HTTP 500 carrying JSON, or a non-zero code, still counts as success.
INSTANTIATE_TEST_SUITE_P(
    Rules, GatewayClientReplies,
    ::testing::Values(
        BrisaReplyCase{"EmptyObject", Reply::json("{}"), "ParserJsonErrorDomain", 2},
        BrisaReplyCase{"EmptyArray", Reply::json("[]"), "ParserJsonErrorDomain", 2},
        BrisaReplyCase{"HtmlPage", Reply::text("<html>down</html>", 502), "ParserJsonErrorDomain",
                       1},
        BrisaReplyCase{"BlankBeforeBrace", Reply::json(" {\"code\":\"0\"}"),
                       "ParserJsonErrorDomain", 1},
        BrisaReplyCase{"NotUtf8", Reply::json("{\"msg\":\"\xff\"}"), "ParserJsonErrorDomain", 1},
        BrisaReplyCase{"BrokenJson", Reply::json("{\"code\":}"), kJsonReaderErrorDomain, 1},
        BrisaReplyCase{"NumberTooLarge", Reply::json("{\"price\":1e400}"), kJsonReaderErrorDomain,
                       1},
        BrisaReplyCase{"BlankInsideBraces", Reply::json("{ }"), std::nullopt, 0},
        BrisaReplyCase{"ServerErrorCode", Reply::json(R"({"code":"3","msg":"库存不足"})"),
                       std::nullopt, 0},
        BrisaReplyCase{"HttpErrorWithJson", Reply::json(R"({"code":"0"})", 500), std::nullopt, 0},
        BrisaReplyCase{"ArrayReply", Reply::json(R"([1,2])"), std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatewayClient, NonZeroCodeReachesTheCallerAsTheEnvelope) {
  gateway.answer("order/orderCancel", nullptr, "7", "订单已发货");
  const auto outcome = roundTrip(describe("order/orderCancel"));
  // The worker does not turn a non-zero code into an error, so callers must read code and msg from
  // the reply themselves.
  ASSERT_TRUE(outcome->reply);
  EXPECT_EQ((*outcome->reply)["code"], "7");
  EXPECT_EQ((*outcome->reply)["msg"], "订单已发货");
}

TEST_F(GatewayClient, SecondIdenticalRequestReplacesTheFirst) {
  Reply slow = ProductGatewayServer::envelope("0", "", "late");
  // The delay keeps the first request in flight while the second, with the same key, starts.
  slow.delay = std::chrono::milliseconds(300);
  gateway.answerRaw("slow/op", slow);
  const LogRecorder log;  // the workers log from their own threads

  auto client = std::make_shared<BrisaNetWork>();
  const auto first = start(*client, describe("slow/op", Json{{"a", "1"}}));
  const auto second = start(*client, describe("slow/op", Json{{"a", "1"}}));
  ASSERT_TRUE(waitWithClockStanding([&] { return second->calls > 0; }));
  // Waiting for the late reply as well would expose any callback that the replaced request still
  // made.
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(first->calls, 0);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(client->requestCount(), 1u);
  EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("replaces")));
}

// requestKey includes the params, so page 1 and page 2 are different keys and both workers stay
// listed.
TEST_F(GatewayClient, DifferentParametersRunSideBySide) {
  gateway.answer("p/1", nullptr);
  auto client = std::make_shared<BrisaNetWork>();
  const auto a = start(*client, describe("p/1", Json{{"page", "1"}}));
  const auto b = start(*client, describe("p/1", Json{{"page", "2"}}));
  ASSERT_TRUE(waitWithClockStanding([&] { return a->calls > 0 && b->calls > 0; }));
  EXPECT_EQ(client->requestCount(), 2u);
}

// Replacement applies only within one client, so two clients each get their reply.
TEST_F(GatewayClient, SameRequestOnTwoClientsRunsTwice) {
  gateway.answer("p/2", nullptr);
  auto one = std::make_shared<BrisaNetWork>();
  auto two = std::make_shared<BrisaNetWork>();
  const auto a = start(*one, describe("p/2"));
  const auto b = start(*two, describe("p/2"));
  ASSERT_TRUE(waitWithClockStanding([&] { return a->calls > 0 && b->calls > 0; }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 1);
}

TEST_F(GatewayClient, CancelIsSilentAndCountsFinishedRequests) {
  gateway.answer("fast/op", nullptr);
  Reply slow = ProductGatewayServer::envelope("0", "", nullptr);
  slow.delay = std::chrono::milliseconds(200);
  gateway.answerRaw("slow/op", slow);
  const LogRecorder log;

  auto client = std::make_shared<BrisaNetWork>();
  client->cancel();
  // cancel on a client that has no requests still logs, with a count of 0.
  EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("销毁了0个请求")));

  const auto done = start(*client, describe("fast/op"));
  ASSERT_TRUE(waitWithClockStanding([&] { return done->calls > 0; }));
  const auto running = start(*client, describe("slow/op"));
  ASSERT_TRUE(gateway.waitForCalls(2));
  client->cancel();  // the finished worker stays listed until now
  // The count of 2 covers the finished fast worker and the running slow one.
  EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("销毁了2个请求")));
  ASSERT_TRUE(waitForReplies());
  // The cancelled request never reaches its callback, and the client's list is empty afterwards.
  EXPECT_EQ(running->calls, 0);
  EXPECT_EQ(done->calls, 1);
  EXPECT_EQ(client->requestCount(), 0u);
}

TEST_F(GatewayClient, DestroyingTheClientDropsItsRequestsSilently) {
  Reply slow = ProductGatewayServer::envelope("0", "", nullptr);
  slow.delay = std::chrono::milliseconds(200);
  gateway.answerRaw("slow/op", slow);
  auto client = std::make_shared<BrisaNetWork>();
  const auto outcome = start(*client, describe("slow/op"));
  ASSERT_TRUE(gateway.waitForCalls(1));
  // The client is dropped while the slow reply is pending; its request must then end without
  // calling back.
  client.reset();
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(outcome->calls, 0);
}

// How a request ends.
enum class Ending { Reply, EmptyReply, RefusedConnection, NoAddress };

struct ReleaseCase {
  const char* name;
  Ending ending;
  bool listened;  // whether anyone still hears the worker's report
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

class GatewayClientRelease : public BrisaGatewayTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(GatewayClientRelease, EndedRequestLetsGoOfWhatItsCallbackCaptured) {
  const auto& c = GetParam();
  switch (c.ending) {
    case Ending::Reply: gateway.answer("keep/op", nullptr); break;
    case Ending::EmptyReply: gateway.answerRaw("keep/op", Reply::json("{}")); break;
    case Ending::RefusedConnection: gateway.stop(); break;
    case Ending::NoAddress: sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", ""); break;
  }
  // Only the finish lambda holds captured, so watch expires exactly when the request lets go of
  // its callback.
  auto captured = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = captured;
  int calls = 0;
  BrisaRequestSetup::FinishBlock finish = [captured, &calls](const sys::Result<Json>&) { ++calls; };
  captured.reset();

  auto client = std::make_shared<BrisaNetWork>();
  // A worker whose report nobody hears, as one whose receiver has gone.
  const auto unheard = std::make_shared<BrisaNetWorkBase>(std::weak_ptr<BrisaNetworkBaseDelegate>());
  auto setup = describe("keep/op");
  if (c.listened) {
    client->startWithSetup(setup, std::move(finish), nullptr);
  } else {
    setup->finishBlock = std::move(finish);
    // The unheard path skips the client: the callback rides on the setup, and the fields come from
    // the client's builder.
    unheard->requestWithSetup(setup, client->buildUpParamsWithRequestSetup(*setup));
  }
  // Dropping the test's setup leaves the worker as the only holder of the callback.
  setup.reset();
  EXPECT_TRUE(waitWithClockStanding([&] { return watch.expired(); })) << "the ended request still holds its callback";
  EXPECT_EQ(calls, c.listened ? 1 : 0);
  EXPECT_EQ(client->requestCount(), c.listened ? 1u : 0u);  // a finished worker stays listed
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GatewayClientRelease,
    ::testing::Values(ReleaseCase{"Reply", Ending::Reply, true}, ReleaseCase{"EmptyReply", Ending::EmptyReply, true},
                      ReleaseCase{"RefusedConnection", Ending::RefusedConnection, true},
                      ReleaseCase{"NoAddress", Ending::NoAddress, true},
                      ReleaseCase{"UnheardReply", Ending::Reply, false},
                      ReleaseCase{"UnheardRefusedConnection", Ending::RefusedConnection, false},
                      ReleaseCase{"UnheardNoAddress", Ending::NoAddress, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatewayClient, CallbackMayDropItsOwnClient) {
  gateway.answer("a/b", nullptr);
  auto client = std::make_shared<BrisaNetWork>();
  int calls = 0;
  client->startWithSetup(
      describe("a/b"), [&](const sys::Result<Json>&) { ++calls, client.reset(); }, nullptr);
  ASSERT_TRUE(waitWithClockStanding([&] { return calls > 0; }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(calls, 1);
}

TEST_F(GatewayClient, TimeOutEndsTheRequestWithTheClientsError) {
  // Answered only when the gateway stops, after the test.
  Reply slow = ProductGatewayServer::envelope("0", "", nullptr);
  slow.delay = std::chrono::minutes(10);
  gateway.answerRaw("slow/op", slow);
  auto setup = describe("slow/op");
  // The gateway waits ten minutes, so the 0.3-second limit always fires first.
  setup->timeOutSeconds = 0.3;
  const auto outcome = roundTrip(setup);
  ASSERT_TRUE(outcome->error);
  // A time-out comes back as the HTTP client's error, not as one of the parser's codes.
  EXPECT_EQ(outcome->error->domain, sys::kHttpErrorDomain);
  EXPECT_EQ(outcome->error->code, sys::kHttpTimedOut);
}

TEST_F(GatewayClient, RefusedConnectionEndsTheRequestWithTheClientsError) {
  gateway.stop();
  const auto outcome = roundTrip(describe("any/op"));
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, sys::kHttpErrorDomain);
  EXPECT_EQ(outcome->error->code, sys::kHttpConnectionFailure);
}

TEST_F(GatewayClient, RequestWithoutAnAddressStillEnds) {
  sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", "");
  auto setup = describe("any/op");
  setup->serverURL = "";
  auto client = std::make_shared<BrisaNetWork>();
  const auto outcome = start(*client, setup);
  // Even when the address is missing, the error is delivered later and never from inside start.
  EXPECT_EQ(outcome->calls, 0);  // never inside the start itself
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->calls > 0; }));
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, sys::kHttpErrorDomain);
  EXPECT_TRUE(outcome->onMainThread);
}

TEST_F(GatewayClient, RequestKeyIsTheMd5OfAddressFunctionAndParameters) {
  auto setup = describe("cart/addItem", Json{{"b", "2"}, {"a", "1"}});
  setup->serverURL = "https://x/client?functionId=";
  // The key text is serverURL, then functionId, then the params written in insertion order.
  const std::string text = "https://x/client?functionId=cart/addItem" + std::string(R"({"b":"2","a":"1"})");
  std::string lower = NSStringMD5::MD5String(text);
  // requestKey is compared as lower-case hex, so the expected digest is lowered first.
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(BrisaNetWork::requestKey(*setup), lower);
  setup->params = Json::object();
  // Clearing the params changes the key, which is what lets different parameters run side by side.
  EXPECT_NE(BrisaNetWork::requestKey(*setup), lower);
}

}  // namespace
}  // namespace mirevo::testing
