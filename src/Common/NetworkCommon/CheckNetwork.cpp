/*
 * Wraps the platform reachability monitors for two uses: an internet monitor read on demand, and
 * three monitors whose changes become a status text for one registered callback.
 * startNotificationWithTarget stores the target and callback, subscribes once to the change
 * notification, then starts each monitor and reports its current state. Later notifications reach
 * reachabilityChanged, which passes only this object's three monitors on to
 * configureInfoByReachability. The mutex guards the monitors and the target, and each callback
 * runs after the lock is released.
 */
#include "Common/NetworkCommon/CheckNetwork.h"

#include "Common/NetworkCommon/MainGateway.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

CheckNetwork& CheckNetwork::sharedCheckNetwork() { return sys::Singleton<CheckNetwork>::get(); }

sys::NetworkStatus CheckNetwork::internetConnectionStatus() {
  std::shared_ptr<sys::Reachability> monitor;
  {
    std::lock_guard lock(mutex_);
    // The monitor is made on first use and kept; the status itself is read fresh on each call.
    if (!statusReach_) statusReach_ = sys::Reachability::reachabilityForInternetConnection();
    monitor = statusReach_;
  }
  // Read after the lock is released; the local shared_ptr keeps the monitor alive meanwhile.
  return monitor->currentReachabilityStatus();
}

std::string CheckNetwork::statusText(sys::NetworkStatus status, bool connectionRequired) {
  std::string text;
  switch (status) {
    case sys::NetworkStatus::ReachableViaWiFi: text = "Reachable WiFi"; break;
    case sys::NetworkStatus::ReachableViaWWAN: text = "Reachable WWAN"; break;
    // Not reachable returns at once, so it never gets the suffix. WWAN with a connection required
    // gives "Reachable WWAN, Connection Required".
    case sys::NetworkStatus::NotReachable: return "Access Not Available";
  }
  if (connectionRequired) text += ", Connection Required";
  return text;
}

void CheckNetwork::startNotificationWithTarget(std::weak_ptr<void> target,
                                               ReachabilitySelector reachabilitySelector) {
  {
    std::lock_guard lock(mutex_);
    // A second call replaces the previous target and callback; only one listener is kept.
    target_ = std::move(target);
    reachabilitySelector_ = std::move(reachabilitySelector);
  }
  // Observed once, for as long as this object lives (the center drops the
  // observation with its owner).
  std::weak_ptr<CheckNetwork> weak = weak_from_this();
  // exchange makes the subscription happen only on the first call, even if two threads call at
  // once.
  if (!observing_.exchange(true)) {
    sys::NotificationCenter::defaultCenter().addObserver(
        weak, sys::kReachabilityChangedNotification, [weak](const sys::Notification& n) {
          if (auto self = weak.lock()) self->reachabilityChanged(n);
        });
  }

  // make runs under the lock, but startNotifier and the report run outside it, because
  // configureInfoByReachability takes mutex_ again.
  const auto startAndReport = [this](std::shared_ptr<sys::Reachability>& slot, auto make) {
    {
      std::lock_guard lock(mutex_);
      if (!slot) slot = make();
    }
    slot->startNotifier();
    updateInterfaceWithReachability(slot);
  };
  // Each monitor is created once; later calls restart its notifier and report again, in host,
  // internet, Wi-Fi order.
  startAndReport(hostReach_, [] { return sys::Reachability::reachabilityWithHostName(kMainGatewayHost.value()); });
  startAndReport(internetReach_, [] { return sys::Reachability::reachabilityForInternetConnection(); });
  startAndReport(wifiReach_, [] { return sys::Reachability::reachabilityForLocalWiFi(); });
}

void CheckNetwork::reachabilityChanged(const sys::Notification& notification) {
  // A notification whose object is not a Reachability shared_ptr makes any_cast return null and is
  // ignored.
  if (const auto* monitor = std::any_cast<std::shared_ptr<sys::Reachability>>(&notification.object)) {
    updateInterfaceWithReachability(*monitor);
  }
}

void CheckNetwork::updateInterfaceWithReachability(const std::shared_ptr<sys::Reachability>& reachability) {
  bool ours;
  {
    std::lock_guard lock(mutex_);
    // Compared by pointer identity; statusReach_ is not among them, so its changes produce no
    // report.
    ours = reachability &&
           (reachability == hostReach_ || reachability == internetReach_ || reachability == wifiReach_);
  }
  if (ours) configureInfoByReachability(reachability);
}

void CheckNetwork::configureInfoByReachability(const std::shared_ptr<sys::Reachability>& reachability) {
  if (!reachability) return;
  const auto status = reachability->currentReachabilityStatus();
  const std::string text = statusText(status, reachability->connectionRequired());
  std::shared_ptr<void> target;
  ReachabilitySelector selector;
  {
    std::lock_guard lock(mutex_);
    // The target and callback are copied under the lock and used after it, so the callback may
    // call back into this object.
    target = target_.lock();
    selector = reachabilitySelector_;
  }
  // Once the target has expired, the callback is skipped but stays stored.
  if (target && selector) selector(text, status);
}

}  // namespace mirevo
