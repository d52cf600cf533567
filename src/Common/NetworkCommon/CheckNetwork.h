#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"

namespace mirevo {

// The application's reachability singleton: the internet connection's status
// for the client parameters, and a change-report service over three monitors
// (the main gateway's host, the internet connection, local Wi-Fi).
class CheckNetwork : public std::enable_shared_from_this<CheckNetwork> {
 public:
  // Receives a status text ("Reachable WiFi", "Reachable WWAN, Connection
  // Required", ...) and the status.
  using ReachabilitySelector = std::function<void(const std::string& text, sys::NetworkStatus status)>;

  static CheckNetwork& sharedCheckNetwork();

  // Read from the status monitor at the moment of the call; never cached.
  sys::NetworkStatus internetConnectionStatus();

  // Keeps the operation and a weak reference to the target, reports the
  // current state of the host, internet and Wi-Fi monitors in that order,
  // then one report per change of any of them while the target lives.
  // Main thread.
  void startNotificationWithTarget(std::weak_ptr<void> target, ReachabilitySelector reachabilitySelector);

  void reachabilityChanged(const sys::Notification& notification);
  // Reports for the three service monitors only; others are ignored.
  void updateInterfaceWithReachability(const std::shared_ptr<sys::Reachability>& reachability);
  // Makes the status text and hands it to the target, when one is alive.
  void configureInfoByReachability(const std::shared_ptr<sys::Reachability>& reachability);

  static std::string statusText(sys::NetworkStatus status, bool connectionRequired);

 private:
  std::mutex mutex_;
  // Weak: this singleton lives as long as the process and must not keep
  // whatever registers alive with it.
  std::weak_ptr<void> target_;
  ReachabilitySelector reachabilitySelector_;
  std::shared_ptr<sys::Reachability> hostReach_;
  std::shared_ptr<sys::Reachability> internetReach_;
  std::shared_ptr<sys::Reachability> wifiReach_;
  std::shared_ptr<sys::Reachability> statusReach_;
  std::atomic<bool> observing_ = false;
};

}  // namespace mirevo
