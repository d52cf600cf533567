// What the main-gateway client and worker build from a description, before
// anything is sent: request keys, query strings, fields and HTTP requests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/QZNetwork.h"
#include "Common/NetworkCommon/QZNetworkBase.h"
#include "Common/URLQueryEncoder.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The default URL ends in "f=", so the operation is appended with nothing in between, both in keys
// and in built addresses.
std::shared_ptr<RequestSetupModel> describe(std::string functionId, Json params,
                                            std::string url = "https://gw/c?f=") {
  auto setup = RequestSetupModel::model();
  setup->functionId = std::move(functionId);
  setup->params = std::move(params);
  setup->serverURL = std::move(url);
  return setup;
}

TEST(QZNetworkKey, Md5OfAddressOperationAndParamsText) {
  struct Case {
    std::string functionId;
    Json params;
    std::string url;
    std::optional<std::string> text;  // what is digested; none: no key
  };
  // The key digests the URL, then the operation, then the params as JSON text, with slashes
  // escaped as \/. An empty object adds nothing, and an empty URL leaves the operation alone. With
  // no operation and params that are empty or not an object, there is no key.
  const Case cases[] = {
      {"newUserInfo", Json{{"pin", "a/b"}},
       "https://gw/c?f=", R"(https://gw/c?f=newUserInfo{"pin":"a\/b"})"},
      {"newUserInfo", Json::object(), "https://gw/c?f=", "https://gw/c?f=newUserInfo"},
      {"", Json{{"pin", "p"}}, "https://gw/c?f=", R"(https://gw/c?f={"pin":"p"})"},
      {"newUserInfo", Json::object(), "", "newUserInfo"},
      {"", Json::object(), "https://gw/c?f=", std::nullopt},
      {"", Json::array({1}), "https://gw/c?f=", std::nullopt},
  };
  for (const auto& c : cases) {
    // The expected digest is computed from the text wrapped as a Json string; an entry with no
    // text expects no key.
    const auto expected = c.text ? commonUtilityTable.md5LowerHex(Json(*c.text)) : std::nullopt;
    EXPECT_EQ(QZNetwork::keyForSetup(*describe(c.functionId, c.params, c.url)), expected)
        << c.functionId << " " << c.params.dump();
  }
  // The method takes no part: a GET and a POST of the same request share a key.
  auto get = describe("x", Json{{"a", 1}});
  get->reqeustMethod = "GET";
  EXPECT_EQ(QZNetwork::keyForSetup(*get), QZNetwork::keyForSetup(*describe("x", Json{{"a", 1}})));
}

