/*
 * Records paths as a flat element list, tracking the current point and the last moveTo point that
 * close returns to. Arcs, and so rounded rectangles, become runs of straight lines, while ovals
 * become four cubic curves. flatten turns the list into points, and length and pointAtFraction
 * measure along those points as a polyline.
 */
#include "platform/ui/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirevo::ui {
namespace {

double segmentLength(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double polylineLength(const std::vector<Point>& pts) {
  double len = 0;
  for (size_t i = 1; i < pts.size(); ++i) len += segmentLength(pts[i - 1], pts[i]);
  return len;
}

}  // namespace

BezierPath BezierPath::rect(const Rect& r) {
  BezierPath p;
  p.moveTo({r.minX(), r.minY()});
  p.addLineTo({r.maxX(), r.minY()});
  p.addLineTo({r.maxX(), r.maxY()});
  p.addLineTo({r.minX(), r.maxY()});
  p.close();
  return p;
}

BezierPath BezierPath::roundedRect(const Rect& r, double radius) {
  // The radius is capped at half the shorter side: a 100 × 40 rectangle with radius 30 gets 20,
  // which makes the short sides full half-circles.
  radius = std::min({radius, r.width() / 2, r.height() / 2});
  if (radius <= 0) return rect(r);
  constexpr double pi = std::numbers::pi;
  BezierPath p;
  p.moveTo({r.minX(), r.midY()});
  // Corners are joined by the line addArc draws to each arc's first point; the angles rise from pi
  // and go top-left, top-right, bottom-right, bottom-left.
  p.addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 1.5 * pi, true);
  p.addArc({r.maxX() - radius, r.minY() + radius}, radius, 1.5 * pi, 2 * pi, true);
  p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, 0.5 * pi, true);
  p.addArc({r.minX() + radius, r.maxY() - radius}, radius, 0.5 * pi, pi, true);
  p.close();
  return p;
}

BezierPath BezierPath::ovalIn(const Rect& r) {
  BezierPath p;
  constexpr double k = 0.5522847498;
  const double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
  p.moveTo({cx + rx, cy});
  p.addCurveTo({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
  p.addCurveTo({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
  p.addCurveTo({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
  p.addCurveTo({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
  p.close();
  return p;
}

void BezierPath::moveTo(Point p) {
  elements_.push_back({Kind::Move, p, {}, {}});
  current_ = start_ = p;
}

void BezierPath::addLineTo(Point p) {
  elements_.push_back({Kind::Line, p, {}, {}});
  current_ = p;
}

void BezierPath::addQuadCurveTo(Point p, Point control) {
  elements_.push_back({Kind::Quad, p, control, {}});
  current_ = p;
}

void BezierPath::addCurveTo(Point p, Point c1, Point c2) {
  elements_.push_back({Kind::Cubic, p, c1, c2});
  current_ = p;
}

void BezierPath::addArc(Point center, double radius, double start, double end, bool clockwise) {
  const Point first{center.x + radius * std::cos(start), center.y + radius * std::sin(start)};
  // An arc that opens a path begins a subpath; otherwise a straight line joins the current point
  // to the arc's start.
  if (elements_.empty()) {
    moveTo(first);
  } else {
    addLineTo(first);
  }
  double sweep = end - start;
  constexpr double twoPi = 2 * std::numbers::pi;
  // Clockwise makes the sweep non-negative (increasing angles) and counter-clockwise non-positive;
  // equal angles leave a zero sweep.
  if (clockwise) {
    while (sweep < 0) sweep += twoPi;
  } else {
    while (sweep > 0) sweep -= twoPi;
  }
  // Draws one line per pi/8 of sweep and at least one: a quarter turn becomes 4 segments, and a
  // zero sweep becomes a single line to the starting point.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 8))));
  for (int i = 1; i <= steps; ++i) {
    const double a = start + sweep * i / steps;
    addLineTo({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
}

void BezierPath::close() {
  // The Close element carries start_, so flatten and bounds treat it as a line back to the
  // subpath's start.
  elements_.push_back({Kind::Close, start_, {}, {}});
  current_ = start_;
}

Rect BezierPath::bounds() const {
  if (elements_.empty()) return Rect::null();
  Rect r{elements_.front().to, {}};
  for (const auto& e : elements_) {
    r = r.unionWith({e.to, {}});
    // Control points count too, so the box around a curve may be larger than the curve itself.
    if (e.kind == Kind::Quad || e.kind == Kind::Cubic) r = r.unionWith({e.control1, {}});
    if (e.kind == Kind::Cubic) r = r.unionWith({e.control2, {}});
  }
  return r;
}

std::vector<Point> BezierPath::flatten(int samples) const {
  std::vector<Point> pts;
  Point cur;
  for (const auto& e : elements_) {
    switch (e.kind) {
      case Kind::Move:
      case Kind::Line:
      case Kind::Close:
        pts.push_back(e.to);
        break;
      case Kind::Quad:
        // Samples run from t = 1/samples to 1; t = 0 is left out because it equals the previous
        // point, which is already pushed.
        for (int i = 1; i <= samples; ++i) {
          const double t = static_cast<double>(i) / samples, u = 1 - t;
          pts.push_back({u * u * cur.x + 2 * u * t * e.control1.x + t * t * e.to.x,
                         u * u * cur.y + 2 * u * t * e.control1.y + t * t * e.to.y});
        }
        break;
      case Kind::Cubic:
        for (int i = 1; i <= samples; ++i) {
          const double t = static_cast<double>(i) / samples, u = 1 - t;
          pts.push_back({u * u * u * cur.x + 3 * u * u * t * e.control1.x + 3 * u * t * t * e.control2.x + t * t * t * e.to.x,
                         u * u * u * cur.y + 3 * u * u * t * e.control1.y + 3 * u * t * t * e.control2.y + t * t * t * e.to.y});
        }
        break;
    }
    cur = e.to;
  }
  return pts;
}

double BezierPath::length() const { return polylineLength(flatten()); }

Point BezierPath::pointAtFraction(double fraction) const {
  const auto pts = flatten();
  if (pts.empty()) return {};
  const double total = polylineLength(pts);
  // Fractions at or below 0, and paths of zero length, give the first point; fractions above 1
  // count as 1.
  if (total <= 0 || fraction <= 0) return pts.front();
  double want = std::min(fraction, 1.0) * total;
  for (size_t i = 1; i < pts.size(); ++i) {
    const double seg = segmentLength(pts[i - 1], pts[i]);
    // Skips zero-length segments. E.g. points (0,0), (10,0), (10,10) with fraction 0.75 give want
    // 15: the first segment uses up 10, and the second gives t = 0.5, so the point is (10, 5).
    if (seg >= want && seg > 0) {
      const double t = want / seg;
      return {pts[i - 1].x + t * (pts[i].x - pts[i - 1].x), pts[i - 1].y + t * (pts[i].y - pts[i - 1].y)};
    }
    want -= seg;
  }
  // Reached when floating-point error leaves want slightly above the remaining length.
  return pts.back();
}

}  // namespace mirevo::ui
