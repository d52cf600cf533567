/*
 * Exercises the main-gateway facade against the fixture gateway, with calls run on a worker
 * thread. It checks how the body and extra query pairs are escaped into the request address, and
 * that the signature and client fields travel only in the form. It checks that any JSON reply
 * comes back as it is, while HTML, empty text, null, server errors and transport failures give
 * fallbackResult, and that a call from the main thread is refused without sending anything.
 * getListWith maps the result list into Goods only when code is zero, but always reads count. A
 * final test drives the sample peers end to end.
 */
#include "Common/NetworkCommon/QZNetService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Log.h"
#include "tests/Common/NetworkCommon/MainGatewayFixture.h"
#include "tests/gateway/sample/LegacyGatewayService.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A model of a list reply, as the goods models read theirs.
struct Goods {
  std::string skuId;
  std::string name;
  static std::shared_ptr<Goods> initWithJsonDictionary(const Json& dic) {
    // Each field is read with valueForKey and then converted by textOfValue; the list tests read
    // back only skuId and name.
    auto goods = std::make_shared<Goods>();
    goods->skuId = textOfValue(valueForKey(dic, "skuId"));
    goods->name = textOfValue(valueForKey(dic, "skuName"));
    return goods;
  }
};

// Runs a facade call where its callers run it: off the main thread.
Json offMainThread(const std::function<Json()>& call) {
  Json result;
  // The lambda captures result and call by reference; the join before returning keeps both alive
  // for as long as the worker runs.
  std::thread worker([&] { result = call(); });
  worker.join();
  return result;
}

using FacadeFrame = MainGatewayTest;

// ---------------------------------------------------------------- requests as sent