TEST(URLQueryEncoder, NamesSortedWithoutCaseNestedInBracketsEachPartEncoded) {
  struct Case {
    Json params;
    std::string query;
  };
  // Names are sorted without regard to case, and ties keep their insertion order. Spaces, & and =
  // are percent-encoded, and UTF-8 text is encoded byte by byte. Nested objects become name[key]
  // with the inner keys sorted too, so Y comes before z. Lists repeat name[], null gives an empty
  // value, true gives 1, and empty containers or a non-object top level give no text.
  const Case cases[] = {
      {Json{{"b", "2"}, {"a", "1"}}, "a=1&b=2"},
      {Json{{"b", 1}, {"B", 2}, {"a", 3}, {"A", 4}}, "a=3&A=4&b=1&B=2"},  // ties keep their order
      {Json{{"pin", "p 1&x=y"}}, "pin=p%201%26x%3Dy"},
      {Json{{"名", "花"}}, "%E5%90%8D=%E8%8A%B1"},
      {Json{{"o", {{"z", 1}, {"Y", {{"k", "v"}}}}}}, "o%5BY%5D%5Bk%5D=v&o%5Bz%5D=1"},
      {Json{{"l", {"x", 2}}}, "l%5B%5D=x&l%5B%5D=2"},
      {Json{{"n", nullptr}, {"t", true}, {"d", 1.5}}, "d=1.5&n=&t=1"},
      {Json{{"e", Json::object()}, {"f", Json::array()}}, ""},
      {Json::object(), ""},
      {Json::array({1, 2}), ""},
      {"text", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(URLQueryEncoder::queryString(c.params), c.query) << c.params.dump();
}

TEST(QZNetworkParams, BuiltFieldsCarryClientFieldsMarketingIdAndASignatureOfTheBodyText) {
  auto setup = describe("newUserInfo", Json{{"pin", "p/1"}});
  // The client fields supply usid "old". The marketing callback's usid "u9" replaces it in
  // specialParams, and client is kept.
  setup->specialParamsBlock = [](const QZRequestSetup&) {
    return Json{{"client", "rvkios"}, {"usid", "old"}};
  };
  setup->marketUsidBlock = [](const QZRequestSetup&) { return Json{{"usid", "u9"}}; };
  Json signedFields;
  // The signer receives only the operation and the body text; whatever object it returns is stored
  // as sign.
  setup->signBlock = [&signedFields](const Json& fields) -> std::optional<Json> {
    signedFields = fields;
    return Json{{"st", "1"}, {"sv", "1"}, {"sign", "s"}};
  };
  const auto built = QZNetwork::buildUpParamsWithRequestSetup(*setup);
  ASSERT_TRUE(built);
  // No method was set on the setup, so POST is the model's own default.
  EXPECT_EQ(built->method, "POST");
  EXPECT_EQ(built->url, "https://gw/c?f=");
  EXPECT_EQ(built->body, setup->params);
  EXPECT_EQ(built->specialParams, (Json{{"client", "rvkios"}, {"usid", "u9"}}));
  EXPECT_EQ(signedFields, (Json{{"functionId", "newUserInfo"}, {"body", R"({"pin":"p\/1"})"}}));
  EXPECT_EQ(built->sign["sign"], "s");

  // An empty method falls back to GET.
  setup->reqeustMethod.clear();
  EXPECT_EQ(QZNetwork::buildUpParamsWithRequestSetup(*setup)->method, "GET");
  setup->specialParamsBlock = nullptr;
  EXPECT_TRUE(QZNetwork::buildUpParamsWithRequestSetup(*setup)->specialParams.is_null())
      << "the marketing callback is consulted only beside the client fields";
  // An empty server URL yields no built parameters at all.
  setup->serverURL.clear();
  EXPECT_FALSE(QZNetwork::buildUpParamsWithRequestSetup(*setup));
}

TEST(QZNetworkParams, EmptyParamsAreSignedAsBracesAndAMissingOperationIsNotSigned) {
  auto setup = describe("cartInfo", Json::object());
  Json signedFields;
  setup->signBlock = [&signedFields](const Json& fields) -> std::optional<Json> {
    signedFields = fields;
    return std::nullopt;
  };
  const auto built = QZNetwork::buildUpParamsWithRequestSetup(*setup);
  // Empty params are still signed, as the text {}.
  EXPECT_EQ(signedFields["body"], "{}");
  // The built body stays null for an empty object, while the signer still received {}.
  EXPECT_TRUE(built->body.is_null());
  EXPECT_TRUE(built->sign.is_null()) << "no signature when the signer gives none";

  signedFields = nullptr;
  // With no operation, the signer is never called, so signedFields stays null.
  setup->functionId.clear();
  QZNetwork::buildUpParamsWithRequestSetup(*setup);
  EXPECT_TRUE(signedFields.is_null());
}

// ---------------------------------------------------------------- the HTTP request

QZRequestParams params(std::string method) {
  // Fills every group, so the request tests can see the order in which the groups are joined.
  QZRequestParams p;
  p.method = std::move(method);
  p.url = "https://gw/client.action?functionId=";
  p.functionId = "newUserInfo";
  p.body = Json{{"pin", "a b"}};
  p.specialParams = Json{{"client", "rvkios"}, {"screen", "640*1136"}};
  p.sign = Json{{"st", "17"}, {"sv", "1"}, {"sign", "x-_"}};
  return p;
}

TEST(QZNetworkBaseRequest, GetCarriesTheGroupsInOrderInItsQuery) {
  auto setup = describe("newUserInfo", Json::object());
  // The list value is not expanded into list[] pairs; it travels as its JSON text [1,"\/"] and is
  // then percent-encoded.
  setup->additionParams = Json{{"client", "extra"}, {"list", {1, "/"}}};
  const auto request = QZNetworkBase::createRequestInstanceWithSetup(*setup, params("GET"));
  EXPECT_EQ(request.method, "GET");
  // The order is operation, body JSON, addition fields in insertion order, client fields, then the
  // signature. client therefore appears twice, and * is encoded as %2A while - and _ stay as they
  // are.
  EXPECT_EQ(request.url,
            "https://gw/"
            "client.action?functionId=newUserInfo&body=%7B%22pin%22%3A%22a%20b%22%7D&client=extra"
            "&list=%5B1%2C%22%5C%2F%22%5D&client=rvkios&screen=640%2A1136&st=17&sv=1&sign=x-_");
  EXPECT_EQ(request.timeout.count(), 10);
  EXPECT_TRUE(request.form.empty());
  // A GET carries the signature in its address, and carriesSecrets records that.
  EXPECT_TRUE(request.carriesSecrets);
}

TEST(QZNetworkBaseRequest, PostCarriesEveryFieldInItsFormTheLaterValueWinning) {
  auto setup = describe("newUserInfo", Json::object());
  // additionParams and specialParams both have client; in the form, the later value from
  // specialParams wins.
  setup->additionParams = Json{{"client", "extra"}, {"n", 3}};
  setup->requestHeader = Json{{"X-Trace", "t1"}};
  auto built = params("POST");
  built.requestHeader = setup->requestHeader;
  const auto request = QZNetworkBase::createRequestInstanceWithSetup(*setup, built);
  EXPECT_EQ(request.method, "POST");
  // Only the operation stays in a POST address; every other field moves into the form.
  EXPECT_EQ(request.url, "https://gw/client.action?functionId=newUserInfo");
  // body comes first. The merged client and addition fields keep insertion order with one client
  // entry, and the signature fields follow in the order the signer gave them.
  EXPECT_THAT(request.form, ElementsAre(Pair("body", R"({"pin":"a b"})"), Pair("client", "rvkios"),
                                        Pair("n", "3"), Pair("screen", "640*1136"),
                                        Pair("st", "17"), Pair("sv", "1"), Pair("sign", "x-_")));
  EXPECT_EQ(request.timeout.count(), 30);
  EXPECT_EQ(sys::fieldValue(request.headers, "X-Trace"), "t1");
  EXPECT_EQ(sys::fieldValue(request.headers, "User-Agent")->rfind("Brisa ", 0), 0u);

  // A null body still sends {} as the first form field.
  auto noBody = params("POST");
  noBody.body = nullptr;
  EXPECT_THAT(QZNetworkBase::createRequestInstanceWithSetup(*setup, noBody).form.front(),
              Pair("body", "{}"));
}

TEST(QZNetworkBaseRequest, PostBodyIsATextAsItStandsOrAFormOfAnObject) {
  sys::HttpRequest request;
  request.form = {{"old", "1"}};
  // A text body is sent exactly as written, and any earlier form fields are dropped.
  QZNetworkBase::setupRequestByPostWithRequest(request, "raw=1&b=2");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "raw=1&b=2");
  EXPECT_TRUE(request.form.empty());
  // An object becomes form fields, with a nested object written as its JSON text, and the raw body
  // is cleared.
  QZNetworkBase::setupRequestByPostWithRequest(request, Json{{"a", {{"b", 1}}}});
  EXPECT_TRUE(request.body.empty());
  EXPECT_THAT(request.form, ElementsAre(Pair("a", R"({"b":1})")));
}

}  // namespace
}  // namespace mirevo
