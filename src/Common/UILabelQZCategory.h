#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Label factories.
struct UILabelQZCategory {
  // Clear background, not opaque, left-aligned; with a shadow, black offset (0, 1).
  static std::shared_ptr<ui::Label> labelWithFrame(const ui::Rect& frame, const std::string& text,
                                                   const ui::Color& textColor, const ui::Font& font, int tag,
                                                   bool hasShadow);
  // At (x, y), as large as the text on one line; black text.
  static std::shared_ptr<ui::Label> labelWithText(const std::string& text, const ui::Font& font, double x, double y);
  static std::shared_ptr<ui::Label> labelWithText(const std::string& text, const ui::Color& textColor,
                                                  const ui::Font& font, double x, double y);
  // Sets the text and sizes the label to it in its own font; the origin stays.
  static void setLableText(ui::Label& label, const std::string& text);
};

}  // namespace mirevo
