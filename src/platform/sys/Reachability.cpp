/*
 * Answers reachability questions from one shared set of default-route flags instead of probing.
 * NetworkConditions holds those flags, seeded from the NETWORK setting or from a guess over the
 * device interfaces, and optionally refreshed by a watcher thread. Each Reachability derives its
 * own flags from them according to its kind and maps them to a status with the platform's rule.
 * Started monitors are kept as weak references. A flag change queues one main-loop task that posts
 * the change notification for each monitor whose derived flags differ.
 */
#include "platform/sys/Reachability.h"

#include <algorithm>

#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"

namespace mirevo::sys {
namespace {

const Setting kNetwork{"NETWORK", "auto"};
const Setting kRadioTechnology{"RADIO_TECHNOLOGY", ""};

using F = ReachabilityFlags;

// Example: (ReachableViaWWAN, true) gives Reachable|IsWWAN|ConnectionRequired|TransientConnection,
// which statusForFlags still maps to WWAN because IsWWAN is tested last.
uint32_t flagsForStatus(NetworkStatus status, bool connectionRequired) {
  switch (status) {
    case NetworkStatus::NotReachable:
      return connectionRequired ? F::ConnectionRequired : 0;
    case NetworkStatus::ReachableViaWWAN:
      // A cellular link that must first be brought up.
      return F::Reachable | F::IsWWAN |
             (connectionRequired ? F::ConnectionRequired | F::TransientConnection : 0);
    case NetworkStatus::ReachableViaWiFi:
      // A link that comes up on its own with the first traffic (a VPN on demand).
      return F::Reachable | (connectionRequired ? F::ConnectionRequired | F::ConnectionOnTraffic : 0);
  }
  // Reached only for a value outside the enum.
  return 0;
}

std::optional<NetworkStatus> statusFromSetting(const std::string& text) {
  if (text == "wifi") return NetworkStatus::ReachableViaWiFi;
  if (text == "wwan" || text == "cellular") return NetworkStatus::ReachableViaWWAN;
  if (text == "none") return NetworkStatus::NotReachable;
  // Any other text, empty included, is logged and then treated like "auto": the interfaces are
  // guessed from.
  if (text != "auto") Log::error("Reachability", "setting NETWORK \"" + text + "\" is not auto, wifi, wwan or none");
  return std::nullopt;
}

RadioTechnology radioFromSetting(const std::string& text) {
  if (text == "2G") return RadioTechnology::G2;
  if (text == "3G") return RadioTechnology::G3;
  if (text == "4G") return RadioTechnology::G4;
  // Matching is exact, so "4g" or an empty value gives Unknown.
  return RadioTechnology::Unknown;
}

}  // namespace

// ---------------------------------------------------------------- Reachability

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& host) {
  // The host is only stored; a host monitor reports the default route's flags unchanged.
  return std::make_shared<Reachability>(Kind::Host, host);
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  return std::make_shared<Reachability>(Kind::Internet);
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
  return std::make_shared<Reachability>(Kind::LocalWiFi);
}

uint32_t Reachability::reachabilityFlags() const {
  return NetworkConditions::flagsFor(kind_, NetworkConditions::shared().flags());
}

NetworkStatus Reachability::currentReachabilityStatus() const {
  return statusForFlags(kind_, reachabilityFlags());
}

bool Reachability::connectionRequired() const {
  return (reachabilityFlags() & F::ConnectionRequired) != 0;
}

NetworkStatus Reachability::statusForFlags(Kind kind, uint32_t flags) {
  if (kind == Kind::LocalWiFi) {
    // Both bits are needed, and flagsFor sets IsDirect only for a reachable non-cellular route.
    return (flags & F::Reachable) && (flags & F::IsDirect) ? NetworkStatus::ReachableViaWiFi
                                                           : NetworkStatus::NotReachable;
  }
  if (!(flags & F::Reachable)) return NetworkStatus::NotReachable;
  NetworkStatus status = NetworkStatus::NotReachable;
  // Rule in order: a route needing no connection is Wi-Fi; one needing a connection still counts
  // when it comes up on demand or on traffic without intervention; IsWWAN overrides both. Example:
  // Reachable|ConnectionRequired alone stays NotReachable.
  if (!(flags & F::ConnectionRequired)) status = NetworkStatus::ReachableViaWiFi;
  if ((flags & (F::ConnectionOnDemand | F::ConnectionOnTraffic)) && !(flags & F::InterventionRequired)) {
    status = NetworkStatus::ReachableViaWiFi;
  }
  if (flags & F::IsWWAN) status = NetworkStatus::ReachableViaWWAN;
  return status;
}

bool Reachability::startNotifier() {
  auto self = weak_from_this();
  // A monitor not owned by a shared_ptr has an empty weak_from_this, so there is nothing to
  // register.
  if (self.expired()) return false;
  // The exchange makes a second start a no-op, so a monitor is registered at most once.
  if (notifying_.exchange(true)) return true;
  NetworkConditions::shared().addNotifier(self);
  return true;
}

void Reachability::stopNotifier() {
  if (!notifying_.exchange(false)) return;
  NetworkConditions::shared().removeNotifier(this);
}

// ---------------------------------------------------------------- NetworkConditions

NetworkConditions& NetworkConditions::shared() { return Singleton<NetworkConditions>::get(); }

