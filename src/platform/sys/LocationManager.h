#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/sys/Error.h"
#include "platform/sys/Location.h"

namespace mirevo::sys {

class LocationManager;

// What a location manager tells its delegate, always on the main loop.
// Subclasses that override one of the two should bring the other into scope
// (`using LocationManagerDelegate::locationManager;`).
class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  // A new fix; `oldLocation` is the one this manager delivered before, if any.
  virtual void locationManager(LocationManager& manager, const Location& newLocation,
                               const std::optional<Location>& oldLocation) {
    (void)manager, (void)newLocation, (void)oldLocation;
  }
  // Positioning failed.
  virtual void locationManager(LocationManager& manager, const Error& error) {
    (void)manager, (void)error;
  }
};

// A client of the device's positioning (`LocationSource`). While updating it
// hands every fix or failure to its delegate on the main loop; a manager
// started while the source already knows something gets that at once (a
// cached fix, or the standing failure such as a denied permission).
class LocationManager : public std::enable_shared_from_this<LocationManager> {
 public:
  static std::shared_ptr<LocationManager> create() { return std::make_shared<LocationManager>(); }

  std::weak_ptr<LocationManagerDelegate> delegate;
  double desiredAccuracy = kLocationAccuracyBest;  // metres

  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdating() const { return updating_; }
  // The last fix delivered to this manager.
  std::optional<Location> location() const;

 private:
  friend class LocationSource;
  void deliver(const LocationUpdate& update);

  std::atomic<bool> updating_ = false;
  mutable std::mutex mutex_;
  std::optional<Location> last_;
};

}  // namespace mirevo::sys
