/*
 * Tests network reachability. NetworkConditions::shared() holds the current status and raw flags,
 * and Reachability monitors of three kinds (internet, a host, local Wi-Fi) derive their status
 * from those flags. A monitor whose notifier is started gets kReachabilityChangedNotification,
 * with itself as the object, on the main loop when its flags change. Conditions start from the
 * NETWORK setting or, with auto, from the device's interfaces, which a watcher polls.
 */
#include "platform/sys/Reachability.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Settings.h"

namespace mirevo::sys {
namespace {

using namespace std::chrono_literals;
using F = ReachabilityFlags;
using K = Reachability::Kind;
constexpr auto kNone = NetworkStatus::NotReachable;
constexpr auto kWWAN = NetworkStatus::ReachableViaWWAN;
constexpr auto kWiFi = NetworkStatus::ReachableViaWiFi;

class ReachabilityTest : public ::testing::Test {
 protected:
  struct Heard {
    K kind;
    NetworkStatus status;
    bool onMainThread;
  };

  void SetUp() override {
    // Every test starts with the NETWORK setting at none.
    Settings::overrideForTesting("NETWORK", "none");
    // Records each change notice with the monitor's kind, its status at that moment and whether
    // the notice ran on the main thread.
    NotificationCenter::defaultCenter().addObserver(kReachabilityChangedNotification, [this](const Notification& n) {
      auto monitor = std::any_cast<std::shared_ptr<Reachability>>(n.object);
      heard.push_back({monitor->kind(), monitor->currentReachabilityStatus(), RunLoop::main().isMainThread()});
    });
  }

  // Changes the network from another thread, as the watcher does.
  static void setFromAnotherThread(NetworkStatus status, bool connectionRequired = false) {
    // Joined at once, so the change is made before the call returns, but from a thread other than
    // the main one.
    std::thread([=] { NetworkConditions::shared().set(status, connectionRequired); }).join();
  }

  // Returns the kinds heard so far, in order, and clears the record for the next step.
  std::vector<K> heardKinds() {
    std::vector<K> kinds;
    for (const auto& h : heard) kinds.push_back(h.kind);
    heard.clear();
    return kinds;
  }

