/*
 * Joins the shared editing flow to a scroll view: the view hands itself and its notification names
 * to TextInput and answers its hooks from TextViewDelegate, where an unanswered question counts as
 * yes. Every change of text, font or color goes through changed(), which drops the cached
 * measurement so the next layout measures again and sets the content size. Drawing and textLayout
 * wrap at the same width, the bounds less the padding on both sides.
 */
#include "platform/ui/TextView.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"

namespace mirevo::ui {
namespace {

constexpr TextInput::NotificationNames kTextViewNotifications{
    kTextViewTextDidBeginEditingNotification, kTextViewTextDidEndEditingNotification,
    kTextViewTextDidChangeNotification};

}  // namespace

// Calling changed() here marks a new view for its first layout and drawing.
TextView::TextView() : TextInput(*this, kTextViewNotifications) { changed(); }

TextView::TextView(const Rect& frame) : ScrollView(frame), TextInput(*this, kTextViewNotifications) { changed(); }

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
  // The same delegate object also serves as the scroll delegate, kept weakly in both roles.
  std::weak_ptr<ScrollViewDelegate> base = d.lock();
  delegate_ = std::move(d);
  setScrollDelegate(std::move(base));
}

void TextView::changed() {
  measured_.reset();  // the text or font may have changed
  setNeedsLayout();
  setNeedsDisplay();
}

void TextView::setText(std::string text) {
  edit_.reset(std::move(text));
  changed();
}
void TextView::setFont(const Font& font) {
  font_ = font;
  changed();
}
void TextView::setTextColor(const Color& color) {
  textColor_ = color;
  changed();
}
void TextView::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  changed();
}

TextLayout TextView::textLayout() const {
  // Clamped at zero so a view narrower than its padding lays out at zero width, not a negative
  // one.
  const double width = std::max(0.0, bounds().width() - 2 * kLinePadding);
  return TextMetrics::layout(edit_.text(), font_, width, LineBreakMode::WordWrap);
}

Size TextView::sizeThatFits(Size size) const {
  const double width = std::max(0.0, size.width - 2 * kLinePadding);
  // Empty text is measured as one space so an empty view is one line high: at 12 points, 14.4 + 16
  // = 30.4, rounded up to 31; the small subtraction keeps an exact whole height from rounding up
  // by one.
  const auto layout = TextMetrics::layout(edit_.text().empty() ? std::string(" ") : edit_.text(), font_, width);
  return {size.width, std::ceil(layout.size.height + 2 * kInsetTopBottom - 1e-9)};
}

// Scrolling lays the view out on every frame: the text is measured again
// only when it, the font or the width changed.
void TextView::layoutSubviews() {
  const double width = bounds().width();
  // The cache is checked only against the width; text and font changes clear it through changed().
  if (!measured_ || measured_->width != width) measured_ = Measured{width, sizeThatFits(bounds().size).height};
  setContentSize({width, measured_->height});
}

void TextView::drawRect(const Rect&) {
  auto* ctx = GraphicsContext::current();
  if (!ctx) return;
  const double x = kLinePadding;
  double y = kInsetTopBottom;
  const double w = std::max(0.0, bounds().width() - 2 * kLinePadding);
  if (edit_.text().empty()) {
    // The placeholder is drawn on one line, only while the text is empty.
    if (!placeholder_.empty()) ctx->drawText(placeholder_, {x, y, w, font_.lineHeight()}, font_, placeholderColor);
    return;
  }
  for (const auto& line : textLayout().lines) {
    // Lines advance by the base font's line height.
    ctx->drawText(line, {x, y, w, font_.lineHeight()}, font_, textColor_, textAlignment);
    y += font_.lineHeight();
  }
}

bool TextView::becomeFirstResponder() {
  auto keep = weak_from_this().lock();  // the delegate may let go of the view
  // Editing begins only if the delegate allows it and the scroll view accepts first responder.
  return mayBeginEditing() && ScrollView::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
  auto keep = weak_from_this().lock();
  return mayEndEditing() && ScrollView::resignFirstResponder();
}

void TextView::firstResponderChanged(bool became) { editingChanged(became); }

void TextView::touchesEnded(const TouchSet& touches, const Event* event) {
  // A tap on an editable view that is not editing starts editing and is not passed on to
  // scrolling.
  if (editable && !isEditing()) {
    becomeFirstResponder();
    return;
  }
  ScrollView::touchesEnded(touches, event);
}

bool TextView::delegateAllowsEditing(bool begin) {
  auto d = delegate();
  if (!d) return true;
  // An unanswered question is nullopt, which is not equal to false, so it allows.
  return (begin ? d->textViewShouldBeginEditing(*this) : d->textViewShouldEndEditing(*this)) != false;
}

bool TextView::delegateAllowsChange(Range range, const std::string& replacement) {
  auto d = delegate();
  return !d || d->shouldChangeTextInRange(*this, range, replacement) != false;
}

void TextView::reportEditing(bool began) {
  auto d = delegate();
  if (!d) return;
  if (began) d->textViewDidBeginEditing(*this);
  else d->textViewDidEndEditing(*this);
}

void TextView::reportTextChanged() {
  if (auto d = delegate()) d->textViewDidChange(*this);
}

std::optional<std::string> TextView::displayedText() const {
  // An empty text reports nothing displayed even while the placeholder shows.
  if (edit_.text().empty()) return std::nullopt;
  return edit_.text();
}

bool TextView::showsText(const std::string& text) const {
  // With empty text the view shows a given string only if it is the placeholder.
  if (edit_.text().empty()) return !placeholder_.empty() && placeholder_ == text;
  return edit_.text() == text;
}

void TextView::describeState(std::vector<std::string>& out) const {
  ScrollView::describeState(out);
  if (!placeholder_.empty()) out.push_back("placeholder=\"" + placeholder_ + "\"");
  if (!editable) out.push_back("read-only");
  if (isEditing()) out.push_back("editing");
  if (edit_.marked) out.push_back("composing");
}

}  // namespace mirevo::ui
