/*
 * Implements a single-line text field on top of Control and the shared TextInput, which receives
 * this field's notification names. The field supplies the delegate hooks, the return and clear
 * keys, the side views, the clear button and the drawing. The text lives in edit_, a
 * TextEditState. Each setter calls changed() so both drawing and layout are redone, and secure
 * entry draws one bullet per character.
 */
#include "platform/ui/TextField.h"

#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Utf8.h"

namespace mirevo::ui {
namespace {

constexpr double kClearButtonSize = 19;
constexpr std::string_view kSecureDot = "\xE2\x80\xA2";  // the bullet the platform shows

// Passed to TextInput in the order begin, end, change.
constexpr TextInput::NotificationNames kTextFieldNotifications{
    kTextFieldTextDidBeginEditingNotification, kTextFieldTextDidEndEditingNotification,
    kTextFieldTextDidChangeNotification};

}  // namespace

// Both constructors centre the content vertically.
TextField::TextField() : TextInput(*this, kTextFieldNotifications) {
  contentVerticalAlignment = ContentVerticalAlignment::Center;
}

TextField::TextField(const Rect& frame) : Control(frame), TextInput(*this, kTextFieldNotifications) {
  contentVerticalAlignment = ContentVerticalAlignment::Center;
}

// Layout is redone as well as drawing because the clear button's visibility and the text rectangle
// depend on whether there is text.
void TextField::changed() {
  setNeedsDisplay();
  setNeedsLayout();
}

// Drops any marked text. It does not itself send an editing-changed action.
void TextField::setText(std::string text) {
  edit_.reset(std::move(text));
  changed();
}
void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  changed();
}
void TextField::setFont(const Font& font) {
  font_ = font;
  changed();
}
void TextField::setTextColor(const Color& color) {
  textColor_ = color;
  changed();
}
void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  changed();
}
void TextField::setBorderStyle(TextBorderStyle style) {
  border_ = style;
  changed();
}
void TextField::setLeftView(std::shared_ptr<View> view) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  if (leftView_) addSubview(leftView_);
  changed();
}
void TextField::setRightView(std::shared_ptr<View> view) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  if (rightView_) addSubview(rightView_);
  changed();
}

std::string TextField::textInputModePrimaryLanguage() const { return Keyboard::shared().inputLanguage; }

// ---------------------------------------------------------------- editing

bool TextField::becomeFirstResponder() {
  // A strong reference keeps the field alive while delegate callbacks run. Control is asked only
  // after the delegate allows it.
  auto keep = weak_from_this().lock();  // the delegate may let go of the field
  return mayBeginEditing() && Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder() {
  auto keep = weak_from_this().lock();
  return mayEndEditing() && Control::resignFirstResponder();
}

// Runs before the keyboard hears of the change, so the delegate knows the
// active field when the keyboard notifications come.
void TextField::firstResponderChanged(bool became) {
  // With clearsOnBeginEditing, the text is emptied before editingChanged runs, so begin-editing
  // handlers already see the empty field.
  if (became && clearsOnBeginEditing) edit_.reset({});
  editingChanged(became);
}

// A touch that ends inside a field that is not editing starts editing.
void TextField::trackingEnded(Point, bool inside) {
  if (inside && !isEditing()) becomeFirstResponder();
}

// Editing is allowed when there is no delegate. Any answer other than false also allows it.
bool TextField::delegateAllowsEditing(bool begin) {
  auto d = delegate.lock();
  if (!d) return true;
  return (begin ? d->textFieldShouldBeginEditing(*this) : d->textFieldShouldEndEditing(*this)) != false;
}

bool TextField::delegateAllowsChange(Range range, const std::string& replacement) {
  auto d = delegate.lock();
  return !d || d->shouldChangeCharactersInRange(*this, range, replacement) != false;
}

void TextField::reportEditing(bool began) {
  if (auto d = delegate.lock()) {
    if (began) d->textFieldDidBeginEditing(*this);
    else d->textFieldDidEndEditing(*this);
  }
  sendActionsForControlEvents(began ? kControlEventEditingDidBegin : kControlEventEditingDidEnd);
}

void TextField::reportTextChanged() { sendActionsForControlEvents(kControlEventEditingChanged); }

// Marked text is committed before the delegate is asked. Whether to resign is decided from the
// action count taken before the actions run.
void TextField::pressReturn() {
  if (!isEditing()) return;
  auto keep = weak_from_this().lock();
  edit_.marked.reset();
  if (auto d = delegate.lock(); d && d->textFieldShouldReturn(*this) == false) return;
  // A field with an end-on-exit action closes the keyboard itself.
  const bool exits = actionCount(kControlEventEditingDidEndOnExit) > 0;
  sendActionsForControlEvents(kControlEventEditingDidEndOnExit);
  if (exits) resignFirstResponder();
}

// The delegate is asked even when the text is already empty. The edit is flagged not to ask
// shouldChangeCharactersInRange.
void TextField::pressClearButton() {
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock(); d && d->textFieldShouldClear(*this) == false) return;
  if (edit_.text().empty()) return;
  edit_.marked.reset();
  userEdit({{0, edit_.length()}, "", false});
}

// ---------------------------------------------------------------- layout and drawing

bool TextField::modeShows(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::Always: return true;
    case TextFieldViewMode::WhileEditing: return isEditing();
    case TextFieldViewMode::UnlessEditing: return !isEditing();
  }
  return false;
}

