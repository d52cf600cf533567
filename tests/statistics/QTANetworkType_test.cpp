/*
 * Checks the network status code used by the statistics: how reachability flags, system version
 * and radio technology map to a status, and how the current network becomes the type text. It also
 * checks that the network checker exists only as one shared instance, and that its change
 * monitoring reports status texts to a callback only while its target lives. The test network
 * helpers and the main run loop drive the changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "statistics/QZQTA/QTA/QTACheckNetwork.h"
#include "statistics/QZQTA/QTA/QTAReachability.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace mirevo {
namespace {

using namespace std::chrono_literals;
using F = sys::ReachabilityFlags;

// One row: flag bits, system version and optional radio technology go in, and the expected status
// comes out.
struct FlagsCase {
  const char* name;
  uint32_t flags;
  double systemVersion;
  std::optional<std::string> technology;
  int32_t status;
};

TEST(QTAReachability, StatusRuleTellsTheRadioGenerationsApart) {
  // Without IsWWAN, a reachable host counts as Wi-Fi unless a required connection can be made
  // neither on traffic nor on demand without the user. With IsWWAN on 8.1, a technology picks the
  // generation. With none, or on 6.1 where it is ignored, TransientConnection without
  // ConnectionRequired gives 3G and otherwise 2G.
  const FlagsCase cases[] = {
      {"not reachable", F::ConnectionRequired, 8.1, std::nullopt, kQTANotReachable},
      {"reachable only", F::Reachable, 8.1, std::nullopt, kQTAReachableViaWiFi},
      {"connection required", F::Reachable | F::ConnectionRequired, 8.1, std::nullopt, kQTANotReachable},
      {"on traffic", F::Reachable | F::ConnectionRequired | F::ConnectionOnTraffic, 8.1, std::nullopt,
       kQTAReachableViaWiFi},
      {"on demand needing the user",
       F::Reachable | F::ConnectionRequired | F::ConnectionOnDemand | F::InterventionRequired, 8.1, std::nullopt,
       kQTANotReachable},
      {"LTE", F::Reachable | F::IsWWAN, 8.1, kCTRadioAccessTechnologyLTE, kQTAReachableVia4G},
      {"EDGE", F::Reachable | F::IsWWAN, 8.1, kCTRadioAccessTechnologyEdge, kQTAReachableVia2G},
      {"GPRS", F::Reachable | F::IsWWAN, 8.1, kCTRadioAccessTechnologyGPRS, kQTAReachableVia2G},
      {"WCDMA", F::Reachable | F::IsWWAN, 8.1, kCTRadioAccessTechnologyWCDMA, kQTAReachableVia3G},
      {"HSDPA", F::Reachable | F::IsWWAN, 8.1, "CTRadioAccessTechnologyHSDPA", kQTAReachableVia3G},
      {"no technology", F::Reachable | F::IsWWAN, 8.1, std::nullopt, kQTAReachableVia2G},
      {"no technology, transient", F::Reachable | F::IsWWAN | F::TransientConnection, 8.1, std::nullopt,
       kQTAReachableVia3G},
      {"no technology, transient, connection required",
       F::Reachable | F::IsWWAN | F::TransientConnection | F::ConnectionRequired, 8.1, std::nullopt,
       kQTAReachableVia2G},
      {"older system ignores the technology", F::Reachable | F::IsWWAN | F::TransientConnection, 6.1,
       kCTRadioAccessTechnologyLTE, kQTAReachableVia3G},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QTAReachability::networkStatusForFlags(c.flags, c.systemVersion, c.technology), c.status) << c.name;
  }
  // Local Wi-Fi needs IsDirect as well as Reachable.
  EXPECT_EQ(QTAReachability::localWiFiStatusForFlags(F::Reachable | F::IsDirect), kQTAReachableViaWiFi);
  EXPECT_EQ(QTAReachability::localWiFiStatusForFlags(F::Reachable), kQTANotReachable);
}

TEST(QTAUtils, NetworkTypeFollowsThePlatformNetworkAtEveryCall) {
  const std::pair<testing::TestNetwork, const char*> cases[] = {
      {testing::TestNetwork::WiFi, "WIFI"}, {testing::TestNetwork::G4, "4G"}, {testing::TestNetwork::G3, "3G"},
      {testing::TestNetwork::G2, "2G"},     {testing::TestNetwork::None, ""},
  };
  for (const auto& [network, text] : cases) {
    testing::setNetwork(network);
    // Each call reads the network set just before it, so changing the network between calls
    // changes the text; no network gives an empty string.
    EXPECT_EQ(QTAUtils::getNetWorkType(), text) << testing::networkName(network);
  }
  EXPECT_EQ(QTAUtils::networkTypeForStatus(7), "");
}

// One instance per process: nothing but the shared operation can make one.
static_assert(!std::is_default_constructible_v<QTACheckNetwork>);
static_assert(!std::is_copy_constructible_v<QTACheckNetwork>);

TEST(QTACheckNetwork, SharedInstanceIsTheOnlyOne) {
  EXPECT_EQ(&QTACheckNetwork::sharedQTACheckNetwork(), &QTACheckNetwork::sharedQTACheckNetwork());
}

TEST(QTACheckNetwork, ChangeMonitoringReportsStatusTextsToALiveTarget) {
  testing::setNetwork(testing::TestNetwork::WiFi);
  // Only this handle owns the target, so the reset below is what ends it.
  auto target = std::make_shared<int>(0);
  std::vector<std::pair<std::string, int32_t>> reports;
  QTACheckNetwork::sharedQTACheckNetwork().startNotificationWithTarget(
      target, [&](const std::string& text, int32_t status) { reports.emplace_back(text, status); });
  // One report per monitor at the start: host, internet, local Wi-Fi.
  ASSERT_EQ(reports.size(), 3u);
  // The first report, from the host monitor, reads Wi-Fi under the network set above.
  EXPECT_EQ(reports[0], std::make_pair(std::string("Reachable WiFi"), int32_t{kQTAReachableViaWiFi}));

  reports.clear();
  testing::setNetwork(testing::TestNetwork::None);
  // Reports of the change arrive once the main run loop has run.
  sys::RunLoop::main().runUntilIdle();
  ASSERT_FALSE(reports.empty());
  // Every monitor's report has the same text and status 0.
  for (const auto& report : reports) EXPECT_EQ(report, std::make_pair(std::string("Access Not Available"), 0));

  reports.clear();
  // Wi-Fi with the second argument true gives the combined text.
  sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi, true);
  sys::RunLoop::main().runUntilIdle();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().first, "Reachable WiFi, Connection Required");

  reports.clear();
  target.reset();
  testing::setNetwork(testing::TestNetwork::None);
  sys::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(reports.empty()) << "a target that is gone hears nothing";
}

}  // namespace
}  // namespace mirevo
