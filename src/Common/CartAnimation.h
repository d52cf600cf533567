#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mirevo {

// A product picture flying into the cart: it shrinks from a starting point
// into the host's bottom-left corner.
struct CartAnimation {
  static constexpr const char* kPlaceholder = "supermarket_add";
  static constexpr const char* kAnimationName = "advancedAnimations";
  static constexpr double kDuration = 0.4;

  // The picture is removed from the host once it has landed.
  static void addtoCartAnimation(const std::shared_ptr<ui::View>& host, const std::string& imageUrl,
                                 float originX, float originY);
};

}  // namespace mirevo
