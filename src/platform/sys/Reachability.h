#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/DeviceInfo.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/WeakList.h"

namespace mirevo::sys {

// Reachability statuses as the system numbers them.
enum class NetworkStatus : int { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

// Radio access technology of the cellular network.
enum class RadioTechnology { Unknown, G2, G3, G4 };

// Reachability flags, bit for bit as the platform numbers them, for code that
// applies a status rule of its own to a monitor's flags.
struct ReachabilityFlags {
  static constexpr uint32_t TransientConnection = 1u << 0;
  static constexpr uint32_t Reachable = 1u << 1;
  static constexpr uint32_t ConnectionRequired = 1u << 2;
  static constexpr uint32_t ConnectionOnTraffic = 1u << 3;
  static constexpr uint32_t InterventionRequired = 1u << 4;
  static constexpr uint32_t ConnectionOnDemand = 1u << 5;
  static constexpr uint32_t IsLocalAddress = 1u << 16;
  static constexpr uint32_t IsDirect = 1u << 17;
  static constexpr uint32_t IsWWAN = 1u << 18;
};

inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

// A reachability monitor of one host, of the internet connection or of local
// Wi-Fi. Reading the status never probes: it answers from what the platform
// last learned (`NetworkConditions`). While its notifier runs, every change of
// its flags is posted on the main loop as kReachabilityChangedNotification
// with the monitor (std::shared_ptr<Reachability>) as object.
class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  enum class Kind { Host, Internet, LocalWiFi };

  static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& host);
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

  Kind kind() const { return kind_; }
  const std::string& host() const { return host_; }
  uint32_t reachabilityFlags() const;
  NetworkStatus currentReachabilityStatus() const;
  bool connectionRequired() const;
  // False for a monitor not owned by a std::shared_ptr (nothing to post).
  bool startNotifier();
  void stopNotifier();
  bool isNotifying() const { return notifying_; }

  // The platform's status rule over a monitor's flags.
  static NetworkStatus statusForFlags(Kind kind, uint32_t flags);

  explicit Reachability(Kind kind, std::string host = {}) : kind_(kind), host_(std::move(host)) {}

 private:
  Kind kind_;
  std::string host_;
  std::atomic<bool> notifying_ = false;
};

// The network as the platform sees it: what the monitors report. The
// application's starts from a guess that needs no probe (setting NETWORK:
// "auto" = Wi-Fi when an interface other than loop-back is up with an IPv4
// address, else none; or "wifi", "wwan", "none") and may be refreshed by a
// background watcher; tests set it directly. Thread-safe.
class NetworkConditions {
 public:
  static NetworkConditions& shared();

  NetworkConditions();
  ~NetworkConditions();
  NetworkConditions(const NetworkConditions&) = delete;
  NetworkConditions& operator=(const NetworkConditions&) = delete;

  NetworkStatus status() const;
  bool connectionRequired() const;
  RadioTechnology radioTechnology() const;
  // The flags of the default route (what host and internet monitors report).
  uint32_t flags() const;
  // Flags as a monitor of `kind` sees them under the default route's flags.
  static uint32_t flagsFor(Reachability::Kind kind, uint32_t routeFlags);

  // Changes post the notification on the main loop for every notifying
  // monitor whose flags change.
  void set(NetworkStatus status, bool connectionRequired = false);
  // Raw flags of the default route, for conditions that the three statuses
  // cannot express (on-demand connections, transient links).
  void setFlags(uint32_t flags);
  void setRadioTechnology(RadioTechnology technology);

  // Application only: re-reads the interfaces every `interval` on a thread of
  // its own and sets the status when the guess changes.
  void startWatchingInterfaces(Seconds interval = Seconds(5));
  void stopWatchingInterfaces();

  static NetworkStatus guessFromInterfaces(const std::vector<NetworkInterface>& interfaces);

 private:
  friend class Reachability;
  void addNotifier(const std::weak_ptr<Reachability>& monitor);
  void removeNotifier(const Reachability* monitor);
  void watch(Seconds interval, NetworkStatus lastGuess);

  mutable std::mutex mutex_;
  uint32_t flags_ = 0;
  RadioTechnology radio_ = RadioTechnology::Unknown;
  WeakList<Reachability> notifiers_;

  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool stopWatching_ = false;
  std::thread watcher_;
};

}  // namespace mirevo::sys
