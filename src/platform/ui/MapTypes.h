/*
 * Declares the value types of a map, a region being a centre plus a span in degrees, and the
 * things placed on it. Annotations give a point and optional text. Overlays give a shape and one
 * coordinate that stands for it. Polygon is a Polyline made closed, so code that handles polylines
 * takes both.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Location.h"

namespace mirevo::ui {

using LocationCoordinate2D = sys::LocationCoordinate2D;

struct CoordinateSpan {
  // Degrees of latitude from the region's south edge to its north edge; MapView puts half of it on
  // each side of the centre.
  double latitudeDelta = 0;
  double longitudeDelta = 0;
  // Member-wise equality, so regions compare exact doubles with no tolerance.
  friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
};

struct CoordinateRegion {
  LocationCoordinate2D center;
  CoordinateSpan span;
  friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
};

// A region around `center` spanning the given distances in metres.
CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudeMeters,
                                                  double longitudeMeters);

// Something placed on a map.
class Annotation {
 public:
  virtual ~Annotation() = default;
  virtual LocationCoordinate2D coordinate() const = 0;
  // Text is optional: the base gives empty strings, and MapView uses the title as a standard pin's
  // accessibility label.
  virtual std::string title() const { return {}; }
  virtual std::string subtitle() const { return {}; }
};

class PointAnnotation : public Annotation {
 public:
  // Public fields let callers move or retitle the annotation; MapView reads the coordinate through
  // the virtual getter on each layout.
  LocationCoordinate2D coordinate_;
  std::string title_;
  std::string subtitle_;
  PointAnnotation() = default;
  PointAnnotation(LocationCoordinate2D c, std::string t, std::string s = {})
      : coordinate_(c), title_(std::move(t)), subtitle_(std::move(s)) {}
  LocationCoordinate2D coordinate() const override { return coordinate_; }
  std::string title() const override { return title_; }
  std::string subtitle() const override { return subtitle_; }
};

// Shapes drawn over a map.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual LocationCoordinate2D coordinate() const = 0;
};

class Circle : public Overlay {
 public:
  // The radius is in metres, not degrees.
  Circle(LocationCoordinate2D center, double radiusMeters) : center_(center), radius_(radiusMeters) {}
  LocationCoordinate2D coordinate() const override { return center_; }
  double radius() const { return radius_; }

 private:
  LocationCoordinate2D center_;
  double radius_;
};

// A polyline or a polygon: points in order.
class Polyline : public Overlay {
 public:
  explicit Polyline(std::vector<LocationCoordinate2D> points, bool closed = false)
      : points_(std::move(points)), closed_(closed) {}
  // The first count points of a list, as the platform's makers take them.
  static std::shared_ptr<Polyline> withCoordinates(const LocationCoordinate2D* coords, size_t count);
  LocationCoordinate2D coordinate() const override;
  const std::vector<LocationCoordinate2D>& points() const { return points_; }
  bool isClosed() const { return closed_; }

 private:
  std::vector<LocationCoordinate2D> points_;
  // Set at construction; Polygon always passes true.
  bool closed_;
};

class Polygon : public Polyline {
 public:
  explicit Polygon(std::vector<LocationCoordinate2D> points) : Polyline(std::move(points), true) {}
  static std::shared_ptr<Polygon> withCoordinates(const LocationCoordinate2D* coords, size_t count);
};

}  // namespace mirevo::ui
