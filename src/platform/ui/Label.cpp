/*
 * Holds a label's text and style and lays them out through TextMetrics; every setter marks the
 * label for display and layout. sizeThatFits measures at a width chosen from the line count.
 * Drawing and describeState use currentLayout, which fits the bounds' width and as many lines as
 * their height holds.
 */
#include "platform/ui/Label.h"

#include <cmath>
#include <limits>

#include "platform/ui/GraphicsContext.h"

namespace mirevo::ui {

Label::Label() { userInteractionEnabled = false; }

Label::Label(const Rect& frame) : View(frame) { userInteractionEnabled = false; }

void Label::changed() {
  setNeedsDisplay();
  setNeedsLayout();
}

void Label::setText(std::string text) {
  text_ = std::move(text);
  attributed_.reset();
  changed();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  // Clearing the attributed text empties the plain text too.
  text_ = attributed_ ? attributed_->string() : std::string();
  changed();
}

AttributedString Label::inheritingAttributes(std::string text) const {
  TextAttributes base;
  base.font = font_;
  base.foregroundColor = textColor_;
  base.alignment = alignment_;
  return AttributedString(std::move(text), base);
}

void Label::setFont(const Font& font) {
  font_ = font;
  changed();
}
void Label::setTextColor(const Color& color) {
  textColor_ = color;
  changed();
}
void Label::setHighlightedTextColor(std::optional<Color> color) {
  highlightedTextColor_ = color;
  changed();
}
void Label::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  changed();
}
void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  changed();
}
void Label::setNumberOfLines(int lines) {
  // Negative counts clamp to 0, meaning unlimited lines.
  lines_ = std::max(0, lines);
  changed();
}
void Label::setLineBreakMode(LineBreakMode mode) {
  breakMode_ = mode;
  changed();
}
void Label::setShadowColor(std::optional<Color> color) {
  shadowColor_ = color;
  changed();
}
void Label::setShadowOffset(Size offset) {
  shadowOffset_ = offset;
  changed();
}
void Label::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

TextLayout Label::layoutFor(double width, int lines) const {
  // Attributed text, when set, is laid out in place of the plain string.
  if (attributed_) return TextMetrics::layout(*attributed_, font_, width, breakMode_, lines);
  return TextMetrics::layout(text_, font_, width, breakMode_, lines);
}

Size Label::sizeThatFits(Size size) const {
  const double inf = std::numeric_limits<double>::infinity();
  double width = inf;
  // One line measures at unlimited width; any other count wraps at preferredMaxLayoutWidth, else
  // at the offered width, else at unlimited width.
  if (lines_ != 1) {
    width = preferredMaxLayoutWidth > 0 ? preferredMaxLayoutWidth : (size.width > 0 ? size.width : inf);
  }
  const auto layout = layoutFor(width, lines_);
  // The small epsilon stops float noise from adding a point: a width of 20.0000000001 rounds to
  // 20, not 21.
  return {std::ceil(layout.size.width - 1e-9), std::ceil(layout.size.height - 1e-9)};
}

int Label::linesThatFit(double height, int numberOfLines) const {
  // Only the lines that fit the height show (at least one).
  const int fit = std::max(1, static_cast<int>(std::floor(height / font_.lineHeight() + 1e-9)));
  return numberOfLines == 0 ? fit : std::min(numberOfLines, fit);
}

TextLayout Label::currentLayout() const {
  const Rect b = bounds();
  return layoutFor(b.width(), linesThatFit(b.height(), lines_));
}

Rect Label::textRectForBounds(const Rect& b, int numberOfLines) const {
  const auto layout = layoutFor(b.width(), linesThatFit(b.height(), numberOfLines));
  const double h = std::min(layout.size.height, b.height());
  // Bounds 44 high holding one 20-point line put the text 12 points down.
  return {b.minX(), b.minY() + (b.height() - h) / 2, b.width(), h};
}

void Label::drawTextInRect(const Rect& rect) {
  auto* ctx = GraphicsContext::current();
  // Nothing is drawn without a current context or with empty text.
  if (!ctx || text_.empty()) return;
  // Lines come from the bounds, so they match what currentLayout and describeState report.
  const auto layout = currentLayout();
  Color color = textColor_;
  if (highlighted_ && highlightedTextColor_) color = *highlightedTextColor_;
  double y = rect.minY();
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    // Centre and right alignment place each line by its own measured width; other alignments start
    // at the left edge.
    const double w = layout.lineWidths[i];
    double x = rect.minX();
    if (alignment_ == TextAlignment::Center) x = rect.minX() + (rect.width() - w) / 2;
    if (alignment_ == TextAlignment::Right) x = rect.maxX() - w;
    ctx->drawText(layout.lines[i], {x, y, w, font_.lineHeight()}, font_, color, alignment_);
    y += font_.lineHeight();
  }
}

void Label::drawRect(const Rect&) { drawTextInRect(textRectForBounds(bounds(), lines_)); }

std::optional<std::string> Label::displayedText() const {
  if (text_.empty()) return std::nullopt;
  return text_;
}

void Label::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (!enabled_) out.push_back("disabled");
  // Truncation is judged at the label's current size.
  if (!text_.empty() && currentLayout().truncated) out.push_back("truncated");
}

}  // namespace mirevo::ui
