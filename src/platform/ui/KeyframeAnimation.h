#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BezierPath.h"
#include "platform/ui/LayerAnimation.h"

namespace mirevo::ui {

// An animation through a list of values, or of a point along a path.
class KeyframeAnimation : public LayerAnimation {
 public:
  enum class CalculationMode { Linear, Discrete, Paced };

  static KeyframeAnimation withKeyPath(std::string keyPath);

  std::vector<AnimValue> values;
  std::vector<double> keyTimes;  // 0..1, one per value; evenly spaced when empty
  std::optional<BezierPath> path;
  CalculationMode calculationMode = CalculationMode::Linear;

  std::unique_ptr<LayerAnimation> clone() const override { return std::make_unique<KeyframeAnimation>(*this); }
  std::optional<AnimValue> valueAt(double elapsed, const std::optional<AnimValue>& model) const override;
};

}  // namespace mirevo::ui
