#include "platform/sys/LocationManager.h"

namespace mirevo::sys {

void LocationManager::startUpdatingLocation() {
  if (updating_.exchange(true)) return;
  auto& source = LocationSource::shared();
  source.addManager(weak_from_this());
  // What the source already knows comes first, as the platform's cached fix does.
  const LocationUpdate known = source.current();
  if (!known.location && !known.error) return;
  MainQueue::async([weak = weak_from_this(), known] {
    if (auto self = weak.lock()) self->deliver(known);
  });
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
  auto keepAlive = shared_from_this();
  auto target = delegate.lock();
  if (update.location) {
    std::optional<Location> old;
    {
      std::lock_guard lock(mutex_);
      old = std::exchange(last_, *update.location);
    }
    if (target) target->locationManager(*this, *update.location, old);
  } else if (update.error && target) {
    target->locationManager(*this, *update.error);
  }
}

}  // namespace mirevo::sys