  std::vector<Heard> heard;
};

TEST_F(ReachabilityTest, MonitorsReportTheStatusOfTheConditions) {
  struct Case {
    NetworkStatus set;
    bool connectionRequired;
    NetworkStatus internet, host, localWiFi;
  };
  // The local Wi-Fi monitor is reachable only on Wi-Fi; set() with connection required leaves each
  // status as it is without it, and connectionRequired() reports the flag.
  const Case cases[] = {
      {kNone, false, kNone, kNone, kNone},   {kWWAN, false, kWWAN, kWWAN, kNone},
      {kWiFi, false, kWiFi, kWiFi, kWiFi},   {kWWAN, true, kWWAN, kWWAN, kNone},
      {kWiFi, true, kWiFi, kWiFi, kWiFi},    {kNone, true, kNone, kNone, kNone},
  };
  auto internet = Reachability::reachabilityForInternetConnection();
  auto host = Reachability::reachabilityWithHostName("gw.example.invalid");
  auto wifi = Reachability::reachabilityForLocalWiFi();
  for (const auto& c : cases) {
    NetworkConditions::shared().set(c.set, c.connectionRequired);
    SCOPED_TRACE(::testing::Message() << "status " << int(c.set) << " required " << c.connectionRequired);
    EXPECT_EQ(NetworkConditions::shared().status(), c.set);
    EXPECT_EQ(internet->currentReachabilityStatus(), c.internet);
    EXPECT_EQ(host->currentReachabilityStatus(), c.host);
    EXPECT_EQ(wifi->currentReachabilityStatus(), c.localWiFi);
    EXPECT_EQ(internet->connectionRequired(), c.connectionRequired);
  }
}

TEST_F(ReachabilityTest, StatusRuleOverRawFlags) {
  struct Case {
    K kind;
    uint32_t flags;
    NetworkStatus expected;
  };
  // Reachable alone counts as Wi-Fi; connection required makes it unreachable unless the
  // connection comes on traffic, and on demand with intervention needed stays unreachable. IsWWAN
  // counts only together with Reachable, and the local Wi-Fi monitor also needs IsDirect.
  const Case cases[] = {
      {K::Internet, 0, kNone},
      {K::Internet, F::Reachable, kWiFi},
      {K::Internet, F::Reachable | F::ConnectionRequired, kNone},
      {K::Internet, F::Reachable | F::ConnectionRequired | F::ConnectionOnTraffic, kWiFi},
      {K::Internet, F::Reachable | F::ConnectionRequired | F::ConnectionOnDemand | F::InterventionRequired, kNone},
      {K::Internet, F::Reachable | F::IsWWAN, kWWAN},
      {K::Internet, F::IsWWAN, kNone},
      {K::LocalWiFi, F::Reachable | F::IsDirect, kWiFi},
      {K::LocalWiFi, F::Reachable, kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Reachability::statusForFlags(c.kind, c.flags), c.expected) << "flags " << c.flags;
  }
  // Raw flags set on the conditions reach the monitors unchanged.
  NetworkConditions::shared().setFlags(F::Reachable | F::IsWWAN | F::TransientConnection);
  auto internet = Reachability::reachabilityForInternetConnection();
  EXPECT_EQ(internet->reachabilityFlags(), F::Reachable | F::IsWWAN | F::TransientConnection);
  EXPECT_EQ(internet->currentReachabilityStatus(), kWWAN);
}

TEST_F(ReachabilityTest, ChangesArePostedOnTheMainLoopForNotifyingMonitorsWhoseFlagsChanged) {
  NetworkConditions::shared().set(kWiFi);
  auto internet = Reachability::reachabilityForInternetConnection();
  auto host = Reachability::reachabilityWithHostName("gw.example.invalid");
  auto wifi = Reachability::reachabilityForLocalWiFi();
  // Only the internet and local Wi-Fi monitors notify; the host monitor is not started until
  // later.
  ASSERT_TRUE(internet->startNotifier());
  ASSERT_TRUE(wifi->startNotifier());
  EXPECT_TRUE(internet->isNotifying());
  EXPECT_FALSE(host->isNotifying());

  // Wi-Fi to WWAN changes the flags of both notifying monitors, so two notices are queued for the
  // main loop.
  setFromAnotherThread(kWWAN);
  EXPECT_TRUE(heard.empty()) << "nothing before the main loop runs";
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].onMainThread && heard[1].onMainThread);
  EXPECT_EQ(heard[0].status, kWWAN);
  // Internet and local Wi-Fi are heard in that order.
  EXPECT_EQ(heardKinds(), (std::vector<K>{K::Internet, K::LocalWiFi}));

  setFromAnotherThread(kWWAN);  // no change, no post
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(heard.empty());

  internet->stopNotifier();
  setFromAnotherThread(kNone);  // local Wi-Fi was already unreachable
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(heard.empty());

  // Changes to Wi-Fi with connection required while only local Wi-Fi notifies.
  NetworkConditions::shared().set(kWiFi, true);
  wifi->stopNotifier();  // stopped before the loop ran: not reported
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(heard.empty());

  ASSERT_TRUE(host->startNotifier());
  NetworkConditions::shared().set(kWiFi);  // only the connection-required flag changes
  RunLoop::main().runUntilIdle();
  // Only the host monitor was notifying, and a changed flag alone, with the status unchanged, is
  // enough for a notice.
  EXPECT_EQ(heardKinds(), (std::vector<K>{K::Host}));
}

TEST_F(ReachabilityTest, MonitorNotOwnedBySharedPointerCannotNotify) {
  Reachability monitor(K::Internet);
  // startNotifier fails on a monitor held on the stack rather than by a shared_ptr, and the
  // monitor stays not notifying.
  EXPECT_FALSE(monitor.startNotifier());
  EXPECT_FALSE(monitor.isNotifying());
}

