#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/LayerAnimation.h"

namespace mirevo::ui {

// An animation of one key path from a value to a value. A missing start
// value means "from the current model value"; `byValue` adds to the start.
class BasicAnimation : public LayerAnimation {
 public:
  static BasicAnimation withKeyPath(std::string keyPath);

  std::optional<AnimValue> fromValue;
  std::optional<AnimValue> toValue;
  std::optional<AnimValue> byValue;

  std::unique_ptr<LayerAnimation> clone() const override { return std::make_unique<BasicAnimation>(*this); }
  std::optional<AnimValue> valueAt(double elapsed, const std::optional<AnimValue>& model) const override;
  std::string description() const override;
};

}  // namespace mirevo::ui
