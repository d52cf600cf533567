/*
 * Reports network reachability for the statistics library. It creates three monitors lazily under
 * one mutex: one for a host, one for the internet and one for local WiFi. It subscribes once to
 * the reachability-change notification and maps each notification back to one of its monitors.
 * Each change is passed, as status text and number, to the selector while the target is still
 * alive. `internetConnectionStatus` uses a separate fourth monitor whose changes are never
 * reported.
 */
#include "statistics/QZQTA/QTA/QTACheckNetwork.h"

#include <any>


namespace mirevo {

std::shared_ptr<QTACheckNetwork> QTACheckNetwork::makeSharedInstance() {
  // The constructor is private, so make_shared cannot reach it and the object is built with new.
  return std::shared_ptr<QTACheckNetwork>(new QTACheckNetwork());
}

QTACheckNetwork& QTACheckNetwork::sharedQTACheckNetwork() { return sys::Singleton<QTACheckNetwork>::get(); }

int32_t QTACheckNetwork::internetConnectionStatus() {
  std::shared_ptr<QTAReachability> monitor;
  {
    // Records arrive on many threads; the monitor must still be made once.
    std::lock_guard lock(mutex_);
    if (!reachability_) reachability_ = QTAReachability::reachabilityForInternetConnection();
    monitor = reachability_;
  }
  // The platform is queried outside the lock, so a slow read does not block the threads that are
  // recording.
  return monitor->currentReachabilityStatus();
}

std::string QTACheckNetwork::statusText(int32_t status) {
  switch (status) {
    case kQTANotReachable: return "Access Not Available";
    case kQTAReachableViaWiFi: return "Reachable WiFi";
    case kQTAReachableVia4G: return "Reachable 4G";
    case kQTAReachableVia3G: return "Reachable WWAN";
    case kQTAReachableVia2G: return "ReachableVia2G";
    // A number outside the five statuses gives empty text.
    default: return {};
  }
}

void QTACheckNetwork::startNotificationWithTarget(std::weak_ptr<void> target,
                                                  ReachabilitySelector reachabilitySelector) {
  bool observe = false;
  {
    std::lock_guard lock(mutex_);
    // A later call replaces the target and the selector, but the observer and the monitors stay as
    // they are.
    target_ = std::move(target);
    reachabilitySelector_ = std::move(reachabilitySelector);
    // The observer is added only on the first call, however many times this method runs.
    observe = !observing_;
    observing_ = true;
  }
  if (observe) {
    // The observer holds a weak reference, so it does not keep this object alive. Once the object
    // is gone, notifications are dropped.
    std::weak_ptr<QTACheckNetwork> weak = weak_from_this();
    sys::NotificationCenter::defaultCenter().addObserver(
        weak, sys::kReachabilityChangedNotification, [weak](const sys::Notification& notification) {
          if (auto self = weak.lock()) self->reachabilityChanged(notification);
        });
  }
  // Each monitor is created once under the lock. Its current status is reported after the lock is
  // released, because `updateInterfaceWithReachability` takes the same non-recursive mutex.
  const auto start = [this](std::shared_ptr<QTAReachability>& slot, auto make) {
    std::shared_ptr<QTAReachability> monitor;
    {
      std::lock_guard lock(mutex_);
      if (!slot) slot = make();
      monitor = slot;
    }
    monitor->startNotifier();
    updateInterfaceWithReachability(monitor);
  };
  start(hostReach_, [] { return QTAReachability::reachabilityWithHostName(kQTAReachabilityHost.value()); });
  start(internetReach_, [] { return QTAReachability::reachabilityForInternetConnection(); });
  start(wifiReach_, [] { return QTAReachability::reachabilityForLocalWiFi(); });
}

std::shared_ptr<QTAReachability> QTACheckNetwork::monitorFor(const sys::Notification& notification) const {
  std::shared_ptr<sys::Reachability> platform;
  // The notification may carry either the platform monitor or this library's wrapper around it.
  // Both are reduced to the platform monitor, and any other object is ignored.
  if (const auto* p = std::any_cast<std::shared_ptr<sys::Reachability>>(&notification.object)) {
    platform = *p;
  } else if (const auto* q = std::any_cast<std::shared_ptr<QTAReachability>>(&notification.object)) {
    platform = *q ? (*q)->platformMonitor() : nullptr;
  }
  if (!platform) return nullptr;
  std::lock_guard lock(mutex_);
  // Monitors are matched by platform-monitor identity, so changes from monitors this object did
  // not start, `reachability_` among them, are dropped.
  for (const auto* mine : {&hostReach_, &internetReach_, &wifiReach_}) {
    if (*mine && (*mine)->platformMonitor() == platform) return *mine;
  }
  return nullptr;
}

void QTACheckNetwork::reachabilityChanged(const sys::Notification& notification) {
  if (auto monitor = monitorFor(notification)) updateInterfaceWithReachability(monitor);
}

void QTACheckNetwork::updateInterfaceWithReachability(const std::shared_ptr<QTAReachability>& reachability) {
  bool mine = false;
  {
    std::lock_guard lock(mutex_);
    mine = reachability && (reachability == hostReach_ || reachability == internetReach_ ||
                            reachability == wifiReach_);
  }
  if (mine) configureInfoByReachability(reachability);
}

void QTACheckNetwork::configureInfoByReachability(const std::shared_ptr<QTAReachability>& reachability) {
  const int32_t status = reachability->currentReachabilityStatus();
  // The extra note is added only when the network is reachable. For example, flags Reachable,
  // ConnectionRequired and ConnectionOnTraffic give status 1 and the text "Reachable WiFi,
  // Connection Required".
  const bool required = status != kQTANotReachable && reachability->connectionRequired();
  std::string text = statusText(status);
  if (required) text += ", Connection Required";
  std::shared_ptr<void> target;
  ReachabilitySelector selector;
  {
    std::lock_guard lock(mutex_);
    // Target and selector are copied under the lock and the selector runs outside it, so it may
    // call back into this object without deadlocking.
    target = target_.lock();
    selector = reachabilitySelector_;
  }
  if (target && selector) selector(text, status);
}

}  // namespace mirevo
