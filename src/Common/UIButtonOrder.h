#pragma once

#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace mirevo {

// The sort order a sort button stands for ("DEFAULT", "NONE", "ASCENDING",
// "DESCENDING"), remembered beside the button for as long as it lives.
// Main thread only.
struct UIButtonOrder {
  static void setButtonOrderType(ui::Button& button, std::optional<std::string> orderType);
  // None when nothing was set (or the button is not held by a shared_ptr).
  static std::optional<std::string> getButtonOrderType(const ui::Button& button);
};

}  // namespace mirevo
