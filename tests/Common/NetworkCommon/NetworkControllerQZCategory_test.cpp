/*
 * Checks three helpers of NetworkControllerQZCategory: readReply, which parses a reply text, reads
 * its "code" and maps it to an error; buildUpParamsWithRequestSetup, which turns a
 * RequestSetupModel into NetworkAPIParams; and cacheKey. The code table is a parameterised list of
 * reply texts, each with the code, error and object it should give. Several parameter tests set
 * state on the CPACPSManager and SecurityManager singletons before building, because the builder
 * reads from them. A reply with code 6 is special: its "des" field is deciphered with the key
 * passed in, and the inner object is judged instead.
 */
#include "Common/NetworkCommon/NetworkControllerQZCategory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Common/NetworkCommon/CPACPSManager.h"
#include "Common/NetworkCommon/DES.h"
#include "Common/NetworkCommon/SecurityManager.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;

// ---------------------------------------------------------------- the code table

struct CodeCase {
  // The raw reply text handed to readReply.
  const char* reply;
  // The code as text, exactly as it appeared, or none when the top level holds no string or number
  // "code".
  std::optional<std::string> responseCode;
  std::optional<sys::Error> error;  // nothing: success
  // Whether readReply should yield a parsed JSON value at all; false only when the text does not
  // parse.
  bool object;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.reply; }

class DelegateCodeTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DelegateCodeTable, JudgesTheReplyCodeAsText) {
  const auto& c = GetParam();
  const auto reply = NetworkControllerQZCategory::readReply(c.reply, "order/submit", std::nullopt);
  EXPECT_EQ(reply.responseCode, c.responseCode);
  EXPECT_EQ(reply.object.has_value(), c.object);
  EXPECT_EQ(reply.error ? std::optional(reply.error->error) : std::nullopt, c.error);
  // Only code 12 puts the function id in userInfo; every other error must leave userInfo empty.
  if (reply.error && reply.error->error.code == 12) {
    EXPECT_EQ(reply.error->userInfo, Json::parse(R"({"functionId":"order/submit"})"));
  } else if (reply.error) {
    EXPECT_TRUE(reply.error->userInfo.empty());
  }
}

// Builds the error that a known server code maps to, in the server error domain.
sys::Error server(int code, const char* message) { return {"ServerReturnErrorDomain", code, message}; }

// The rows show that a string code and a number code count alike. Codes 5, 6 (without a usable
// "des") and " 3" with its leading space all map to the unknown code 2. A null code, a missing
// code or a top-level array also give code 2 but still yield an object. Any text that is not JSON,
// including an empty one or one starting with a space, gives the parser error and no object.
INSTANTIATE_TEST_SUITE_P(
    Codes, DelegateCodeTable,
    ::testing::Values(
        CodeCase{R"({"code":"0","result":{}})", "0", std::nullopt, true},
        CodeCase{R"({"code":0})", "0", std::nullopt, true},
        CodeCase{R"({"code":"-1"})", "-1", server(-1, "系统错误"), true},
        CodeCase{R"({"code":"-2"})", "-2", server(-2, "网络异常"), true},
        CodeCase{R"({"code":"1"})", "1", server(1, "参数错误"), true},
        CodeCase{R"({"code":"2"})", "2", server(2, "未知错误"), true},
        CodeCase{R"({"code":"3"})", "3", server(3, "用户没有登录"), true},
        CodeCase{R"({"code":"4"})", "4", server(4, "非法登录"), true},
        CodeCase{R"({"code":"7"})", "7", server(7, "加密失败"), true},
        CodeCase{R"({"code":"8"})", "8", server(8, "需要key"), true},
        CodeCase{R"({"code":"9"})", "9", server(9, "没有生成指纹。需要先调用key接口得到指纹"), true},
        CodeCase{R"({"code":"10"})", "10", server(10, "envelopeKey错误"), true},
        CodeCase{R"({"code":"11"})", "11", server(11, "解密失败"), true},
        CodeCase{R"({"code":"12"})", "12", server(12, "需要修改加密状态"), true},
        CodeCase{R"({"code":"20"})", "20", server(20, "登记访问时，该设备没有注册。需要调用注册接口"), true},
        CodeCase{R"({"code":"5"})", "5", server(2, "未知错误"), true},
        CodeCase{R"({"code":"6"})", "6", server(2, "未知错误"), true},
        CodeCase{R"({"code":" 3"})", " 3", server(2, "未知错误"), true},
        CodeCase{R"({"code":null})", std::nullopt, server(2, "未知错误"), true},
        CodeCase{"{}", std::nullopt, server(2, "未知错误"), true},
        CodeCase{R"([{"code":"0"}])", std::nullopt, server(2, "未知错误"), true},
        CodeCase{"<html></html>", std::nullopt, sys::Error{"ParserJsonErrorDomain", 1, "无法解析JSON数据"},
                 false},
        CodeCase{"", std::nullopt, sys::Error{"ParserJsonErrorDomain", 1, "无法解析JSON数据"}, false},
        CodeCase{" {\"code\":\"0\"}", std::nullopt,
                 sys::Error{"ParserJsonErrorDomain", 1, "无法解析JSON数据"}, false}));