struct BodyCase {
  const char* name;
  Json body;
  std::optional<QZNetService::QueryPairs> extra;
  // This is compared as text with the decoded field, so key order and escaping in the expected
  // JSON must match exactly.
  const char* sentBody;  // the "body" field as the gateway decoded it
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class FacadeBodies : public MainGatewayTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(FacadeBodies, ArriveSignedAndIntactInTheAddress) {
  const auto& c = GetParam();
  // A fixed reply, so the test can check that the facade returns the parsed object unchanged.
  gateway.answerRaw("search/op", Reply::json(R"({"code":"0"})"));
  const Json reply = offMainThread(
      [&] { return QZNetService::requestWithFunctionId("search/op", c.body, c.extra, true, nullptr); });

  EXPECT_EQ(reply, Json::parse(R"({"code":"0"})"));
  const auto calls = gateway.calls("search/op");
  ASSERT_EQ(calls.size(), 1u);
  const auto& call = calls[0];
  EXPECT_THAT(call.problems, IsEmpty());
  EXPECT_TRUE(call.facade);
  EXPECT_EQ(call.raw.method, "POST");
  EXPECT_EQ(call.field("body"), c.sentBody);
  // Index 0 holds the function id, so the body must come second, ahead of any extra pair.
  EXPECT_EQ(call.raw.query.at(1).first, "body") << "the body follows the function id";
  if (c.extra) {
    for (const auto& [name, value] : *c.extra) EXPECT_EQ(call.raw.queryValue(name), value);
  }
  // The signature and the client parameters travel in the form only.
  EXPECT_TRUE(exactFieldValue(call.raw.form, "sign"));
  EXPECT_TRUE(exactFieldValue(call.raw.form, "openudid"));
  // The body goes only in the address; sending it in the form as well would show up here.
  EXPECT_FALSE(exactFieldValue(call.raw.form, "body"));
}

// Null and empty bodies both send {}. Quotes, ampersands, hashes and brackets reach the gateway
// unchanged after decoding. A pin given as an extra pair stays out of the body, and
// SameValuesTwice puts identical pairs in both the body and the query.
INSTANTIATE_TEST_SUITE_P(
    Forms, FacadeBodies,
    ::testing::Values(
        BodyCase{"NoBody", nullptr, std::nullopt, "{}"},
        BodyCase{"EmptyBody", Json::object(), std::nullopt, "{}"},
        BodyCase{"OneEntry", Json{{"venderId", "5"}}, std::nullopt, R"({"venderId":"5"})"},
        BodyCase{"QuoteAmpersandHashAndBracket", Json{{"key", "say \"hi\" & #1 [sale]"}},
                 std::nullopt, R"({"key":"say \"hi\" & #1 [sale]"})"},
        BodyCase{"ItemListAsList", Json{{"skus", Json::array({Json{{"skuId", "1"}}})}},
                 std::nullopt, R"({"skus":[{"skuId":"1"}]})"},
        BodyCase{"EmptyItemList", Json{{"skus", Json::array()}}, std::nullopt, R"({"skus":[]})"},
        BodyCase{"PinOnlyInTheQuery", Json::object(),
                 QZNetService::QueryPairs{{"pin", "mrv_user&01"}}, "{}"},
        BodyCase{"SameValuesTwice", Json{{"venderId", "78000"}, {"skuId", "1 2"}},
                 QZNetService::QueryPairs{{"venderId", "78000"}, {"skuId", "1 2"}},
                 R"({"venderId":"78000","skuId":"1 2"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FacadeAddress, EscapesTheBodyAndEachExtraValueOnce) {
  // With a gateway URL ending in "functionId=", the operation is appended directly and the body
  // follows as &body=. The value {"a":"%"} becomes %7B%22a%22%3A%22%25%22%7D, with % escaped once
  // to %25 and not twice to %2525, and the pin "a=b&c" becomes a%3Db%26c.
  sys::Settings::overrideForTesting("MAIN_GATEWAY_URL", "https://gw.test/client.action?functionId=");
  EXPECT_EQ(QZNetService::requestAddress("coupon/getMyCoupons", R"({"a":"%"})",
                                         QZNetService::QueryPairs{{"pin", "a=b&c"}}),
            "https://gw.test/client.action?functionId=coupon/getMyCoupons"
            "&body=%7B%22a%22%3A%22%25%22%7D&pin=a%3Db%26c");
  // When the URL does not end in "=", the operation becomes the last path segment and the body
  // opens the query with "?".
  sys::Settings::overrideForTesting("MAIN_GATEWAY_URL", "https://gw.test/client/");
  EXPECT_EQ(QZNetService::requestAddress("op", "{}", std::nullopt),
            "https://gw.test/client/op?body=%7B%7D");
}

TEST(FacadeBodyText, WritesEveryTextAsAnEscapedString) {
  // The body text is the JSON with a body= prefix and no percent-escaping. Slashes are written as
  // \/ (next case), and a null parameter set becomes {}.
  EXPECT_EQ(QZNetService::parametersToBodyURL(Json{{"venderId", "5"}}), R"(body={"venderId":"5"})");
  EXPECT_EQ(QZNetService::parametersToBodyURL(Json{{"key", "[x] \"y\" a/b"}}),
            R"(body={"key":"[x] \"y\" a\/b"})");
  EXPECT_EQ(QZNetService::parametersToBodyURL(nullptr), "body={}");
}

TEST_F(FacadeFrame, NoPinReachesALogLine) {
  std::vector<std::string> lines;
  std::mutex mutex;
  // Debug logging must be on so that the request URL lines are written at all.
  sys::Log::setDebugEnabledForTesting(true);
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) {
    // The request runs on a worker thread, so the sink guards the shared vector with the mutex.
    std::lock_guard lock(mutex);
    lines.push_back(line);
  });
  // An HTML reply is not readable JSON, which makes the facade log its network-problem line as
  // well as the plain request URL.
  gateway.answerRaw("coupon/getMyCoupons", Reply::text("<html>busy</html>"));
  offMainThread([] {
    return QZNetService::requestWithFunctionId("coupon/getMyCoupons", Json{{"venderId", "9"}},
                                               QZNetService::QueryPairs{{"pin", "secretpin77"}},
                                               true, nullptr);
  });
  // The sink is cleared before lines and mutex go out of scope, so no later log call reaches a
  // dead capture.
  sys::Log::setSinkForTesting(nullptr);
  EXPECT_THAT(lines, Contains(HasSubstr("Request URL: ")));
  EXPECT_THAT(lines, Contains(HasSubstr("网络问题Request URL: ")));
  // The pin is sent only as an extra query value, yet no logged address may contain it.
  EXPECT_THAT(lines, Each(Not(HasSubstr("secretpin77"))));
}

