#pragma once

#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace mirevo {

// A spec option's button; it carries the id of the product the option
// stands for.
class BSKUButton : public ui::Button {
 public:
  using ui::Button::Button;
  std::optional<std::string> wareId;
};

}  // namespace mirevo
