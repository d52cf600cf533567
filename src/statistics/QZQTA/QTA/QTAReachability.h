#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Reachability.h"

namespace mirevo {

// Network statuses as this library numbers them (they differ from the
// platform's and from the gateway layer's).
enum QTANetworkStatus : int32_t {
  kQTANotReachable = 0,
  kQTAReachableViaWiFi = 1,
  kQTAReachableVia4G = 2,
  kQTAReachableVia3G = 3,
  kQTAReachableVia2G = 4,
};

// Radio access technology names of the telephony information.
inline constexpr const char* kCTRadioAccessTechnologyGPRS = "CTRadioAccessTechnologyGPRS";
inline constexpr const char* kCTRadioAccessTechnologyEdge = "CTRadioAccessTechnologyEdge";
inline constexpr const char* kCTRadioAccessTechnologyWCDMA = "CTRadioAccessTechnologyWCDMA";
inline constexpr const char* kCTRadioAccessTechnologyLTE = "CTRadioAccessTechnologyLTE";

// A reachability monitor over the platform's, with this library's status
// rule, which tells 2G, 3G and 4G apart.
class QTAReachability {
 public:
  static std::shared_ptr<QTAReachability> reachabilityWithHostName(const std::string& hostName);
  static std::shared_ptr<QTAReachability> reachabilityWithAddress(const std::string& address);
  static std::shared_ptr<QTAReachability> reachabilityForInternetConnection();
  static std::shared_ptr<QTAReachability> reachabilityForLocalWiFi();

  bool startNotifier();
  void stopNotifier();

  // The flags as the platform reports them now; nothing when they cannot be read.
  std::optional<uint32_t> reachabilityFlags() const;
  int32_t currentReachabilityStatus() const;
  bool connectionRequired() const;

  // The status rule, given the flags, the system version as a number and the
  // radio technology the telephony information names (if any).
  static int32_t networkStatusForFlags(uint32_t flags, double systemVersion,
                                       const std::optional<std::string>& radioTechnology);
  static int32_t localWiFiStatusForFlags(uint32_t flags);

  const std::shared_ptr<sys::Reachability>& platformMonitor() const { return monitor_; }
  bool isLocalWiFi() const { return alwaysReturnLocalWiFiStatus_; }

  QTAReachability(std::shared_ptr<sys::Reachability> monitor, bool localWiFi)
      : monitor_(std::move(monitor)), alwaysReturnLocalWiFiStatus_(localWiFi) {}

 private:
  std::shared_ptr<sys::Reachability> monitor_;
  bool alwaysReturnLocalWiFiStatus_;
};

}  // namespace mirevo