TEST_F(ReachabilityTest, FirstGuessComesFromTheSettingOrTheInterfaces) {
  struct Case {
    const char* setting;
    NetworkStatus expected;
  };
  for (const Case& c : {Case{"none", kNone}, Case{"wifi", kWiFi}, Case{"wwan", kWWAN}}) {
    Settings::overrideForTesting("NETWORK", c.setting);
    // A newly built NetworkConditions reads the NETWORK setting for its first status.
    EXPECT_EQ(NetworkConditions().status(), c.expected) << c.setting;
  }

  using I = NetworkInterface;
  const I lo{"lo", "127.0.0.1", "", true, true};
  // Loopback alone means no network. A second interface with an address and its first flag set
  // counts as Wi-Fi; with that flag cleared, or with only the third field and no address, it
  // counts as none.
  EXPECT_EQ(NetworkConditions::guessFromInterfaces({lo}), kNone);
  EXPECT_EQ(NetworkConditions::guessFromInterfaces({lo, I{"eth0", "10.0.0.2", "", true, false}}), kWiFi);
  EXPECT_EQ(NetworkConditions::guessFromInterfaces({lo, I{"eth0", "10.0.0.2", "", false, false}}), kNone);
  EXPECT_EQ(NetworkConditions::guessFromInterfaces({lo, I{"eth0", "", "02:00:00:00:00:01", true, false}}), kNone);
}

class SwitchableDevice : public DeviceInfo {
 public:
  // Reports loopback always and eth0 only while connected, counting each call.
  std::vector<NetworkInterface> interfaces() const override {
    ++looks;
    std::vector<NetworkInterface> list{{"lo", "127.0.0.1", "", true, true}};
    if (connected) list.push_back({"eth0", "10.0.0.2", "", true, false});
    return list;
  }
  // Atomic because the watcher reads these from a thread other than the test's.
  std::atomic<bool> connected = true;
  // How often the interfaces were looked at.
  mutable std::atomic<int> looks = 0;
};

TEST_F(ReachabilityTest, WatcherFollowsTheInterfacesWithoutFightingAStatusSetByHand) {
  auto device = std::make_shared<SwitchableDevice>();
  DeviceInfo::setCurrentForTesting(device);
  // With auto, the first status comes from the device's interfaces: loopback plus a connected eth0
  // gives Wi-Fi.
  Settings::overrideForTesting("NETWORK", "auto");
  auto& conditions = NetworkConditions::shared();
  EXPECT_EQ(conditions.status(), kWiFi);
  auto internet = Reachability::reachabilityForInternetConnection();
  internet->startNotifier();
  // Polls the interfaces every hundredth of a second.
  conditions.startWatchingInterfaces(Seconds(0.01));

  device->connected = false;
  // Waits up to 30 seconds for the watcher to see that eth0 is gone and for the internet monitor
  // to post.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !heard.empty(); }, 30s));
  EXPECT_EQ(heard[0].status, kNone);

  // Sets a status by hand while the interfaces, still showing no network, stay the same.
  conditions.set(kWWAN);
  const int looked = device->looks;
  // Waits for at least three more looks at the interfaces, so the watcher has had several rounds
  // in which it could overwrite the status.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return device->looks >= looked + 3; }, 30s))
      << "several rounds of the watcher";
  // The watcher left the hand-set status alone, because the interfaces did not change.
  EXPECT_EQ(conditions.status(), kWWAN);
  // Stops the polling before the test ends.
  conditions.stopWatchingInterfaces();
}

TEST_F(ReachabilityTest, RadioTechnologyIsSettableAndHasASetting) {
  Settings::overrideForTesting("RADIO_TECHNOLOGY", "4G");
  // The RADIO_TECHNOLOGY setting 4G gives RadioTechnology::G4, and setRadioTechnology then
  // replaces it.
  EXPECT_EQ(NetworkConditions::shared().radioTechnology(), RadioTechnology::G4);
  NetworkConditions::shared().setRadioTechnology(RadioTechnology::G2);
  EXPECT_EQ(NetworkConditions::shared().radioTechnology(), RadioTechnology::G2);
}

}  // namespace
}  // namespace mirevo::sys
