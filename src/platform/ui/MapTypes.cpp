/*
 * Builds map regions from distances in metres, and gives polylines and polygons their makers and a
 * single coordinate.
 */
#include "platform/ui/MapTypes.h"

#include <cmath>
#include <numbers>

namespace mirevo::ui {
namespace {

constexpr double kMetersPerDegreeLatitude = 111319.49;

}  // namespace

CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudeMeters,
                                                  double longitudeMeters) {
  const double cosLat = std::cos(center.latitude * std::numbers::pi / 180);
  CoordinateRegion r;
  r.center = center;
  r.span.latitudeDelta = latitudeMeters / kMetersPerDegreeLatitude;
  // A degree of longitude narrows with cos(latitude). At latitude 60, 1000 m is about 0.009
  // degrees of latitude but 0.018 of longitude. At a pole the span falls back to the full 360.
  r.span.longitudeDelta = cosLat > 1e-9 ? longitudeMeters / (kMetersPerDegreeLatitude * cosLat) : 360;
  return r;
}

std::shared_ptr<Polyline> Polyline::withCoordinates(const LocationCoordinate2D* coords, size_t count) {
  return std::make_shared<Polyline>(std::vector<LocationCoordinate2D>(coords, coords + count));
}

LocationCoordinate2D Polyline::coordinate() const {
  // With no points there is no mean, so the invalid coordinate is returned. Otherwise the result
  // is the plain mean of the latitudes and of the longitudes.
  if (points_.empty()) return sys::kLocationCoordinate2DInvalid;
  double lat = 0, lon = 0;
  for (const auto& p : points_) {
    lat += p.latitude;
    lon += p.longitude;
  }
  return {lat / static_cast<double>(points_.size()), lon / static_cast<double>(points_.size())};
}

std::shared_ptr<Polygon> Polygon::withCoordinates(const LocationCoordinate2D* coords, size_t count) {
  return std::make_shared<Polygon>(std::vector<LocationCoordinate2D>(coords, coords + count));
}

}  // namespace mirevo::ui
