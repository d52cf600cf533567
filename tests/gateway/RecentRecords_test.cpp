// The peers `make run` starts serve for as long as the user likes: each keeps
// only its latest requests, so their memory does not grow with every one,
// while the peers of a test keep every request for the test to read.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/HttpExchange.h"

namespace mirevo::testing {
namespace {

// One peer: where a request reaches it, and how many it holds.
struct Peer {
  const char* name;
  std::function<std::string(const SamplePeers&)> address;
  std::function<size_t(const SamplePeers&)> records;
};

const Peer kPeers[] = {
    {"product gateway", [](const SamplePeers& p) { return p.productGateway.gatewayUrl(); },
     [](const SamplePeers& p) { return p.productGateway.calls().size(); }},
    {"main gateway", [](const SamplePeers& p) { return p.mainGateway.url("/"); },
     [](const SamplePeers& p) { return p.mainGateway.calls().size(); }},
    {"login", [](const SamplePeers& p) { return p.login.baseUrl() + LoginServer::kLoginReportPath; },
     [](const SamplePeers& p) { return p.login.messages().size(); }},
    {"statistics collector", [](const SamplePeers& p) { return p.collector.baseUrl() + StatsCollectorServer::kPath; },
     [](const SamplePeers& p) { return p.collector.uploadCount(); }},
    {"push", [](const SamplePeers& p) { return p.push.baseUrl() + PushServer::kPath; },
     [](const SamplePeers& p) { return p.push.calls().size(); }},
    {"geocoder", [](const SamplePeers& p) { return p.geocoder.settings()[0].second + GeocoderServer::kPath; },
     [](const SamplePeers& p) { return p.geocoder.requests().size(); }},
    {"pictures", [](const SamplePeers& p) { return p.pictures.url("/banner/store1.png"); },
     [](const SamplePeers& p) { return p.pictures.requestCount(); }},
    {"web cashier", [](const SamplePeers& p) { return p.cashier.baseUrl() + "/fenlo/web/pay"; },
     [](const SamplePeers& p) { return p.cashier.requests().size(); }},
};

// Sends `count` requests to `address`, one after another, each answered
// (whatever it answers) before the next goes.
bool send(const std::string& address, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    sys::HttpRequest request;
    request.method = "POST";
    request.url = address;
    request.body = "n=" + std::to_string(i);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    if (const auto result = exchange(request); !result || !result->ok()) return false;
  }
  return true;
}

// More requests to every peer than a long run keeps of them.
constexpr size_t kSent = SamplePeers::kRecentRecords + 25;

using Held = std::map<std::string, size_t>;  // peer -> requests it holds

// Sends kSent requests to each peer; gives what each then holds.
Held heldAfterSending(SamplePeers& peers) {
  peers.useAll();
  Held held;
  for (const auto& peer : kPeers) {
    EXPECT_TRUE(send(peer.address(peers), kSent)) << peer.name;
    held[peer.name] = peer.records(peers);
  }
  return held;
}

Held everyPeerHolding(size_t count) {
  Held held;
  for (const auto& peer : kPeers) held[peer.name] = count;
  return held;
}

TEST(RecentRecords, EachPeerOfALongRunHoldsOnlyItsBoundOfItsLatestRequests) {
  SamplePeers peers(SamplePeers::Records::Recent);
  EXPECT_EQ(heldAfterSending(peers), everyPeerHolding(SamplePeers::kRecentRecords));
  EXPECT_EQ(peers.productGateway.calls().back().raw.body, "n=" + std::to_string(kSent - 1));
}

TEST(RecentRecords, ThePeersOfATestHoldEveryRequest) {
  SamplePeers peers;
  EXPECT_EQ(heldAfterSending(peers), everyPeerHolding(kSent));
}

}  // namespace
}  // namespace mirevo::testing