NetworkConditions::NetworkConditions() {
  const auto configured = statusFromSetting(kNetwork.value());
  // The setting wins; the initial flags never carry ConnectionRequired.
  const auto status = configured ? *configured : guessFromInterfaces(DeviceInfo::current().interfaces());
  flags_ = flagsForStatus(status, false);
  radio_ = radioFromSetting(kRadioTechnology.value());
}

// Joins the watcher before the members it reads are destroyed.
NetworkConditions::~NetworkConditions() { stopWatchingInterfaces(); }

NetworkStatus NetworkConditions::guessFromInterfaces(const std::vector<NetworkInterface>& interfaces) {
  const bool connected = std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterface& i) {
    // Any up interface with IPv4 other than loop-back counts as Wi-Fi; the guess never yields
    // cellular.
    return i.up && !i.loopback && !i.ipv4.empty();
  });
  return connected ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

uint32_t NetworkConditions::flagsFor(Reachability::Kind kind, uint32_t routeFlags) {
  if (kind != Reachability::Kind::LocalWiFi) return routeFlags;
  // The link-local network is there only on a Wi-Fi link, reached directly.
  const bool wifi = (routeFlags & F::Reachable) && !(routeFlags & F::IsWWAN);
  // Example: a route of Reachable|IsWWAN gives 0; Reachable|ConnectionRequired gives
  // Reachable|IsDirect.
  return wifi ? F::Reachable | F::IsDirect : 0;
}

uint32_t NetworkConditions::flags() const {
  std::lock_guard lock(mutex_);
  return flags_;
}

NetworkStatus NetworkConditions::status() const {
  return Reachability::statusForFlags(Reachability::Kind::Internet, flags());
}

bool NetworkConditions::connectionRequired() const { return (flags() & F::ConnectionRequired) != 0; }

RadioTechnology NetworkConditions::radioTechnology() const {
  std::lock_guard lock(mutex_);
  return radio_;
}

void NetworkConditions::setRadioTechnology(RadioTechnology technology) {
  std::lock_guard lock(mutex_);
  radio_ = technology;
}

void NetworkConditions::set(NetworkStatus status, bool connectionRequired) {
  setFlags(flagsForStatus(status, connectionRequired));
}

void NetworkConditions::setFlags(uint32_t flags) {
  std::vector<std::weak_ptr<Reachability>> changed;
  {
    std::lock_guard lock(mutex_);
    const uint32_t old = flags_;
    flags_ = flags;
    for (const auto& weak : notifiers_.live()) {
      auto monitor = weak.lock();
      // Comparing derived flags means, for example, that a change from WWAN to NotReachable
      // reaches no local Wi-Fi monitor, since both derive 0.
      if (monitor && flagsFor(monitor->kind(), old) != flagsFor(monitor->kind(), flags)) {
        changed.push_back(weak);
      }
    }
  }
  if (changed.empty()) return;
  // Posted asynchronously, so observers run on the main loop after setFlags has returned; weak
  // references keep no monitor alive in the meantime.
  MainQueue::async([changed = std::move(changed)] {
    for (const auto& weak : changed) {
      auto monitor = weak.lock();
      // A monitor stopped or dropped since the change is not reported.
      if (!monitor || !monitor->isNotifying()) continue;
      NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, monitor);
    }
  });
}

void NetworkConditions::addNotifier(const std::weak_ptr<Reachability>& monitor) {
  std::lock_guard lock(mutex_);
  notifiers_.add(monitor);
}

void NetworkConditions::removeNotifier(const Reachability* monitor) {
  std::lock_guard lock(mutex_);
  notifiers_.remove(monitor);
}

void NetworkConditions::startWatchingInterfaces(Seconds interval) {
  std::lock_guard lock(watchMutex_);
  // A second start while a watcher runs is ignored and keeps the first interval.
  if (watcher_.joinable()) return;
  stopWatching_ = false;
  // Taken now, so only a change after the start is applied and a status set earlier survives until
  // the interfaces change.
  const auto firstGuess = guessFromInterfaces(DeviceInfo::current().interfaces());
  watcher_ = std::thread([this, interval, firstGuess] { watch(interval, firstGuess); });
}

void NetworkConditions::stopWatchingInterfaces() {
  std::thread watcher;
  {
    std::lock_guard lock(watchMutex_);
    stopWatching_ = true;
    // Moved out under the lock and joined after it is released, since the watcher needs
    // watchMutex_ to see the stop and exit.
    watcher.swap(watcher_);
  }
  watchWake_.notify_all();
  if (watcher.joinable()) watcher.join();
}

void NetworkConditions::watch(Seconds interval, NetworkStatus lastGuess) {
  // Only a change of the guess is applied, so a status set by hand is not
  // fought on every round.
  std::unique_lock lock(watchMutex_);
  // Loops on each timeout; the predicate catches a stop raised before waiting and ignores spurious
  // wakes.
  while (!watchWake_.wait_for(lock, interval, [this] { return stopWatching_; })) {
    // Unlocked while reading interfaces and setting flags, so a stop request is not held up behind
    // that work.
    lock.unlock();
    const auto guess = guessFromInterfaces(DeviceInfo::current().interfaces());
    if (guess != lastGuess) {
      lastGuess = guess;
      set(guess);
    }
    lock.lock();
  }
}

}  // namespace mirevo::sys