// A truncated object is rejected by the JSON parser itself, so the error is whatever the parser
// reports, never a server-domain one.
TEST(DelegateReplyReader, BrokenJsonGivesTheParsersOwnError) {
  const auto reply = NetworkControllerQZCategory::readReply(R"({"code":"0")", "f", std::nullopt);
  EXPECT_FALSE(reply.object);
  ASSERT_TRUE(reply.error);
  EXPECT_NE(reply.error->error.domain, "ServerReturnErrorDomain");
}

// The third argument of readReply is the key: with the right one, the inner object replaces the
// outer one for judging, while responseCode keeps the outer "6".
TEST(DelegateReplyReader, CodeSixIsJudgedByItsDecipheredObject) {
  const std::string key = "k3y-5e55";
  // Enciphers with the same DES helper used for deciphering, so the test needs no fixed
  // ciphertext.
  const auto des = [&](const std::string& plain) {
    return DES::doCipher(plain, key, DES::kEncrypt).value();
  };
  const std::string success = R"({"code":"6","des":")" + des(R"({"code":"0","result":{"n":1}})") + "\"}";
  auto reply = NetworkControllerQZCategory::readReply(success, "f", key);
  EXPECT_EQ(reply.responseCode, "6") << "the outer code stays";
  EXPECT_FALSE(reply.error);
  EXPECT_EQ(reply.object, Json::parse(R"({"code":"0","result":{"n":1}})"));

  // The inner code decides the error: an inner "3" gives error 3 even though the outer code was 6.
  const std::string refused = R"({"code":"6","des":")" + des(R"({"code":"3"})") + "\"}";
  reply = NetworkControllerQZCategory::readReply(refused, "f", key);
  EXPECT_EQ(reply.error->error.code, 3);

  // Without the session key, or with another, the reply stays as it came.
  for (const std::optional<std::string>& other : {std::optional<std::string>(), std::optional<std::string>("wrongkey")}) {
    // Without the key, or with a wrong one, the outer object is kept, so code 6 falls to the
    // unknown error 2 and "des" is still present.
    reply = NetworkControllerQZCategory::readReply(success, "f", other);
    EXPECT_EQ(reply.error->error.code, 2);
    EXPECT_TRUE(reply.object->contains("des"));
  }
}

// ---------------------------------------------------------------- parameters

NetworkAPIParams built(const QZRequestSetup& setup) {
  // Asserts that the result both exists and is ok: an empty optional means the description is not
  // to be sent, and a result that is not ok means it could not be built.
  const auto params = NetworkControllerQZCategory::buildUpParamsWithRequestSetup(setup);
  EXPECT_TRUE(params && params->ok());
  return params->value();
}

