// The sample servers' access log: one line per answered request, with its
// time, peer, method, operation and status, and nothing of its query or body.
#include "tests/gateway/AccessLog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/HttpExchange.h"

namespace mirevo::testing {
namespace {

// Splits the text at newlines, and a final newline adds no empty entry, so the count equals the
// lines written.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AccessLog, NotesEachAnsweredRequestOnceWithoutItsQueryOrBody) {
  std::ostringstream out;
  // The log registers its listener with every loopback server, so the servers of peers made after
  // it are covered.
  const AccessLog log(out);
  SamplePeers peers;
  struct Case {
    std::string method;
    std::string url;
    std::string body;
    std::string noted;  // peer, method, operation and status, as the line ends
  };
  // Each case hides a secret in its query, body or parameters, and the last asks for a page the
  // picture server lacks, so a 404 must be noted as well.
  const Case cases[] = {
      {"GET", peers.productGateway.gatewayUrl() + "cart/query&body=%7B%7D&mrvPin=mrv_user01", "",
       "product-gateway GET cart/query 200"},
      {"POST", peers.productGateway.gatewayUrl() + "order/submitOrder",
       "body=%7B%22pwd%22%3A%22hunter2%22%7D&mrvPin=mrv_user01&signKey=0123ABCD",
       "product-gateway POST order/submitOrder 200"},
      {"GET", peers.mainGateway.gatewayUrl() + "newUserInfo&pin=korvo_xiaoming&sign=c2lnbmVk", "",
       "main-gateway GET newUserInfo 200"},
      {"GET", peers.geocoder.settings().front().second + "/ws/geocoder/v1/?get_poi=0&key=GEOKEY42&location=39.9,116.4",
       "", "geocoder GET /ws/geocoder/v1/ 200"},
      {"GET", peers.pictures.url("/ware/100001.png"), "", "pictures GET /ware/100001.png 200"},
      {"GET", peers.pictures.url("/nowhere.html?ticket=T1CK3T"), "", "pictures GET /nowhere.html 404"},
  };
  for (const auto& c : cases) {
    sys::HttpRequest request;
    request.method = c.method;
    request.url = c.url;
    // Only the POST case has a body, and it is sent form-encoded.
    if (!c.body.empty()) {
      request.body = c.body;
      request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    // Any reply will do here; the status that matters is the one the log notes.
    ASSERT_TRUE(exchange(request).has_value()) << c.url;
  }

  const auto lines = linesOf(out.str());
  ASSERT_EQ(lines.size(), std::size(cases)) << out.str();
  // Taken after all requests, so the check assumes they all fall within the same second by the
  // servers' clock.
  const std::string now = server_clock::secondText(server_clock::now()) + " +0800";
  // Compared in order, so each request must be noted exactly once and in the order sent.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], now + " " + cases[i].noted);
  }
  // Searched in the whole output, so a secret may not appear on any line.
  for (const char* secret : {"mrv_user01", "korvo_xiaoming", "hunter2", "0123ABCD", "c2lnbmVk", "GEOKEY42", "T1CK3T"}) {
    EXPECT_EQ(out.str().find(secret), std::string::npos) << secret;
  }
}

TEST(AccessLog, NotesNothingOnceItEnds) {
  std::ostringstream out;
  SamplePeers peers;
  { const AccessLog log(out); }
  // The log above is already destroyed, so its listener was cleared before this request is
  // answered.
  sys::HttpRequest request;
  request.url = peers.pictures.url("/ware/100001.png");
  ASSERT_TRUE(exchange(request).has_value());
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace mirevo::testing
