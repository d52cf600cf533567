/*
 * Checks the static pieces of the gateway worker without any network. It covers the defaults of a
 * fresh request description, how a zero time-out is read, which reply texts the JSON parser
 * accepts and with which error, how GET fields are joined to an address that has no function id,
 * and how POST bodies are filled. Each test calls BrisaNetWorkBase directly with hand-built setups
 * or field objects, so none of them needs the loopback gateway fixture.
 */
#include "Common/NetworkCommon/BrisaNetWorkBase.h"

#include <gtest/gtest.h>

#include <string>

#include "Common/CommonUtilityTable.h"
#include "platform/sys/Settings.h"

namespace mirevo {
namespace {

TEST(GatewayDescription, NewDescriptionHasTheDefaults) {
  // The override is set before model() is called, so the new description's serverURL is read from
  // it.
  sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", "https://gw.test/client?functionId=");
  const auto setup = BrisaRequestSetupModel::model();
  EXPECT_EQ(setup->serverURL, "https://gw.test/client?functionId=");
  EXPECT_TRUE(setup->params.is_object());
  EXPECT_TRUE(setup->params.empty());
  EXPECT_EQ(setup->reqeustMethod, "GET");
  EXPECT_EQ(setup->timeOutSeconds, 30.0);
  EXPECT_TRUE(setup->isMrvService);
  EXPECT_TRUE(setup->specialParams.is_null());
  EXPECT_TRUE(setup->requestHeader.is_null());
}

TEST(GatewayDescription, ZeroTimeOutMeansThirtySeconds) {
  // Only exactly zero counts as unset: 0.0 becomes 30 seconds, while 12.5 passes through
  // unchanged.
  for (const auto& [given, expected] : {std::pair{0.0, 30.0}, std::pair{12.5, 12.5}}) {
    BrisaRequestSetup setup;
    setup.timeOutSeconds = given;
    const auto request = BrisaNetWorkBase::createRequestInstanceWithSetup(setup, Json{{"method", "GET"}});
    EXPECT_DOUBLE_EQ(request.timeout.count(), expected);
  }
}

struct ParseCase {
  const char* name;
  std::string text;
  bool value;
  std::optional<std::pair<std::string, int>> error;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class GatewayReplyParser : public ::testing::TestWithParam<ParseCase> {};

TEST_P(GatewayReplyParser, FollowsTheReplyRules) {
  const auto& c = GetParam();
  std::optional<sys::Error> error;
  // The value and the error come back separately, so a case can have both; the empty containers
  // below return their value together with code 2.
  const auto value = BrisaNetWorkBase::parserJsonWithData(c.text, error);
  EXPECT_EQ(value.has_value(), c.value);
  ASSERT_EQ(error.has_value(), c.error.has_value()) << (error ? error->message : "");
  if (error) {
    EXPECT_EQ(error->domain, c.error->first);
    EXPECT_EQ(error->code, c.error->second);
  }
}

// Deep enough that the reader itself refuses the text: TooDeep expects a reader-domain error, not
// the parser's own code 1.
const std::string kDeep = std::string(5000, '[') + std::string(5000, ']');

// Reading the table: a leading or trailing newline, empty text, mismatched brackets or a bare
// number gives ParserJsonErrorDomain code 1. A bracketed text that the reader refuses, such as a
// trailing comma, gives the reader's domain. Code 2 follows the exact text "{}" or "[]", since "{
// }" parses to the same empty object yet has no error.
INSTANTIATE_TEST_SUITE_P(
    Rules, GatewayReplyParser,
    ::testing::Values(ParseCase{"Object", R"({"code":"0"})", true, std::nullopt},
                      ParseCase{"Array", "[1]", true, std::nullopt},
                      ParseCase{"EmptyObjectComesWithItsValue", "{}", true, std::pair{"ParserJsonErrorDomain", 2}},
                      ParseCase{"EmptyArrayComesWithItsValue", "[]", true, std::pair{"ParserJsonErrorDomain", 2}},
                      ParseCase{"BlankInsideBraces", "{ }", true, std::nullopt},
                      ParseCase{"NewLineBefore", "\n{}", false, std::pair{"ParserJsonErrorDomain", 1}},
                      ParseCase{"TrailingNewLine", "{}\n", false, std::pair{"ParserJsonErrorDomain", 1}},
                      ParseCase{"Empty", "", false, std::pair{"ParserJsonErrorDomain", 1}},
                      ParseCase{"MismatchedBrackets", "{1]", false, std::pair{"ParserJsonErrorDomain", 1}},
                      ParseCase{"Number", "42", false, std::pair{"ParserJsonErrorDomain", 1}},
                      ParseCase{"ReaderError", "{\"a\":1,}", false, std::pair{kJsonReaderErrorDomain, 1}},
                      ParseCase{"TooDeep", kDeep, false, std::pair{kJsonReaderErrorDomain, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the mrv flag there is no body field, so the base address alone picks the separator. An
// address ending in "?" or "&" takes the fields directly, one that already has a query gets "&",
// and a bare path gets "?".
TEST(GatewayWorker, GetFieldsJoinAnAddressWithoutFunctionIdWithTheRightSeparator) {
  struct Case {
    const char* base;
    const char* url;
  };
  const Case cases[] = {
      {"https://a.test/suggest?", "https://a.test/suggest?x=1&y=2"},
      {"https://a.test/geo?key=K&location=1.5,2.5", "https://a.test/geo?key=K&location=1.5,2.5&x=1&y=2"},
      {"https://a.test/geo?key=K&", "https://a.test/geo?key=K&x=1&y=2"},
      {"https://a.test/plain", "https://a.test/plain?x=1&y=2"},
  };
  BrisaRequestSetup setup;
  setup.isMrvService = false;
  for (const auto& c : cases) {
    const Json fields{{"method", "GET"}, {"serverUrl", c.base}, {"specialParams", Json{{"x", "1"}, {"y", "2"}}}};
    EXPECT_EQ(BrisaNetWorkBase::createRequestInstanceWithSetup(setup, fields).url, c.url) << c.base;
  }
  // A first field left out still leaves one separator.
  const Json gap{{"method", "GET"}, {"serverUrl", "https://a.test/plain"}, {"specialParams", Json{{"n", 1}, {"x", "1"}}}};
  // The number field n is not written, so only x follows the single "?".
  EXPECT_EQ(BrisaNetWorkBase::createRequestInstanceWithSetup(setup, gap).url, "https://a.test/plain?x=1");
}

TEST(GatewayWorker, PostFormGetsDictionaryEntriesAndTextBodies) {
  sys::HttpRequest request;
  // The entry with an empty key is skipped, and a number becomes its decimal text: 2.5 is sent as
  // "2.5".
  BrisaNetWorkBase::setupRequestByPostWithRequest(request, Json{{"a", "1"}, {"", "skipped"}, {"n", 2.5}});
  EXPECT_EQ(request.form, (sys::HttpFields{{"a", "1"}, {"n", "2.5"}}));
  // A string params becomes the raw body. The later integer 7 leaves that body as "raw", so params
  // that are neither a dictionary nor text add nothing.
  BrisaNetWorkBase::setupRequestByPostWithRequest(request, "raw");
  BrisaNetWorkBase::setupRequestByPostWithRequest(request, 7);
  EXPECT_EQ(request.body, "raw");
}

}  // namespace
}  // namespace mirevo
