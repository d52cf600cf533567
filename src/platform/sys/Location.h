#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/WeakList.h"

namespace mirevo::sys {

// Latitude and longitude in degrees, as the map view kit reports them: inside
// China that is GCJ-02, and the rest of the system takes them unconverted.
struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;

  friend bool operator==(const LocationCoordinate2D&, const LocationCoordinate2D&) = default;
};

// The platform's marker of "no coordinate".
inline constexpr LocationCoordinate2D kLocationCoordinate2DInvalid{-180.0, -180.0};
// True for latitude in [-90, 90] and longitude in [-180, 180].
bool LocationCoordinate2DIsValid(const LocationCoordinate2D& coordinate);

// Accuracies in metres; negative values are the platform's "best" markers.
inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kLocationAccuracyNearestTenMeters = 10;

// Failures of positioning, in the platform's domain and codes.
inline constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
enum LocationErrorCode : int { kLocationErrorLocationUnknown = 0, kLocationErrorDenied = 1 };

// One position fix.
struct Location {
  LocationCoordinate2D coordinate;
  double horizontalAccuracy = 5;  // metres; negative means the fix is not valid
  double altitude = 0;
  WallTime timestamp{};

  // Surface distance in metres on the WGS84 ellipsoid; nothing when either
  // coordinate is invalid.
  std::optional<double> distanceFromLocation(const Location& other) const;
};

// What the device's positioning says at the moment: the latest fix, a
// failure, or nothing yet (`update` unset).
struct LocationUpdate {
  std::optional<Location> location;
  std::optional<Error> error;
};

inline constexpr const char* kLocationSourceChangedNotification = "sys.LocationSourceChanged";

class LocationManager;

// The device's positioning for the whole process. Tests drive it (deliver a
// fix, a failure, or nothing); the application takes its first state from the
// setting LOCATION ("39.9087,116.3975" a fix, "denied" or "unknown" a failure,
// empty nothing). Every change reaches the updating location managers and then
// the observers of kLocationSourceChangedNotification (object: the
// LocationUpdate) on the main loop, whatever thread delivered it.
class LocationSource {
 public:
  static LocationSource& shared();

  LocationSource();
  LocationSource(const LocationSource&) = delete;
  LocationSource& operator=(const LocationSource&) = delete;

  // Any thread.
  void deliverFix(const Location& location);
  void deliverFixAt(const LocationCoordinate2D& coordinate);  // a fix of default accuracy, now
  void deliverFailure(const Error& error);
  // Back to "nothing known"; reaches no one.
  void clear();

  LocationUpdate current() const;
  std::optional<Location> currentFix() const { return current().location; }

  static Error failure(LocationErrorCode code);

 private:
  friend class LocationManager;
  void addManager(const std::weak_ptr<LocationManager>& manager);
  void removeManager(const LocationManager* manager);
  void publish(LocationUpdate update);

  mutable std::mutex mutex_;
  LocationUpdate current_;
  WeakList<LocationManager> managers_;
};

}  // namespace mirevo::sys
