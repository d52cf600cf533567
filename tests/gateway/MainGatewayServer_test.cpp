/*
 * Drives the test gateway with hand-built newUserInfo requests over real HTTP, then checks both
 * the reply and the list of problems the gateway records for each call. The fixture builds a
 * correctly signed field list, and each case spoils one field. It is sent either as a GET query or
 * as a POST form. After every send the gateway's last recorded call is copied into `call` and its
 * record is cleared, so each check sees only that one request.
 */
#include "tests/gateway/MainGatewayServer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "platform/sys/HttpClient.h"
#include "tests/support/HttpExchange.h"

namespace mirevo::testing {
namespace {

// Requests written by hand, so the gateway's checks are seen to refuse what
// a faulty client would send.
class MainGatewayChecks : public ::testing::Test {
 protected:
  // A well-formed request's fields, in the order the client sends them.
  Fields wellFormed(const std::string& body = R"({"pin":"mrv_user01"})") {
    // Order matters: body comes first, then the client parameters, then st, sv and sign last,
    // which is why the failing cases find sign, sv and st by counting back from the end.
    Fields fields{{"body", body}};
    for (const char* name : MainGatewayServer::kClientParams) fields.emplace_back(name, "x");
    fields.emplace_back("st", "1700000000000");
    fields.emplace_back("sv", "1");
    fields.emplace_back("sign",
                        MainGatewayServer::signatureOf("1700000000000", "newUserInfo", body, "x"));
    return fields;
  }
  static std::string query(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
      // Every field, the first included, is preceded by "&", so the query is appended straight
      // after the operation name rather than after a "?".
      out += "&" + name + "=";
      for (unsigned char c : value) {
        static const char* kHex = "0123456789ABCDEF";
        // Only letters and digits pass through; every other byte becomes %XX in upper-case hex,
        // e.g. '{' (0x7B) gives 7 then 11, so "%7B".
        if (std::isalnum(c)) {
          out += static_cast<char>(c);
        } else {
          out += '%';
          out += kHex[c >> 4];
          out += kHex[c & 15];
        }
      }
    }
    return out;
  }
  // Sends and gives back the reply's text; the gateway's record of it in `call`.
  std::string send(const std::string& method, const Fields& fields, std::string address = "") {
    sys::HttpRequest request;
    request.method = method;
    request.headers = {{"User-Agent", "Brisa 1.0.0 (iPhone6,2; iOS 7.0; zh_CN)"}};
    if (address.empty()) address = gateway.gatewayUrl() + "newUserInfo";
    if (method == "GET") {
      request.url = address + query(fields);
    } else {
      request.url = address;
      request.form = fields;
    }
    const auto result = exchange(request);
    EXPECT_TRUE(result.has_value());
    // Relies on the gateway having recorded this request; clearing afterwards keeps the next
    // send's back() from reading a stale call.
    call = gateway.calls().back();
    gateway.clearCalls();
    return result && result->ok() ? result->value().body : "";
  }

  MainGatewayServer gateway;
  MainGatewayCall call;
};

TEST_F(MainGatewayChecks, WellFormedRequestsGetTheProfile) {
  for (const std::string method : {"GET", "POST"}) {
    const std::string reply = send(method, wellFormed());
    EXPECT_TRUE(call.problems.empty()) << method << ": " << reply;
    // The reply must be the gateway's sample profile for the pin, whichever way the fields travel.
    EXPECT_EQ(Json::parse(reply), MainGatewayServer::sampleProfile("mrv_user01"));
  }
  // Replacing the stored profile shows the reply is read from the gateway's state rather than
  // built fresh per request.
  gateway.setProfile("mrv_user01", Json{{"code", "0"}, {"userName", "changed"}});
  EXPECT_EQ(Json::parse(send("POST", wellFormed()))["userName"], "changed");
}

TEST_F(MainGatewayChecks, FaultyRequestsAreRefusedWithTheirProblem) {
  struct Case {
    const char* problem;
    std::string method;
    std::function<void(Fields&)> spoil;
  };
  const Case cases[] = {
      {"sign does not match", "GET", [](Fields& f) { f.back().second[0] ^= 1; }},
      {"sign does not match", "POST", [](Fields& f) { f[0].second = R"({"pin":"someone_else"})"; }},
      {"body is not the first field", "GET", [](Fields& f) { std::swap(f[0], f[1]); }},
      {"uuid is missing", "POST", [](Fields& f) { f.erase(f.begin() + 3); }},
      {"sv is not 1", "POST", [](Fields& f) { f[f.size() - 2].second = "2"; }},
      {"st is not a time", "GET", [](Fields& f) { f[f.size() - 3].second = "soon"; }},
      {"body is not a JSON object", "POST", [](Fields& f) { f[0].second = "[1]"; }},
  };
  // Each case starts from a fresh well-formed list so only its own spoil is wrong; the refusal's
  // code is "-1" and its msg must contain the named problem.
  for (const auto& c : cases) {
    Fields fields = wellFormed();
    c.spoil(fields);
    const Json reply = Json::parse(send(c.method, fields));
    EXPECT_EQ(reply["code"], "-1") << c.problem;
    EXPECT_NE(reply["msg"].get<std::string>().find(c.problem), std::string::npos) << reply["msg"];
  }
  // A POST whose address carries "&extra=1" must be flagged with exactly that one problem, the
  // form fields themselves being well formed.
  send("POST", wellFormed(), gateway.gatewayUrl() + "newUserInfo&extra=1");
  EXPECT_EQ(call.problems, std::vector<std::string>{"a POST carries fields in its address"});
}

TEST_F(MainGatewayChecks, UserInfoWithoutAPinIsRefused) {
  // An empty JSON object passes every request check, so the refusal comes from the operation
  // itself finding no pin.
  const Json reply = Json::parse(send("POST", wellFormed("{}")));
  EXPECT_TRUE(call.problems.empty());
  EXPECT_EQ(reply["code"], "-1");
}

}  // namespace
}  // namespace mirevo::testing
