#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The number a text begins with, as the platform reads a coordinate text
// ("39.9" 39.9, "39.9abc" 39.9); 0 for a text that begins with none.
double leadingNumber(const std::string& text);

// Metres from the device position to a point (longitude first, as the
// callers pass it). Start-up's decision and the home's data service measure
// through this; tests put in distances of their own.
using DistanceMeter = std::function<double(double longitude, double latitude)>;

// The platform's surface distance from the device position held in the
// delivery context (`gpsLatitude`, `gpsLontitude` read as numbers) to the
// point; a coordinate outside the valid range gives an infinite distance,
// which no "near" test passes.
double distanceFromDevicePosition(double longitude, double latitude);

// The entry of an address list ("longitude", "latitude", "poi") nearest to
// the measured point within `reach` metres (a later one wins a tie), with its
// place name; nothing when no entry is that near.
struct NearestAddress {
  Json entry;
  std::string place;
};
std::optional<NearestAddress> nearestAddressWithin(const Json& list, double reach, const DistanceMeter& distance);

}  // namespace mirevo
