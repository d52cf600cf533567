#pragma once

#include <vector>

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

// A path of lines and curves, for keyframe animations along a path and for
// the graphics context.
class BezierPath {
 public:
  enum class Kind { Move, Line, Quad, Cubic, Close };
  struct Element {
    Kind kind;
    Point to;
    Point control1;
    Point control2;
    friend bool operator==(const Element&, const Element&) = default;
  };

  static BezierPath rect(const Rect& r);
  static BezierPath roundedRect(const Rect& r, double radius);
  static BezierPath ovalIn(const Rect& r);

  void moveTo(Point p);
  void addLineTo(Point p);
  void addQuadCurveTo(Point p, Point control);
  void addCurveTo(Point p, Point control1, Point control2);
  // An arc as the platform draws it: from `start` to `end` radians.
  void addArc(Point center, double radius, double start, double end, bool clockwise);
  void close();

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  Point currentPoint() const { return current_; }
  // The box around all points, control points included.
  Rect bounds() const;

  // Points along the path, curves sampled evenly in their parameter; used to
  // place an animated position by distance ("paced").
  std::vector<Point> flatten(int samplesPerCurve = 32) const;
  // The point at `fraction` (0 to 1) of the path's length.
  Point pointAtFraction(double fraction) const;
  double length() const;

  friend bool operator==(const BezierPath&, const BezierPath&) = default;

 private:
  std::vector<Element> elements_;
  Point current_;
  Point start_;
};

}  // namespace mirevo::ui
