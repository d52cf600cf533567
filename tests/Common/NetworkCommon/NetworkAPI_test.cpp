/*
 * Checks how NetworkAPI turns one set of request parameters into an HTTP request: which base
 * address is used, how the function id and the fields join onto it, and what form, timeout,
 * headers and flags each method gets. paramsWith builds one fixed parameter set whose values need
 * percent-encoding, so every expected address shows them encoded. The parameterised cases set the
 * gateway setting first, because a request without its own url takes its base from that setting.
 * Queued requests are checked separately because they drop the signature and headers and always
 * join with an ampersand.
 */
#include "Common/NetworkCommon/NetworkAPI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/Settings.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Fills every field with values holding quotes, a space, a slash and an equals sign, so the GET
// cases show each one percent-encoded; only the method and url vary between callers.
NetworkAPIParams paramsWith(const std::string& method, std::optional<std::string> url) {
  NetworkAPIParams params;
  params.body = R"({"a":"x y"})";
  params.method = method;
  params.url = std::move(url);
  params.specialParams = Json{{"client", "rvkios"}};
  params.sign = Json{{"st", "1"}, {"sign", "s/="}};
  params.functionId = "order/submit";
  params.identifier = "id-1";
  params.requestHeader = Json{{"X-Trace", "7"}};
  return params;
}

// One row of the address table: a readable name for the test id, the method, the parameters' own
// url (or none, to fall back to the gateway setting) and the full address expected.
struct AddressCase {
  const char* name;
  const char* method;
  std::optional<std::string> url;
  const char* expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class DriverAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DriverAddresses, FollowTheBaseAddressAndMethod) {
  const auto& c = GetParam();
  // Set before building, since the two cases without a url take their base address from this
  // setting.
  sys::Settings::overrideForTesting("MAIN_GATEWAY_URL", "https://gw.test/client.action?functionId=");
  const auto request = NetworkAPI::requestWithFunName("order/submit", paramsWith(c.method, c.url));
  EXPECT_EQ(request.url, c.expected);
  EXPECT_EQ(request.method, c.method);
}

// The rows show the join rule: a base ending in "functionId=" gets the function id and then "&"
// before the fields, while a base ending in "/" gets the function id as a path segment and "?"
// starts the query; a POST puts no fields in the address.
INSTANTIATE_TEST_SUITE_P(
    Forms, DriverAddresses,
    ::testing::Values(
        AddressCase{"PostHasNoQuery", "POST", std::nullopt,
                    "https://gw.test/client.action?functionId=order/submit"},
        AddressCase{"GetJoinsWithAmpersand", "GET", std::nullopt,
                    "https://gw.test/client.action?functionId=order/submit"
                    "&body=%7B%22a%22%3A%22x%20y%22%7D&client=rvkios&st=1&sign=s%2F%3D"},
        AddressCase{"GetOnAPathStartsTheQuery", "GET", "https://other.test/api/",
                    "https://other.test/api/order/submit"
                    "?body=%7B%22a%22%3A%22x%20y%22%7D&client=rvkios&st=1&sign=s%2F%3D"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriverRequests, PostCarriesEveryFieldInItsFormAndTheHeaders) {
  const auto request = NetworkAPI::requestWithFunName("order/submit", paramsWith("POST", "https://gw.test/c?functionId="));
  // The form lists body first, then the specialParams fields, then the sign fields, each left
  // unencoded and in that order.
  EXPECT_THAT(request.form, ElementsAre(Pair("body", R"({"a":"x y"})"), Pair("client", "rvkios"),
                                        Pair("st", "1"), Pair("sign", "s/=")));
  // POST waits 30 seconds and GET 10; the GET form stays empty because its fields travel in the
  // address.
  EXPECT_EQ(request.timeout, sys::Seconds(30));
  EXPECT_EQ(sys::fieldValue(request.headers, "X-Trace"), "7");
  EXPECT_TRUE(request.carriesSecrets);
  const auto get = NetworkAPI::requestWithFunName("order/submit", paramsWith("GET", "https://gw.test/c?functionId="));
  EXPECT_EQ(get.timeout, sys::Seconds(10));
  EXPECT_TRUE(get.form.empty());
}

TEST(DriverRequests, QueuedRequestsCarryNoSignatureNoHeadersAndAlwaysJoinWithAmpersand) {
  const auto get = NetworkAPI::queuedRequestWithFunName("order/list", paramsWith("GET", "https://gw.test/api/"));
  // Even on a path base the queued address joins with "&", not "?", and carries only body and the
  // specialParams fields, with no "st" or "sign".
  EXPECT_EQ(get.url, "https://gw.test/api/order/list&body=%7B%22a%22%3A%22x%20y%22%7D&client=rvkios");
  EXPECT_FALSE(sys::fieldValue(get.headers, "X-Trace"));
  const auto post = NetworkAPI::queuedRequestWithFunName("order/list", paramsWith("POST", "https://gw.test/api/"));
  EXPECT_THAT(post.form, ElementsAre(Pair("body", R"({"a":"x y"})"), Pair("client", "rvkios")));
}

// With no url in the parameters, the base address is the configured setting, unchanged.
TEST(DriverRequests, ConfiguredGatewayWhenNothingNamesAnother) {
  sys::Settings::overrideForTesting("MAIN_GATEWAY_URL", "https://gw.test/client.action?functionId=");
  EXPECT_EQ(NetworkAPI::baseAddress(paramsWith("GET", std::nullopt)),
            "https://gw.test/client.action?functionId=");
}

}  // namespace
}  // namespace mirevo
