/*
 * Gives the geodesic distance in metres between two coordinates on the WGS84 ellipsoid, or nothing
 * when either coordinate is invalid.
 */
#include "platform/sys/Distance.h"

#include <GeographicLib/Geodesic.hpp>

namespace mirevo::sys {

std::optional<double> distanceBetween(const LocationCoordinate2D& from, const LocationCoordinate2D& to) {
  if (!LocationCoordinate2DIsValid(from) || !LocationCoordinate2DIsValid(to)) return std::nullopt;
  double metres = 0;
  GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude,
                                           metres);
  return metres;
}

}  // namespace mirevo::sys
