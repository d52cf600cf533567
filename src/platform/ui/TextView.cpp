#include "platform/ui/TextView.h"

#include <any>
#include <cmath>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Utf8.h"

namespace mirevo::ui {

TextView::TextView() { changed(); }

TextView::TextView(const Rect& frame) : ScrollView(frame) { changed(); }

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
  std::weak_ptr<ScrollViewDelegate> base = d.lock();
  delegate_ = std::move(d);
  setScrollDelegate(std::move(base));
}

void TextView::changed() {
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
  const double width = std::max(0.0, bounds().width() - 2 * kLinePadding);
  return TextMetrics::layout(edit_.text, font_, width, LineBreakMode::WordWrap);
}

Size TextView::sizeThatFits(Size size) const {
  const double width = std::max(0.0, size.width - 2 * kLinePadding);
  const auto layout = TextMetrics::layout(edit_.text.empty() ? std::string(" ") : edit_.text, font_, width);
  return {size.width, std::ceil(layout.size.height + 2 * kInsetTopBottom - 1e-9)};
}

void TextView::layoutSubviews() {
  const Size fit = sizeThatFits(bounds().size);
  setContentSize({bounds().width(), fit.height});
}

void TextView::drawRect(const Rect&) {
  auto* ctx = GraphicsContext::current();
  if (!ctx) return;
  const double x = kLinePadding;
  double y = kInsetTopBottom;
  const double w = std::max(0.0, bounds().width() - 2 * kLinePadding);
  if (edit_.text.empty()) {
    if (!placeholder_.empty()) ctx->drawText(placeholder_, {x, y, w, font_.lineHeight()}, font_, placeholderColor);
    return;
  }
  for (const auto& line : textLayout().lines) {
    ctx->drawText(line, {x, y, w, font_.lineHeight()}, font_, textColor_, textAlignment);
    y += font_.lineHeight();
  }
}

void TextView::post(const char* name) {
  std::shared_ptr<View> self = weak_from_this().lock();
  sys::NotificationCenter::defaultCenter().post(name, std::any(self));
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = weak_from_this().lock();
  if (auto d = delegate(); d && d->textViewShouldBeginEditing(*this) == false) return false;
  return ScrollView::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = weak_from_this().lock();
  if (!View::isEndingEditingByForce()) {
    if (auto d = delegate(); d && d->textViewShouldEndEditing(*this) == false) return false;
  }
  return ScrollView::resignFirstResponder();
}

void TextView::firstResponderChanged(bool became) {
  auto keep = weak_from_this().lock();
  editing_ = became;
  if (!became) edit_.marked.reset();
  changed();
  if (became) {
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    post(kTextViewTextDidBeginEditingNotification);
  } else {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    post(kTextViewTextDidEndEditingNotification);
  }
}

void TextView::touchesEnded(const TouchSet& touches, const Event* event) {
  if (editable && !editing_) {
    becomeFirstResponder();
    return;
  }
  ScrollView::touchesEnded(touches, event);
}

void TextView::userEdit(const TextEditState::Edit& edit) {
  auto keep = weak_from_this().lock();
  if (edit.askDelegate) {
    if (auto d = delegate(); d && d->shouldChangeTextInRange(*this, edit.range, edit.replacement) == false) return;
  }
  edit_.apply(edit);
  changed();
  if (auto d = delegate()) d->textViewDidChange(*this);
  post(kTextViewTextDidChangeNotification);
}

void TextView::insertText(const std::string& text) {
  if (editing_) userEdit(edit_.insert(text));
}

void TextView::deleteBackward() {
  if (!editing_) return;
  if (auto e = edit_.deleteBackward()) userEdit(*e);
}

void TextView::setMarkedText(const std::string& marked) {
  if (editing_) userEdit(edit_.mark(marked));
}

void TextView::unmarkText() { edit_.marked.reset(); }

std::optional<std::string> TextView::displayedText() const {
  if (edit_.text.empty()) return std::nullopt;
  return edit_.text;
}

bool TextView::showsText(const std::string& text) const {
  if (edit_.text.empty()) return !placeholder_.empty() && placeholder_ == text;
  return edit_.text == text;
}

void TextView::describeState(std::vector<std::string>& out) const {
  ScrollView::describeState(out);
  if (!placeholder_.empty()) out.push_back("placeholder=\"" + placeholder_ + "\"");
  if (!editable) out.push_back("read-only");
  if (editing_) out.push_back("editing");
  if (edit_.marked) out.push_back("composing");
}

}  // namespace mirevo::ui