// Collects key names in the order items() yields them, so ElementsAre also checks their order.
std::vector<std::string> namesOf(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

// The body rules: null params give "{}", objects and arrays give their JSON text, a string is used
// as it is, and another type such as a number gives "".
TEST(DelegateParams, BodyIsTheJsonTextOfTheParamsOrTheTextItself) {
  RequestSetupModel setup;
  setup.functionId = "order/submit";
  EXPECT_EQ(built(setup).body, "{}");
  setup.params = Json::array({Json{{"skuId", "1"}}});
  EXPECT_EQ(built(setup).body, R"([{"skuId":"1"}])");
  setup.params = "raw=text";
  EXPECT_EQ(built(setup).body, "raw=text");
  setup.params = 5;
  EXPECT_EQ(built(setup).body, "");
  // functionType 0 marks a description that is never sent, so no params come back at all.
  setup.functionType = 0;
  EXPECT_FALSE(NetworkControllerQZCategory::buildUpParamsWithRequestSetup(setup));
}

TEST(DelegateParams, CarryTheDescriptionsAddressMethodAndSignatureOverTheSentBody) {
  RequestSetupModel setup;
  setup.functionId = "order/submit";
  setup.params = Json{{"a", "1"}};
  // An empty method is expected to fall back to "GET".
  setup.reqeustMethod = "";
  setup.requestHeader = Json{{"X-Trace", "1"}};
  const auto params = built(setup);
  EXPECT_EQ(params.method, "GET");
  EXPECT_EQ(params.url, setup.serverURL);
  EXPECT_EQ(params.functionId, "order/submit");
  EXPECT_EQ(params.identifier, setup.identifier);
  EXPECT_EQ(params.requestHeader, setup.requestHeader);
  // The signature holds three fields in this order, and the default client fields number ten.
  EXPECT_THAT(namesOf(params.sign), ElementsAre("st", "sv", "sign"));
  EXPECT_EQ(namesOf(params.specialParams).size(), 10u) << "the client parameters";

  // Clearing signBlock and setting specialParams to false leave both the sign and specialParams
  // fields null.
  setup.signBlock = nullptr;
  setup.specialParams = false;
  const auto bare = built(setup);
  EXPECT_TRUE(bare.sign.is_null());
  EXPECT_TRUE(bare.specialParams.is_null());
}

// usid comes from the affiliate manager only when the description sets handleOpenURL and the
// manager's open-URL context is not empty; additionParams are applied after it, so a "usid" of
// their own replaces it.
TEST(DelegateParams, SpecialParamsAddVersionUsidAndTheCallersFieldsLast) {
  auto& affiliate = CPACPSManager::sharedCPACPSManager();
  affiliate.setHandleOpenURLContext(Json{{"HandleOpenURL_FunctionID", "tornil"}});
  affiliate.setUsid("u-42");
  RequestSetupModel setup;
  setup.functionId = "order/submit";
  setup.isUseQZAppClientVersion = true;
  setup.additionParams = Json{{"usid", "mine"}, {"extra", "1"}};
  auto fields = built(setup).specialParams;
  EXPECT_EQ(fields["clientVersion"], "3.6.1");
  EXPECT_EQ(fields["usid"], "mine") << "the description's own fields win";
  EXPECT_EQ(fields["extra"], "1");

  setup.additionParams = nullptr;
  EXPECT_FALSE(built(setup).specialParams.contains("usid")) << "only for descriptions that ask";
  setup.handleOpenURL = true;
  EXPECT_EQ(built(setup).specialParams["usid"], "u-42");
  affiliate.setHandleOpenURLContext(Json::object());
  EXPECT_FALSE(built(setup).specialParams.contains("usid")) << "not without a context";
}

TEST(DelegateParams, TypeFourEnciphersTheBodyWithTheSessionKeyAndSaysSo) {
  RequestSetupModel setup;
  setup.functionId = "order/submit";
  setup.params = Json{{"pin", "p1"}};
  setup.functionType = 4;
  // Type 4 needs a session key: without one the result exists but is not ok, so the body is never
  // sent unenciphered.
  const auto unbuilt = NetworkControllerQZCategory::buildUpParamsWithRequestSetup(setup);
  ASSERT_TRUE(unbuilt);
  EXPECT_FALSE(unbuilt->ok()) << "never sent in the clear without a session key";

  SecurityManager::sharedSecurityManager().setSessionKey("s3ss10nk");
  const auto params = built(setup);
  // Deciphering with the same key gives back the JSON text, which shows the whole body was
  // enciphered; the signature is then computed over the enciphered text.
  EXPECT_EQ(DES::doCipher(params.body, "s3ss10nk", DES::kDecrypt).value(), R"({"pin":"p1"})");
  EXPECT_EQ(params.specialParams["encrypted"], "true");
  EXPECT_NE(params.sign["sign"], Json()) << "signed over the enciphered body";
  // Type 3 sends the plain body and adds no "encrypted" flag.
  setup.functionType = 3;
  EXPECT_EQ(built(setup).body, R"({"pin":"p1"})");
  EXPECT_FALSE(built(setup).specialParams.contains("encrypted"));
}

// For a POST the key appends the params as a query, with values percent-encoded and "a" before "b"
// although "b" was set first, so two POSTs to one address with different params get different
// keys; a GET already has its fields in its url and is keyed by that url alone.
TEST(DelegateCacheKey, PostAddsTheQueryFormOfTheParams) {
  RequestSetupModel setup;
  setup.params = Json{{"b", "2"}, {"a", "x y"}};
  sys::HttpRequest request;
  request.url = "https://gw.test/client.action?functionId=f";
  request.method = "POST";
  EXPECT_EQ(NetworkControllerQZCategory::cacheKey(request, setup),
            "https://gw.test/client.action?functionId=f&a=x%20y&b=2");
  request.method = "GET";
  EXPECT_EQ(NetworkControllerQZCategory::cacheKey(request, setup), request.url);
}

}  // namespace
}  // namespace mirevo
