#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Looks the product page's sections share.
struct WareBLooks {
  // A clear label; with `whiteShadow`, a white shadow one point below.
  static std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                          bool whiteShadow = false);
  // The height a label's text takes at the label's width, at most 1000.
  static double fittingHeight(const ui::Label& label);
};

}  // namespace mirevo
