/*
 * Computes a basic animation's value at a moment by resolving its start and end values against the
 * model value, then interpolating between them by the progress progressAt reports.
 */
#include "platform/ui/BasicAnimation.h"

namespace mirevo::ui {

BasicAnimation BasicAnimation::withKeyPath(std::string keyPath) {
  BasicAnimation a;
  a.keyPath = std::move(keyPath);
  return a;
}

std::optional<AnimValue> BasicAnimation::valueAt(double elapsed, const std::optional<AnimValue>& model) const {
  int cycle = 0;
  const auto t = progressAt(elapsed, &cycle);
  if (!t) return std::nullopt;
  std::optional<AnimValue> from = fromValue ? fromValue : model;
  std::optional<AnimValue> to = toValue;
  if (!to && byValue && from && std::holds_alternative<double>(*byValue) && std::holds_alternative<double>(*from)) {
    to = std::get<double>(*from) + std::get<double>(*byValue);
  }
  // With neither an end value nor a usable by-value (both must be numbers), the model value
  // becomes the end.
  if (!to) to = model;
  if (!from || !to) return to;
  AnimValue v = interpolate(*from, *to, *t);
  if (cumulative && cycle > 0 && std::holds_alternative<double>(v) && std::holds_alternative<double>(*from) &&
      std::holds_alternative<double>(*to)) {
    // Cumulative repeats build on each other: from 0 to 10 in cycle 2 adds 2 × 10 = 20 to the
    // interpolated value.
    v = std::get<double>(v) + cycle * (std::get<double>(*to) - std::get<double>(*from));
  }
  return v;
}

std::string BasicAnimation::description() const {
  std::string s = LayerAnimation::description();
  if (toValue) s += " to " + toString(*toValue);
  return s;
}

}  // namespace mirevo::ui
