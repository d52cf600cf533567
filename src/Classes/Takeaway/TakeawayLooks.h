#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace mirevo::takeaway_looks {

// The takeaway screens' page colour, RGB(249, 247, 241).
ui::Color pageColor();
// A clear label in the system font.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double fontSize, std::string_view hexColor,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left);

}  // namespace mirevo::takeaway_looks
