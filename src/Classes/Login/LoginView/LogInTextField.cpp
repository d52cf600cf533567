/*
 * Overrides where the field's placeholder sits and how it is drawn: the rect starts (height − 15)
 * / 2 down at full width, and the text uses 13-point system type in a fixed colour.
 */
#include "Classes/Login/LoginView/LogInTextField.h"

#include "platform/ui/GraphicsContext.h"

namespace mirevo {

ui::Rect LogInTextField::placeholderRectForBounds(const ui::Rect& bounds) const {
  return {0, (bounds.height() - 15) / 2, bounds.width(), bounds.height()};
}

void LogInTextField::drawPlaceholderInRect(const ui::Rect& rect) {
  auto* context = ui::GraphicsContext::current();
  // Draws nothing when there is no current context or the placeholder is empty.
  if (!context || placeholder().empty()) return;
  context->drawText(placeholder(), rect, ui::Font::systemFont(13), ui::Color::rgb255(127, 117, 90));
}

}  // namespace mirevo