// Placed at the left edge at its own size, centred vertically. With no view it is a zero-size rect
// at the top-left.
Rect TextField::leftViewRectForBounds(const Rect& b) const {
  if (!leftView_) return {b.minX(), b.minY(), 0, 0};
  const Rect f = leftView_->frame();
  return {b.minX(), b.minY() + (b.height() - f.height()) / 2, f.width(), f.height()};
}

Rect TextField::rightViewRectForBounds(const Rect& b) const {
  if (!rightView_) return {b.maxX(), b.minY(), 0, 0};
  const Rect f = rightView_->frame();
  return {b.maxX() - f.width(), b.minY() + (b.height() - f.height()) / 2, f.width(), f.height()};
}

// A 19-point square inset 6 points from the right edge, centred vertically.
Rect TextField::clearButtonRectForBounds(const Rect& b) const {
  return {b.maxX() - kClearButtonSize - 6, b.minY() + (b.height() - kClearButtonSize) / 2, kClearButtonSize,
          kClearButtonSize};
}

// Example: a 200-wide rounded-rect field with the clear button showing gives left 7 and right
// min(193, 175). The text rect is 168 wide.
Rect TextField::textRectForBounds(const Rect& b) const {
  double left = b.minX();
  double right = b.maxX();
  if (border_ == TextBorderStyle::RoundedRect || border_ == TextBorderStyle::Bezel) {
    left += 7;
    right -= 7;
  }
  if (leftView_ && modeShows(leftViewMode)) left = std::max(left, leftViewRectForBounds(b).maxX());
  if (rightView_ && modeShows(rightViewMode)) right = std::min(right, rightViewRectForBounds(b).minX());
  if (modeShows(clearButtonMode) && !edit_.text().empty()) right = std::min(right, clearButtonRectForBounds(b).minX());
  return {left, b.minY(), std::max(0.0, right - left), b.height()};
}

// The clear button is made the first time it should show and is kept afterwards, only hidden. Its
// action holds the field weakly.
void TextField::layoutSubviews() {
  const Rect b = bounds();
  if (leftView_) {
    leftView_->setFrame(leftViewRectForBounds(b));
    leftView_->setHidden(!modeShows(leftViewMode));
  }
  if (rightView_) {
    rightView_->setFrame(rightViewRectForBounds(b));
    rightView_->setHidden(!modeShows(rightViewMode));
  }
  const bool showClear = modeShows(clearButtonMode) && !edit_.text().empty();
  if (showClear && !clearButton_) {
    clearButton_ = std::make_shared<Button>(ButtonType::Custom);
    clearButton_->accessibilityLabel = "Clear text";
    std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
    clearButton_->addAction(
        [weak](Control&) {
          if (auto f = weak.lock()) f->pressClearButton();
        },
        kControlEventTouchUpInside);
    addInternalSubview(clearButton_);
  }
  if (clearButton_) {
    clearButton_->setFrame(clearButtonRectForBounds(b));
    clearButton_->setHidden(!showClear);
  }
}

// Draws one line's height centred vertically in the rect. Nothing is drawn without a current
// context.
void TextField::drawTextInRect(const Rect& rect) {
  auto* ctx = GraphicsContext::current();
  if (!ctx || edit_.text().empty()) return;
  const double h = font_.lineHeight();
  ctx->drawText(shownText(), {rect.minX(), rect.minY() + (rect.height() - h) / 2, rect.width(), h}, font_, textColor_,
                alignment_);
}

// Drawn in white at 0.7 alpha rather than the text colour.
void TextField::drawPlaceholderInRect(const Rect& rect) {
  auto* ctx = GraphicsContext::current();
  if (!ctx || placeholder_.empty()) return;
  const double h = font_.lineHeight();
  ctx->drawText(placeholder_, {rect.minX(), rect.minY() + (rect.height() - h) / 2, rect.width(), h}, font_,
                Color::white(0.7), alignment_);
}

// An empty field shows the placeholder even while editing.
void TextField::drawRect(const Rect&) {
  const Rect b = bounds();
  if (edit_.text().empty()) {
    drawPlaceholderInRect(placeholderRectForBounds(b));
  } else {
    drawTextInRect(isEditing() ? editingRectForBounds(b) : textRectForBounds(b));
  }
}

// ---------------------------------------------------------------- driver

std::string TextField::shownText() const {
  // The number of dots comes from the character count, not the byte length.
  if (!traits.secureTextEntry) return edit_.text();
  const size_t characters = edit_.length();
  std::string dots;
  dots.reserve(characters * kSecureDot.size());
  for (size_t i = 0; i < characters; ++i) dots += kSecureDot;
  return dots;
}

// None when the text is empty; the placeholder is not reported as displayed text.
std::optional<std::string> TextField::displayedText() const {
  if (edit_.text().empty()) return std::nullopt;
  return shownText();
}

// An empty field matches only its non-empty placeholder. Secure text never matches, even when the
// strings are equal.
bool TextField::showsText(const std::string& text) const {
  if (edit_.text().empty()) return !placeholder_.empty() && placeholder_ == text;
  return !traits.secureTextEntry && edit_.text() == text;
}

void TextField::describeState(std::vector<std::string>& out) const {
  Control::describeState(out);
  if (!placeholder_.empty()) out.push_back("placeholder=\"" + placeholder_ + "\"");
  if (traits.secureTextEntry) out.push_back("secure");
  if (isEditing()) out.push_back("editing");
  if (edit_.marked) out.push_back("composing");
}

}  // namespace mirevo::ui
