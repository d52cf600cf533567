#include "Common/STLabel.h"

#include "Common/QZPriceLabel.h"
#include "platform/ui/GraphicsContext.h"

namespace mirevo {

void STLabel::setIsStrikeThrough(bool on) {
  isStrikeThrough_ = on;
  setNeedsDisplay();
}

void STLabel::setLineColor(std::optional<ui::Color> color) {
  lineColor_ = std::move(color);
  setNeedsDisplay();
}

void STLabel::drawRect(const ui::Rect& rect) {
  // The line goes under the text, which is drawn over it.
  if (auto* context = ui::GraphicsContext::current(); context && isStrikeThrough_) {
    context->setFillColor(lineColor_.value_or(textColor()));
    context->fillRect(strikeThroughRect(*this, rect));
  }
  ui::Label::drawRect(rect);
}

}  // namespace mirevo
