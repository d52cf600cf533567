/*
 * Rectangle set operations, affine transforms, and the text form of numbers and geometry. The null
 * rectangle, an origin at infinity with zero size, stands for "no area"; contains, intersection,
 * unionWith and integral check for it first. A transform is the matrix [a b; c d] with translation
 * tx, ty, and concat multiplies self by the other in that layout. formatNumber rounds to
 * thousandths, so the small errors of sin and cos do not show in toString.
 */
#include "platform/ui/Geometry.h"

#include <cstdio>
#include <limits>

namespace mirevo::ui {

Rect Rect::null() {
  const double inf = std::numeric_limits<double>::infinity();
  return {inf, inf, 0, 0};
}

bool Rect::contains(Point p) const {
  if (isNull()) return false;
  // Half-open: (0,0,10,10) contains (0,0) but not (10,5).
  return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const {
  if (isNull() || r.isNull()) return false;
  // A rectangle contains itself, since equal edges pass.
  return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

// Rectangles that only touch along an edge do not count as overlapping.
bool Rect::intersects(const Rect& r) const { return !intersection(r).isEmpty(); }

Rect Rect::intersection(const Rect& r) const {
  if (isNull() || r.isNull()) return null();
  const double x0 = std::fmax(minX(), r.minX());
  const double y0 = std::fmax(minY(), r.minY());
  const double x1 = std::fmin(maxX(), r.maxX());
  const double y1 = std::fmin(maxY(), r.maxY());
  // Rectangles that touch give a zero-width result, not null: (0,0,10,10) with (10,0,5,5) gives
  // (10,0,0,5), which intersects treats as empty.
  if (x1 < x0 || y1 < y0) return null();
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
  // Null adds nothing to a union.
  if (isNull()) return r;
  if (r.isNull()) return *this;
  const double x0 = std::fmin(minX(), r.minX());
  const double y0 = std::fmin(minY(), r.minY());
  const double x1 = std::fmax(maxX(), r.maxX());
  const double y1 = std::fmax(maxY(), r.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::insetBy(double dx, double dy) const {
  // Positive insets shrink both sides: (0,0,10,10) inset by 6,0 would be 2 wide less 12, so it
  // becomes null.
  Rect r{minX() + dx, minY() + dy, width() - 2 * dx, height() - 2 * dy};
  if (r.size.width < 0 || r.size.height < 0) return null();
  return r;
}

Rect Rect::inset(const EdgeInsets& e) const {
  // Unlike insetBy, a negative resulting size is kept as is.
  return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
}

// Floors the near edges and ceils the far ones so the result covers the original: (0.5,0.5,1,1)
// becomes (0,0,2,2).
Rect Rect::integral() const {
  if (isNull()) return *this;
  const double x0 = std::floor(minX());
  const double y0 = std::floor(minY());
  return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

// sin(pi) is not exactly 0, so a half turn leaves tiny b and c values.
AffineTransform AffineTransform::rotation(double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

bool AffineTransform::isIdentity() const {
  // The tolerance lets full turns, whose sin and cos are off by float error, count as the
  // identity.
  constexpr double eps = 1e-12;
  return std::fabs(a - 1) < eps && std::fabs(b) < eps && std::fabs(c) < eps &&
         std::fabs(d - 1) < eps && std::fabs(tx) < eps && std::fabs(ty) < eps;
}

// The product self times t, with rows (a b), (c d), (tx ty).
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
  return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
          c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverted() const {
  const double det = a * d - b * c;
  if (det == 0) return *this;  // the platform returns a singular transform unchanged
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

// Bounds of the four moved corners, so a turned rectangle grows: a 10 by 10 square turned 45
// degrees is about 14.142 wide.
Rect AffineTransform::apply(const Rect& r) const {
  const Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                      apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::fmin(x0, q.x);
    x1 = std::fmax(x1, q.x);
    y0 = std::fmin(y0, q.y);
    y1 = std::fmax(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string formatNumber(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // Rounded to 1/1000 so that float noise from transforms does not show.
  double r = std::round(v * 1000) / 1000;
  // -0 compares equal to 0, so this assignment drops the sign: -0.0001 rounds to -0 and prints
  // "0".
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string toString(Point p) { return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")"; }
std::string toString(Size s) { return "(" + formatNumber(s.width) + ", " + formatNumber(s.height) + ")"; }
std::string toString(const Rect& r) {
  if (r.isNull()) return "(null)";
  return "(" + formatNumber(r.origin.x) + ", " + formatNumber(r.origin.y) + ", " +
         formatNumber(r.size.width) + ", " + formatNumber(r.size.height) + ")";
}
// Insets print in the order top, left, bottom, right, inside braces.
std::string toString(const EdgeInsets& e) {
  return "{" + formatNumber(e.top) + ", " + formatNumber(e.left) + ", " + formatNumber(e.bottom) +
         ", " + formatNumber(e.right) + "}";
}

}  // namespace mirevo::ui
