/*
 * Holds the process-wide positioning state and passes each change on to location managers and
 * notification observers. The first state comes from the LOCATION setting when the source is
 * built; after that, deliverFix, deliverFailure and clear change it under the mutex. publish
 * records the update and posts one block to the main queue. That block hands the update to each
 * manager still alive and then posts the notification. addManager posts the current state to the
 * newly added manager alone.
 */
#include "platform/sys/Location.h"

#include <cmath>
#include <cstdio>

#include "platform/sys/Distance.h"
#include "platform/sys/LocationManager.h"
#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"

namespace mirevo::sys {
namespace {

const Setting kLocation{"LOCATION", ""};

constexpr const char* kLocationComponent = "Location";

// Empty text means nothing known. Otherwise the text must be exactly two numbers: the trailing %c
// makes sscanf return 3 for "39.9,116.4x", so only a count of 2 with a valid coordinate becomes a
// fix.
std::optional<LocationUpdate> updateFromSetting(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (text == "denied") return LocationUpdate{std::nullopt, LocationSource::failure(kLocationErrorDenied)};
  if (text == "unknown") {
    return LocationUpdate{std::nullopt, LocationSource::failure(kLocationErrorLocationUnknown)};
  }
  LocationCoordinate2D c;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%lf,%lf%c", &c.latitude, &c.longitude, &rest) == 2 &&
      LocationCoordinate2DIsValid(c)) {
    Location fix;
    fix.coordinate = c;
    fix.timestamp = std::chrono::system_clock::now();
    return LocationUpdate{fix, std::nullopt};
  }
  Log::error(kLocationComponent,
             "setting LOCATION \"" + text + "\" is not LAT,LON, denied or unknown");
  return std::nullopt;
}

}  // namespace

// The invalid marker {-180, -180} fails here because its latitude is below -90.
bool LocationCoordinate2DIsValid(const LocationCoordinate2D& c) {
  // NaN fails both comparisons.
  return c.latitude >= -90 && c.latitude <= 90 && c.longitude >= -180 && c.longitude <= 180;
}

std::optional<double> Location::distanceFromLocation(const Location& other) const {
  return distanceBetween(coordinate, other.coordinate);
}

LocationSource& LocationSource::shared() { return Singleton<LocationSource>::get(); }

LocationSource::LocationSource() {
  if (auto initial = updateFromSetting(kLocation.value())) current_ = std::move(*initial);
}

// The message carries the numeric code; for example, code 1 ends in "error 1.)".
Error LocationSource::failure(LocationErrorCode code) {
  return Error{kLocationErrorDomain, code,
               "The operation couldn’t be completed. (kCLErrorDomain error " + std::to_string(code) + ".)"};
}

// A default Location has accuracy 5 and a zero timestamp, which deliverFix replaces with the main
// loop's calendar time.
void LocationSource::deliverFixAt(const LocationCoordinate2D& coordinate) {
  Location fix;
  fix.coordinate = coordinate;
  deliverFix(fix);
}

void LocationSource::deliverFix(const Location& location) {
  if (!LocationCoordinate2DIsValid(location.coordinate)) {
    Log::error(kLocationComponent, "ignored a fix with an invalid coordinate");
    return;
  }
  Location fix = location;
  if (fix.timestamp == WallTime{}) fix.timestamp = RunLoop::main().wallNow();
  publish(LocationUpdate{fix, std::nullopt});
}

void LocationSource::deliverFailure(const Error& error) { publish(LocationUpdate{std::nullopt, error}); }

// Posts nothing, so managers and observers keep the last update they were given.
void LocationSource::clear() {
  std::lock_guard lock(mutex_);
  current_ = {};
}

LocationUpdate LocationSource::current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

// Both post while holding the lock, so the main loop delivers updates in the
// order they were made and a new manager's first fix is never older than the
// next one it is told.
void LocationSource::publish(LocationUpdate update) {
  std::lock_guard lock(mutex_);
  current_ = update;
  // The manager list is taken here, under the lock. Managers destroyed before the block runs fail
  // lock() and are skipped. Managers hear of the update first, and observers after them.
  MainQueue::async([managers = managers_.live(), update = std::move(update)] {
    for (const auto& weak : managers) {
      if (auto manager = weak.lock()) manager->deliver(update);
    }
    NotificationCenter::defaultCenter().post(kLocationSourceChangedNotification, update);
  });
}

void LocationSource::addManager(const std::weak_ptr<LocationManager>& manager) {
  std::lock_guard lock(mutex_);
  managers_.add(manager);
  // What the source already knows comes first, as the platform's cached fix does.
  if (!current_.location && !current_.error) return;
  // Only the manager just added gets this copy of the current state.
  MainQueue::async([manager, known = current_] {
    if (auto self = manager.lock()) self->deliver(known);
  });
}

void LocationSource::removeManager(const LocationManager* manager) {
  std::lock_guard lock(mutex_);
  managers_.remove(manager);
}

}  // namespace mirevo::sys
