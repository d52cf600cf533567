/*
 * Tests the response cache of the main-gateway client through the fixture gateway. With
 * shouldCache, a repeated request is answered from the cache at once, before anything is sent.
 * With failUseCache, the cached answer is used only after a refused connection, and only for the
 * same parameters. POST entries survive a client restart, while GET entries last one session.
 * cacheAddressForSetup builds one address for both methods from the server URL, the operation and
 * the encoded params.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/NetworkCommon/QZNetwork.h"
#include "tests/Common/NetworkCommon/MainGatewayFixture.h"

namespace mirevo::testing {
namespace {

using MainGatewayCache = MainGatewayTest;

TEST_F(MainGatewayCache, ShouldCacheAnswersFromTheCacheWithoutARequest) {
  for (const std::string method : {"GET", "POST"}) {
    SCOPED_TRACE(method);
    // Calls are cleared for each method, so the count of one below belongs to this pass alone.
    gateway.clearCalls();
    sys::HttpClient::shared().clearCache();  // a GET and a POST of a request share their entry
    auto setup = userInfo(method);
    setup->shouldCache = true;
    const auto fetched = roundTrip(setup)->last();
    ASSERT_FALSE(fetched.error);
    ASSERT_EQ(gateway.calls().size(), 1u);

    auto again = userInfo(method);
    again->shouldCache = true;
    auto client = QZStoreNetwork::network();
    // With a cached entry, start delivers the answer before returning, so count is 1 without any
    // waiting.
    const auto answered = start(*client, again);
    ASSERT_EQ(answered->count(), 1u) << "answered at once";
    EXPECT_FALSE(answered->last().error);
    EXPECT_EQ(*answered->last().result.json(), *fetched.result.json());
    // Waiting for pending replies first means a stray send would have reached the gateway before
    // the count is read.
    ASSERT_TRUE(waitForReplies());
    EXPECT_EQ(gateway.calls().size(), 1u) << "nothing was sent";
  }
}

TEST_F(MainGatewayCache, FailUseCacheAnswersAfterARefusedConnection) {
  auto setup = userInfo();
  setup->failUseCache = true;
  ASSERT_FALSE(roundTrip(setup)->last().error);
  // With the gateway stopped, connections are refused, so any answer below must come from the
  // cache.
  gateway.stop();

  auto again = userInfo();
  again->failUseCache = true;
  const auto answered = roundTrip(again)->last();
  ASSERT_FALSE(answered.error) << answered.error->message;
  EXPECT_EQ(*answered.result.json(), MainGatewayServer::sampleProfile("mrv_user01"));

  // A different pin gives a different cache address, so there is nothing to fall back on and the
  // refused connection is reported.
  auto other = describe("newUserInfo", Json{{"pin", "someone_else"}});
  other->failUseCache = true;
  const auto missed = roundTrip(other)->last();
  ASSERT_TRUE(missed.error) << "other parameters, another entry";
  EXPECT_EQ(missed.error->code, sys::kHttpConnectionFailure);
}

TEST_F(MainGatewayCache, PostEntrySurvivesARestartAndAGetEntryDoesNot) {
  for (const std::string method : {"GET", "POST"}) {
    auto setup = describe("cartInfo" + method, Json{{"pin", "mrv_user01"}}, method);
    setup->shouldCache = true;
    // The reply echoes the method, so after the restart each answer shows which entry it came
    // from.
    gateway.answerRaw(setup->functionId, Reply::json(R"({"code":"0","method":")" + method + "\"}"));
    ASSERT_FALSE(roundTrip(setup)->last().error);
  }
  // A restart: the client goes (writing its file), and the next one reads it.
  sys::HttpClient::setSharedForTesting(nullptr);
  gateway.clearCalls();

  for (const std::string method : {"GET", "POST"}) {
    auto setup = describe("cartInfo" + method, Json{{"pin", "mrv_user01"}}, method);
    setup->shouldCache = true;
    // Both requests run after the restart; only the GET has to reach the gateway again.
    const auto outcome = roundTrip(setup);
    EXPECT_EQ((*outcome->last().result.json())["method"], method);
  }
  EXPECT_EQ(gateway.calls("cartInfoPOST").size(), 0u) << "the POST reply came from the file";
  EXPECT_EQ(gateway.calls("cartInfoGET").size(), 1u) << "a GET reply lasts the session only";
}

TEST(MainGatewayCacheAddress, SameForGetAndPostAndMadeOfAddressOperationAndParams) {
  struct Case {
    std::string functionId;
    Json params;
    std::string address;
  };
  const std::string url = "https://gw.mirevo.com/client.action?functionId=";
  // Params are encoded as in URLQueryEncoder, sorted without case and with nested keys bracketed,
  // and joined to the operation with &. With empty params the address is the URL plus the
  // operation, and nothing else.
  const Case cases[] = {
      {"newUserInfo", Json{{"pin", "p 1"}}, url + "newUserInfo&pin=p%201"},
      {"newUserInfo", Json::object(), url + "newUserInfo"},
      {"", Json::object(), url},
      {"list", Json{{"b", 2}, {"A", {{"y", true}, {"X", nullptr}}}},
       url + "list&A%5BX%5D=&A%5By%5D=1&b=2"},
  };
  for (const auto& c : cases) {
    for (const std::string method : {"GET", "POST"}) {
      auto setup = RequestSetupModel::model();
      setup->serverURL = url;
      setup->functionId = c.functionId;
      setup->params = c.params;
      setup->reqeustMethod = method;
      EXPECT_EQ(QZNetwork::cacheAddressForSetup(*setup), c.address) << method;
    }
  }
}

}  // namespace
}  // namespace mirevo::testing
