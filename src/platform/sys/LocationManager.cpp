/*
 * Connects a manager to the shared LocationSource while it is updating, and turns each update the
 * source posts into a delegate call. updating_ guards both start and stop, so repeated starts or
 * stops reach the source only once.
 */
#include "platform/sys/LocationManager.h"

namespace mirevo::sys {

void LocationManager::startUpdatingLocation() {
  // weak_from_this is empty unless the manager is owned by a shared_ptr, as create() makes it; an
  // unowned manager would never receive anything.
  if (updating_.exchange(true)) return;
  LocationSource::shared().addManager(weak_from_this());
}

void LocationManager::stopUpdatingLocation() {
  if (!updating_.exchange(false)) return;
  LocationSource::shared().removeManager(this);
}

std::optional<Location> LocationManager::location() const {
  std::lock_guard lock(mutex_);
  return last_;
}

void LocationManager::deliver(const LocationUpdate& update) {
  // Stopped between the change and this turn of the loop: nothing more.
  if (!updating_) return;
  // Keeps the manager alive through the delegate calls, even if a delegate drops the last other
  // reference to it.
  auto keepAlive = shared_from_this();
  auto target = delegate.lock();
  if (update.location) {
    std::optional<Location> old;
    {
      std::lock_guard lock(mutex_);
      // The lock is released before the delegate runs, so the delegate may call location(). last_
      // is updated even when there is no delegate, and a failure leaves it unchanged.
      old = std::exchange(last_, *update.location);
    }
    if (target) target->locationManager(*this, *update.location, old);
  } else if (update.error && target) {
    target->locationManager(*this, *update.error);
  }
}

}  // namespace mirevo::sys
