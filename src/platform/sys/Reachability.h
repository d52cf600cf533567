#pragma once

#include <memory>
#include <string>

namespace mirevo::sys {

// Reachability statuses as the system numbers them.
enum class NetworkStatus : int { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

// Radio access technology of the cellular network.
enum class RadioTechnology { Unknown, G2, G3, G4 };

inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

// A reachability monitor of one host, of the internet connection or of local
// Wi-Fi. Reading the status never probes: it answers what the monitor last
// learned. Changes are posted on the main loop as
// kReachabilityChangedNotification with the monitor as object.
class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  enum class Kind { Host, Internet, LocalWiFi };

  static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& host);
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

  Kind kind() const { return kind_; }
  const std::string& host() const { return host_; }
  NetworkStatus currentReachabilityStatus() const;
  bool connectionRequired() const;
  bool startNotifier();
  void stopNotifier();
  bool isNotifying() const { return notifying_; }

  explicit Reachability(Kind kind, std::string host = {}) : kind_(kind), host_(std::move(host)) {}

 private:
  Kind kind_;
  std::string host_;
  bool notifying_ = false;
};

// The network as the platform sees it: what the monitors report. The
// application's is fed by a background watcher; tests set it directly.
class NetworkConditions {
 public:
  static NetworkConditions& shared();

  NetworkStatus status() const;
  bool connectionRequired() const;
  RadioTechnology radioTechnology() const;
  // Changes post the notification on the main loop for every notifying monitor.
  void set(NetworkStatus status, bool connectionRequired = false);
  void setRadioTechnology(RadioTechnology technology);
};

}  // namespace mirevo::sys
