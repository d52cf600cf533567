#pragma once

#include <optional>

#include "platform/sys/Location.h"

namespace mirevo::sys {

// Surface distance in metres between two coordinates along the geodesic of
// the WGS84 ellipsoid, as the platform measures it (map-kit coordinates are
// taken as they are, without conversion). Nothing when either coordinate is
// invalid, so a range check can never pass on a meaningless number.
std::optional<double> distanceBetween(const LocationCoordinate2D& from, const LocationCoordinate2D& to);

}  // namespace mirevo::sys
