/*
 * Wraps a non-editable, non-scrolling text view in a block whose height follows the text. Each
 * setter puts the text in, measures it, and sets both the text view and the block to that height,
 * keeping their origin and width.
 */
#include "Common/QZMutableLabelTag.h"

#include <limits>

#include "platform/ui/TextMetrics.h"

namespace mirevo {

QZMutableLabelTag::QZMutableLabelTag(const ui::Rect& frame) : ui::View(frame) {
  label = std::make_shared<ui::TextView>(bounds());
  label->setBackgroundColor(ui::Color::clearColor());
  label->editable = false;
  label->scrollEnabled = false;
  label->setFont(ui::Font::systemFont(kFontSize));
  // The text view itself takes no touches.
  label->userInteractionEnabled = false;
  addSubview(label);
}

void QZMutableLabelTag::takeHeight(double height) {
  const ui::Rect own = label->frame();
  label->setFrame({own.minX(), own.minY(), own.width(), height});
  const ui::Rect block = frame();
  setFrame({block.minX(), block.minY(), block.width(), height});
}

void QZMutableLabelTag::setValue(const std::optional<std::string>& text, float width) {
  if (!text) return;
  label->setText(*text);
  // Measured with the 14-point system font at the given width rather than the label's own, up to
  // 10000 tall.
  takeHeight(ui::TextMetrics::boundingSize(*text, ui::Font::systemFont(kFontSize), {width, 10000}).height);
}

void QZMutableLabelTag::setValue(const std::optional<std::string>& text) {
  if (!text) return;
  label->setText(*text);
  // Measured at the text view's current width with no height limit.
  takeHeight(label->sizeThatFits({label->width(), std::numeric_limits<double>::infinity()}).height);
}

void QZMutableLabelTag::setValueOffset10Y(const std::optional<std::string>& text) {
  if (!text) return;
  label->setText(*text);
  const double height = label->sizeThatFits({label->width(), std::numeric_limits<double>::infinity()}).height;
  const ui::Rect own = label->frame();
  label->setFrame({own.minX(), 10, own.width(), height});
  const ui::Rect block = frame();
  // The text starts 10 below the top and the block is 10 taller: a text 34 tall gives a block 44
  // tall.
  setFrame({block.minX(), block.minY(), block.width(), height + 10});
}

}  // namespace mirevo