// ---------------------------------------------------------------- replies

struct ServiceReplyCase {
  const char* name;
  Reply reply;
  Json expected;
};

void PrintTo(const ServiceReplyCase& c, std::ostream* os) { *os << c.name; }

class FacadeReplies : public MainGatewayTest,
                      public ::testing::WithParamInterface<ServiceReplyCase> {};

// The transfer succeeds in every case, so error stays empty even when the reply cannot be used and
// the fallback is returned.
TEST_P(FacadeReplies, AreReadAsAnyJsonValueOrFallBack) {
  const auto& c = GetParam();
  gateway.answerRaw("eshop/storeinfo", c.reply);
  std::optional<sys::Error> error;
  const Json reply = offMainThread([&] {
    return QZNetService::requestWithFunctionId("eshop/storeinfo", Json{{"storeId", "1"}},
                                               std::nullopt, true, &error);
  });
  EXPECT_EQ(reply, c.expected);
  EXPECT_FALSE(error) << "only a failed transfer sets the error";
}

// Objects, lists, numbers and text are all returned as parsed. HTML, empty text, a literal null
// and a 500 status with an empty body all give fallbackResult.
INSTANTIATE_TEST_SUITE_P(
    Bodies, FacadeReplies,
    ::testing::Values(
        ServiceReplyCase{"Object", Reply::json(R"({"code":"0","result":{"storeId":"1"}})"),
                         Json::parse(R"({"code":"0","result":{"storeId":"1"}})")},
        ServiceReplyCase{"EmptyObject", Reply::json("{}"), Json::object()},
        ServiceReplyCase{"List", Reply::json("[1,2]"), Json::array({1, 2})},
        ServiceReplyCase{"Number", Reply::json("7"), 7},
        ServiceReplyCase{"Text", Reply::json(R"("ok")"), "ok"},
        ServiceReplyCase{"Html", Reply::text("<html>维护中</html>"),
                         QZNetService::fallbackResult()},
        ServiceReplyCase{"Empty", Reply::json(""), QZNetService::fallbackResult()},
        ServiceReplyCase{"Null", Reply::json("null"), QZNetService::fallbackResult()},
        ServiceReplyCase{"ServerError", Reply::text("", 500), QZNetService::fallbackResult()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeFrame, TransportFailureFallsBackAndReportsTheError) {
  // Every transfer in this test goes to refusingGatewayUrl, so the connection fails before any
  // reply arrives.
  sys::Settings::overrideForTesting("MAIN_GATEWAY_URL", refusingGatewayUrl());
  std::optional<sys::Error> error;
  const Json reply = offMainThread([&] {
    return QZNetService::requestWithFunctionId("eshop/storeinfo", nullptr, std::nullopt, true,
                                               &error);
  });
  // This literal is the same value the second call below compares with fallbackResult.
  EXPECT_EQ(reply, Json::parse(R"({"code":1,"reason":"网络问题"})"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, sys::kHttpErrorDomain);
  EXPECT_EQ(error->code, sys::kHttpConnectionFailure);
  // Without a place for the error the call still falls back.
  EXPECT_EQ(offMainThread([] {
              return QZNetService::requestWithFunctionId("eshop/storeinfo", nullptr, std::nullopt,
                                                         true, nullptr);
            }),
            QZNetService::fallbackResult());
}

TEST_F(FacadeFrame, RefusesToBlockTheMainThread) {
  std::optional<sys::Error> error;
  // Called directly on the test's own thread, which is the main thread here, so the facade refuses
  // with kHttpInvalidRequest and sends nothing.
  EXPECT_EQ(QZNetService::requestWithFunctionId("eshop/storeinfo", nullptr, std::nullopt, true,
                                                &error),
            QZNetService::fallbackResult());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, sys::kHttpInvalidRequest);
  EXPECT_TRUE(gateway.calls().empty()) << "nothing is sent from the main thread";
}

TEST(FacadeReplyReader, WithoutTheWrapperOnlyObjectsAndListsAreResults) {
  // With false, only objects and lists count as results; a bare number gives an empty value. With
  // true, scalars are accepted too.
  EXPECT_EQ(QZNetService::readReply(R"({"a":1})", false), Json::parse(R"({"a":1})"));
  EXPECT_EQ(QZNetService::readReply("[]", false), Json::array());
  EXPECT_FALSE(QZNetService::readReply("5", false));
  EXPECT_EQ(QZNetService::readReply("5", true), Json(5));
  // Text left after the JSON makes the whole reply unreadable, even when scalars are allowed.
  EXPECT_FALSE(QZNetService::readReply(R"({"a":1} trailing)", true));
}

// ---------------------------------------------------------------- list replies

struct ListCase {
  const char* name;
  std::optional<Json> reply;
  std::vector<std::string> skuIds;
  int32_t totalNum;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class FacadeLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(FacadeLists, MapTheResultOnlyForCodeZeroAndAlwaysTheCount) {
  const auto& c = GetParam();
  // The reply is optional so that a missing reply can be tested alongside real values.
  const auto response = QZNetService::getListWith<Goods>(c.reply);
  ASSERT_TRUE(response.itemArray) << "never a missing list";
  std::vector<std::string> ids;
  for (const auto& goods : *response.itemArray) ids.push_back(goods->skuId);
  EXPECT_EQ(ids, c.skuIds);
  EXPECT_EQ(response.totalNum, c.totalNum);
}

// Code "0" as text and 0 as a number both count as success, and a reply with no code is treated
// the same way. Any other code, a result that is not a list, or a top-level list gives an empty
// list. Count is read as text or as a number; "99999999999" exceeds 32 bits and is clamped to
// 2147483647. The fallback object has no usable count and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, FacadeLists,
    ::testing::Values(
        ListCase{"Nothing", std::nullopt, {}, 0},
        ListCase{"EmptyObject", Json::object(), {}, 0},
        ListCase{"TextCodeZero",
                 Json::parse(R"({"code":"0","result":[{"skuId":"1"},{"skuId":"2"}],"count":"25"})"),
                 {"1", "2"},
                 25},
        ListCase{"NumberCodeZero", Json::parse(R"({"code":0,"result":[{"skuId":"3"}],"count":1})"),
                 {"3"},
                 1},
        ListCase{"NoCode", Json::parse(R"({"result":[{"skuId":"4"}]})"), {"4"}, 0},
        ListCase{"ServerCode", Json::parse(R"({"code":"5","result":[{"skuId":"1"}],"count":3})"),
                 {},
                 3},
        ListCase{"ResultNoList", Json::parse(R"({"code":"0","result":{"skuId":"1"},"count":2})"),
                 {},
                 2},
        ListCase{"Fallback", QZNetService::fallbackResult(), {}, 0},
        ListCase{"TopLevelList", Json::parse(R"([{"skuId":"1"}])"), {}, 0},
        ListCase{"CountBeyond32Bits", Json::parse(R"({"code":"0","count":"99999999999"})"),
                 {},
                 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the sample world

TEST(FacadeRoad, PopularGoodsOfTheSampleStoreBecomeAList) {
  // The facade sees a reachable network; SamplePeers then serves the main gateway with sample
  // data.
  sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
  SamplePeers peers;
  peers.useAll();
  const Json reply = offMainThread([] {
    Json body = Json::object();
    body["key"] = sample::kRecommendingVenderId;
    body["userLocation"] = "116.460556_39.908823";
    body["localType"] = "qq";
    // All values are sent as text. A page size of 2 limits the result list, while count still
    // reports the full total, as the last check shows.
    body["pagesize"] = "2";
    body["page"] = "1";
    return QZNetService::requestWithFunctionId("search/searchPopularGoods", body, std::nullopt,
                                               true, nullptr);
  });
  const auto calls = peers.mainGateway.calls("search/searchPopularGoods");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0].problems, IsEmpty());

  const auto list = QZNetService::getListWith<Goods>(reply);
  ASSERT_EQ(list.itemArray->size(), 2u);
  EXPECT_EQ(list.itemArray->at(0)->name, "[Korvo快点]有机菠菜 300g");
  EXPECT_EQ(list.itemArray->at(1)->skuId, "10201102");
  // totalNum equals the whole recommendation set, not the two items on this page.
  EXPECT_EQ(list.totalNum, static_cast<int32_t>(sampleRecommendations().size()));
}

}  // namespace
}  // namespace mirevo::testing
