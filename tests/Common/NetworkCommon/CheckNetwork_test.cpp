/*
 * Checks CheckNetwork, the shared object that reports reachability. The tests cover reading the
 * status at each call, the text for each status, making the instance only once under racing first
 * calls, and notifying a target. Starting notification reports three monitors at once and then
 * each change through the main run loop, and the target is held only weakly. The status is driven
 * through sys::NetworkConditions, so results never depend on the host's interfaces.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Common/NetworkCommon/CheckNetwork.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

using sys::NetworkStatus;

TEST(CheckNetwork, InternetStatusIsReadAtEachCall) {
  auto& check = CheckNetwork::sharedCheckNetwork();
  const NetworkStatus statuses[] = {NetworkStatus::NotReachable, NetworkStatus::ReachableViaWWAN,
                                    NetworkStatus::ReachableViaWiFi, NetworkStatus::NotReachable};
  for (auto status : statuses) {
    sys::NetworkConditions::shared().set(status);
    // No status is cached: each call sees the value set just before it.
    EXPECT_EQ(check.internetConnectionStatus(), status);
  }
}

TEST(CheckNetwork, StatusTexts) {
  EXPECT_EQ(CheckNetwork::statusText(NetworkStatus::ReachableViaWiFi, false), "Reachable WiFi");
  EXPECT_EQ(CheckNetwork::statusText(NetworkStatus::ReachableViaWWAN, true), "Reachable WWAN, Connection Required");
  // For NotReachable the connection-required flag adds nothing to the text.
  EXPECT_EQ(CheckNetwork::statusText(NetworkStatus::NotReachable, true), "Access Not Available");
}

TEST(CheckNetwork, SharedInstanceIsMadeOnceUnderConcurrentFirstCalls) {
  std::atomic<CheckNetwork*> seen[8];
  std::vector<std::thread> threads;
  // Eight threads race on the first call; all of them must see the same address.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = &CheckNetwork::sharedCheckNetwork(); });
  for (auto& t : threads) t.join();
  for (auto& slot : seen) EXPECT_EQ(slot.load(), &CheckNetwork::sharedCheckNetwork());
}

TEST(CheckNetwork, ReportsThreeMonitorsThenEveryChange) {
  sys::NetworkConditions::shared().set(NetworkStatus::ReachableViaWiFi);
  std::vector<std::pair<std::string, NetworkStatus>> reports;
  auto target = std::make_shared<int>(0);
  CheckNetwork::sharedCheckNetwork().startNotificationWithTarget(
      target, [&](const std::string& text, NetworkStatus status) { reports.emplace_back(text, status); });
  ASSERT_EQ(reports.size(), 3u);  // host, internet connection, Wi-Fi
  EXPECT_EQ(reports[0], std::make_pair(std::string("Reachable WiFi"), NetworkStatus::ReachableViaWiFi));
  EXPECT_EQ(reports[2].second, NetworkStatus::ReachableViaWiFi);

  reports.clear();
  sys::NetworkConditions::shared().set(NetworkStatus::NotReachable);
  // Changes are reported through the main run loop, so it has to run before the reports are read.
  sys::RunLoop::main().runUntilIdle();
  ASSERT_FALSE(reports.empty());
  for (const auto& [text, status] : reports) {
    EXPECT_EQ(text, "Access Not Available");
    EXPECT_EQ(status, NetworkStatus::NotReachable);
  }
}

TEST(CheckNetwork, TargetIsNotKeptAliveAndHearsNothingOnceGone) {
  sys::NetworkConditions::shared().set(NetworkStatus::ReachableViaWiFi);
  int reports = 0;
  auto target = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = target;
  CheckNetwork::sharedCheckNetwork().startNotificationWithTarget(
      target, [&](const std::string&, NetworkStatus) { ++reports; });
  EXPECT_EQ(reports, 3);

  target.reset();
  EXPECT_TRUE(watch.expired()) << "the process-long singleton keeps its target alive";
  sys::NetworkConditions::shared().set(NetworkStatus::NotReachable);
  sys::RunLoop::main().runUntilIdle();
  // The count stays at the initial 3: once the target is gone, the change reaches no one.
  EXPECT_EQ(reports, 3);
}

TEST(CheckNetwork, WithoutATargetNothingIsCalledAndOtherMonitorsAreIgnored) {
  auto& check = CheckNetwork::sharedCheckNetwork();
  // With no target registered, configuring from a monitor neither crashes nor calls anything.
  check.configureInfoByReachability(sys::Reachability::reachabilityForInternetConnection());  // no crash, no call

  int calls = 0;
  const auto target = std::make_shared<int>(0);  // alive, so only the monitor decides
  check.startNotificationWithTarget(target, [&](const std::string&, NetworkStatus) { ++calls; });
  // The initial reports are discarded, so only calls made by the updates below are counted.
  calls = 0;
  // A monitor that the check did not start is ignored, and so is a null monitor.
  check.updateInterfaceWithReachability(sys::Reachability::reachabilityForInternetConnection());
  EXPECT_EQ(calls, 0);
  check.updateInterfaceWithReachability(nullptr);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace mirevo
