/*
 * Computes the values a layer animation passes through. interpolate blends two AnimValue
 * alternatives field by field. progressAt maps the time since adding onto progress within one
 * cycle, applying delay, fill, repeats and reversal, while activeDuration and isEndless bound how
 * long that lasts. toString and description give the text forms.
 */
#include "platform/ui/LayerAnimation.h"

#include <cmath>

namespace mirevo::ui {
namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

AnimValue interpolate(const AnimValue& a, const AnimValue& b, double t) {
  // Values of different kinds cannot be blended, so the target wins at once; the visit below can
  // then read b's alternative as the same type as a's.
  if (a.index() != b.index()) return b;
  return std::visit(
      [&](const auto& x) -> AnimValue {
        using T = std::decay_t<decltype(x)>;
        const auto& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, double>) {
          // t is not clamped: lerp(0, 10, 0.25) is 2.5, and t above 1 overshoots past b.
          return lerp(x, y, t);
        } else if constexpr (std::is_same_v<T, Point>) {
          return Point{lerp(x.x, y.x, t), lerp(x.y, y.y, t)};
        } else if constexpr (std::is_same_v<T, Size>) {
          return Size{lerp(x.width, y.width, t), lerp(x.height, y.height, t)};
        } else if constexpr (std::is_same_v<T, Rect>) {
          return Rect{lerp(x.origin.x, y.origin.x, t), lerp(x.origin.y, y.origin.y, t),
                      lerp(x.size.width, y.size.width, t), lerp(x.size.height, y.size.height, t)};
        } else if constexpr (std::is_same_v<T, Color>) {
          return Color{lerp(x.red, y.red, t), lerp(x.green, y.green, t), lerp(x.blue, y.blue, t),
                       lerp(x.alpha, y.alpha, t)};
        } else {
          // Every other alternative is handled above, so only AffineTransform reaches here; its
          // six components are blended one by one.
          return AffineTransform{lerp(x.a, y.a, t),   lerp(x.b, y.b, t),   lerp(x.c, y.c, t),
                                 lerp(x.d, y.d, t),   lerp(x.tx, y.tx, t), lerp(x.ty, y.ty, t)};
        }
      },
      a);
}

std::string toString(const AnimValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, double>) {
          return formatNumber(x);
        } else if constexpr (std::is_same_v<T, Color>) {
          return x.description();
        } else if constexpr (std::is_same_v<T, AffineTransform>) {
          return "[" + formatNumber(x.a) + " " + formatNumber(x.b) + " " + formatNumber(x.c) + " " +
                 formatNumber(x.d) + " " + formatNumber(x.tx) + " " + formatNumber(x.ty) + "]";
        } else {
          return ui::toString(x);
        }
      },
      v);
}

bool LayerAnimation::isEndless() const {
  return std::isinf(repeatCount) || repeatCount >= kRepeatForever;
}

double LayerAnimation::activeDuration() const {
  // A repeat count of zero or less still runs one cycle, and a fractional count such as 1.5 runs
  // part of a last cycle.
  const double cycles = repeatCount > 0 ? static_cast<double>(repeatCount) : 1.0;
  return duration * cycles * (autoreverses ? 2 : 1);
}

std::optional<double> LayerAnimation::progressAt(double elapsed, int* cycle) const {
  const double local = elapsed - beginTime;
  if (local < 0) {
    if (fillMode == FillMode::Backwards || fillMode == FillMode::Both) return 0.0;
    return std::nullopt;
  }
  if (!isEndless() && local >= activeDuration()) {
    if (fillMode == FillMode::Forwards || fillMode == FillMode::Both) return autoreverses ? 0.0 : 1.0;
    return std::nullopt;
  }
  // A zero or negative duration would divide by zero below, so the end value shows at once.
  if (duration <= 0) return 1.0;
  const double period = duration * (autoreverses ? 2 : 1);
  const double inPeriod = std::fmod(local, period);
  if (cycle) *cycle = static_cast<int>(std::floor(local / period));
  double t = inPeriod / duration;
  // The second half of an autoreversing period runs back: duration 1 and local 1.5 give period 2,
  // inPeriod 1.5 and t 1.5, which becomes 0.5, in cycle 0.
  if (t > 1) t = 2 - t;
  return t;
}

std::string LayerAnimation::description() const {
  std::string s = keyPath + " " + formatNumber(duration) + "s";
  if (isEndless()) {
    s += " x forever";
  } else if (repeatCount > 1) {
    s += " x " + formatNumber(repeatCount);
  }
  return s;
}

}  // namespace mirevo::ui
