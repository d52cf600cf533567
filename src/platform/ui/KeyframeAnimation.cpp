/*
 * Computes a keyframe animation's value at an elapsed time: a point along a non-empty path,
 * otherwise a keyframe picked or interpolated around the current progress.
 */
#include "platform/ui/KeyframeAnimation.h"

#include <cmath>

namespace mirevo::ui {

KeyframeAnimation KeyframeAnimation::withKeyPath(std::string keyPath) {
  KeyframeAnimation a;
  a.keyPath = std::move(keyPath);
  return a;
}

std::optional<AnimValue> KeyframeAnimation::valueAt(double elapsed, const std::optional<AnimValue>&) const {
  const auto t = progressAt(elapsed);
  if (!t) return std::nullopt;
  if (path && !path->isEmpty()) return path->pointAtFraction(*t);
  if (values.empty()) return std::nullopt;
  if (values.size() == 1) return values.front();
  const size_t n = values.size();
  auto timeOf = [&](size_t i) {
    // Without one key time per value, times spread evenly: 3 values sit at 0, 0.5 and 1.
    return keyTimes.size() == n ? keyTimes[i] : static_cast<double>(i) / static_cast<double>(n - 1);
  };
  for (size_t i = 1; i < n; ++i) {
    if (*t <= timeOf(i)) {
      const double span = timeOf(i) - timeOf(i - 1);
      if (calculationMode == CalculationMode::Discrete) return values[i - 1];
      // Progress 0.75 between times 0.5 and 1 gives local 0.5; equal key times jump to the later
      // value.
      const double local = span > 0 ? (*t - timeOf(i - 1)) / span : 1.0;
      return interpolate(values[i - 1], values[i], local);
    }
  }
  return values.back();
}

}  // namespace mirevo::ui
