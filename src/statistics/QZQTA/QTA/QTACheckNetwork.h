#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "statistics/QZQTA/QTA/QTAReachability.h"

namespace mirevo {

// The host the change monitoring watches: the application's gateway host.
inline const sys::Setting kQTAReachabilityHost{"STATISTICS_REACHABILITY_HOST", "api.mirevo.com"};

// The statistics library's view of the network: one per process, made only
// by `sharedQTACheckNetwork`.
class QTACheckNetwork : public std::enable_shared_from_this<QTACheckNetwork> {
 public:
  // Told (status text, status number) about every change once monitoring runs.
  using ReachabilitySelector = std::function<void(const std::string& statusText, int32_t status)>;

  static QTACheckNetwork& sharedQTACheckNetwork();

  QTACheckNetwork(const QTACheckNetwork&) = delete;
  QTACheckNetwork& operator=(const QTACheckNetwork&) = delete;

  // Status of the internet connection at the moment of the call.
  int32_t internetConnectionStatus();

  void startNotificationWithTarget(std::weak_ptr<void> target, ReachabilitySelector reachabilitySelector);
  void reachabilityChanged(const sys::Notification& notification);
  void updateInterfaceWithReachability(const std::shared_ptr<QTAReachability>& reachability);
  void configureInfoByReachability(const std::shared_ptr<QTAReachability>& reachability);

  // The status text of the change callback ("Reachable WiFi", ...).
  static std::string statusText(int32_t status);

 private:
  friend class sys::Singleton<QTACheckNetwork>;
  QTACheckNetwork() = default;
  static std::shared_ptr<QTACheckNetwork> makeSharedInstance();

  std::shared_ptr<QTAReachability> monitorFor(const sys::Notification& notification) const;

  mutable std::mutex mutex_;
  std::weak_ptr<void> target_;
  ReachabilitySelector reachabilitySelector_;
  std::shared_ptr<QTAReachability> hostReach_;
  std::shared_ptr<QTAReachability> internetReach_;
  std::shared_ptr<QTAReachability> wifiReach_;
  std::shared_ptr<QTAReachability> reachability_;
  bool observing_ = false;
};

}  // namespace mirevo
