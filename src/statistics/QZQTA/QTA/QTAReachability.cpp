/*
 * Wraps a platform reachability monitor and turns its flags into this library's status numbers. A
 * local-WiFi monitor uses only the reachable and direct flags. Any other monitor uses the general
 * rule, which reads the system version and the current radio technology only when the route is
 * cellular. Each status query reads the flags fresh from the platform.
 */
#include "statistics/QZQTA/QTA/QTAReachability.h"

#include <cstdlib>

#include "platform/sys/DeviceInfo.h"

namespace mirevo {
namespace {

using F = sys::ReachabilityFlags;

// A new telephony information object per call: the technology may change at
// any time.
std::optional<std::string> currentRadioTechnology() {
  // The platform's technology is mapped to the telephony names. Unknown gives nothing, which makes
  // the status rule fall back to the flags alone.
  switch (sys::NetworkConditions::shared().radioTechnology()) {
    case sys::RadioTechnology::G2: return std::string(kCTRadioAccessTechnologyEdge);
    case sys::RadioTechnology::G3: return std::string(kCTRadioAccessTechnologyWCDMA);
    case sys::RadioTechnology::G4: return std::string(kCTRadioAccessTechnologyLTE);
    case sys::RadioTechnology::Unknown: break;
  }
  return std::nullopt;
}

double systemVersionNumber() {
  const std::string version = sys::DeviceInfo::current().systemVersion();
  // strtod reads the leading number, so "7.1.2" gives 7.1. Unparsable text gives 0.
  return std::strtod(version.c_str(), nullptr);
}

}  // namespace

std::shared_ptr<QTAReachability> QTAReachability::reachabilityWithHostName(const std::string& hostName) {
  return std::make_shared<QTAReachability>(sys::Reachability::reachabilityWithHostName(hostName), false);
}

std::shared_ptr<QTAReachability> QTAReachability::reachabilityWithAddress(const std::string& address) {
  // The platform watches an address the way it watches a named host.
  return std::make_shared<QTAReachability>(sys::Reachability::reachabilityWithHostName(address), false);
}

std::shared_ptr<QTAReachability> QTAReachability::reachabilityForInternetConnection() {
  return std::make_shared<QTAReachability>(sys::Reachability::reachabilityForInternetConnection(), false);
}

std::shared_ptr<QTAReachability> QTAReachability::reachabilityForLocalWiFi() {
  // Only this factory passes true, which makes status queries use the local-WiFi rule.
  return std::make_shared<QTAReachability>(sys::Reachability::reachabilityForLocalWiFi(), true);
}

// Without a platform monitor there is nothing to start, so the result is false.
bool QTAReachability::startNotifier() { return monitor_ && monitor_->startNotifier(); }

void QTAReachability::stopNotifier() {
  if (monitor_) monitor_->stopNotifier();
}

std::optional<uint32_t> QTAReachability::reachabilityFlags() const {
  if (!monitor_) return std::nullopt;
  return monitor_->reachabilityFlags();
}

int32_t QTAReachability::networkStatusForFlags(uint32_t flags, double systemVersion,
                                               const std::optional<std::string>& radioTechnology) {
  // Without the Reachable flag nothing else counts.
  if ((flags & F::Reachable) == 0) return kQTANotReachable;
  int32_t status = kQTANotReachable;
  if ((flags & F::ConnectionRequired) == 0) status = kQTAReachableViaWiFi;
  // A connection that comes up on demand or on traffic, with no user intervention needed, also
  // counts as WiFi.
  if ((flags & (F::ConnectionOnDemand | F::ConnectionOnTraffic)) != 0 &&
      (flags & F::InterventionRequired) == 0) {
    status = kQTAReachableViaWiFi;
  }
  // A cellular route overrides any WiFi result above.
  if ((flags & F::IsWWAN) != 0) {
    // With telephony facts, LTE gives 4G, Edge or GPRS gives 2G, and any other named technology
    // gives 3G.
    if (systemVersion >= 7.0 && radioTechnology) {
      if (*radioTechnology == kCTRadioAccessTechnologyLTE) return kQTAReachableVia4G;
      if (*radioTechnology == kCTRadioAccessTechnologyEdge || *radioTechnology == kCTRadioAccessTechnologyGPRS) {
        return kQTAReachableVia2G;
      }
      return kQTAReachableVia3G;
    }
    // Without those facts, a transient connection counts as 3G unless it needs a connection. For
    // example, Reachable, IsWWAN and TransientConnection at version 6 give 3G, and adding
    // ConnectionRequired gives 2G.
    status = kQTAReachableVia2G;
    if ((flags & F::TransientConnection) != 0) {
      status = kQTAReachableVia3G;
      if ((flags & F::ConnectionRequired) != 0) status = kQTAReachableVia2G;
    }
  }
  return status;
}

int32_t QTAReachability::localWiFiStatusForFlags(uint32_t flags) {
  // Both Reachable and IsDirect are required.
  return (flags & F::Reachable) != 0 && (flags & F::IsDirect) != 0 ? kQTAReachableViaWiFi
                                                                              : kQTANotReachable;
}

int32_t QTAReachability::currentReachabilityStatus() const {
  const auto flags = reachabilityFlags();
  // Unreadable flags count as not reachable.
  if (!flags) return kQTANotReachable;
  if (alwaysReturnLocalWiFiStatus_) return localWiFiStatusForFlags(*flags);
  // Only a cellular route needs the telephony facts.
  if ((*flags & F::IsWWAN) == 0) return networkStatusForFlags(*flags, 0, std::nullopt);
  return networkStatusForFlags(*flags, systemVersionNumber(), currentRadioTechnology());
}

bool QTAReachability::connectionRequired() const {
  const auto flags = reachabilityFlags();
  // Unreadable flags count as no connection required.
  return flags && (*flags & F::ConnectionRequired) != 0;
}

}  // namespace mirevo
