#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo::ui {

class TextView;

inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// Delegate of a text view; "should" operations return nothing when not
// answered.
class TextViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual std::optional<bool> textViewShouldBeginEditing(TextView&) { return std::nullopt; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual std::optional<bool> textViewShouldEndEditing(TextView&) { return std::nullopt; }
  virtual void textViewDidEndEditing(TextView&) {}
  virtual std::optional<bool> shouldChangeTextInRange(TextView&, Range range, const std::string& replacement) {
    (void)range, (void)replacement;
    return std::nullopt;
  }
  virtual void textViewDidChange(TextView&) {}
  virtual void textViewDidChangeSelection(TextView&) {}
};

// A scrolling, wrapping, optionally editable text. Its content height is
// the wrapped text's height plus the 8-point insets above and below; lines
// wrap at the width less 5 points on each side. A placeholder shows while
// the text is empty. Editing works as in TextField; return inserts a line
// break (through the delegate, like any typed text).
class TextView : public ScrollView, public TextInput {
 public:
  static constexpr double kInsetTopBottom = 8;
  static constexpr double kLinePadding = 5;

  TextView();
  explicit TextView(const Rect& frame);

  void setDelegate(std::weak_ptr<TextViewDelegate> d);
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

  const std::string& text() const { return edit_.text(); }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment = TextAlignment::Left;
  bool editable = true;
  bool selectable = true;
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  Color placeholderColor = Color::white(0.7);
  TextInputTraits traits;
  void setInputAccessoryView(std::shared_ptr<View> view) { accessory_ = std::move(view); }
  std::shared_ptr<View> inputAccessoryView() const override { return accessory_; }

  void pressReturn() override { insertText("\n"); }

  Size sizeThatFits(Size size) const override;
  TextLayout textLayout() const;
  void layoutSubviews() override;
  void drawRect(const Rect& rect) override;

  bool canBecomeFirstResponder() const override { return editable; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isTextInput() const override { return true; }
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  bool actsOnTouchAt(Point) const override { return editable; }

  std::optional<std::string> displayedText() const override;
  bool showsText(const std::string& text) const override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void firstResponderChanged(bool became) override;

 private:
  bool delegateAllowsEditing(bool begin) override;
  bool delegateAllowsChange(Range range, const std::string& replacement) override;
  void reportEditing(bool began) override;
  void reportTextChanged() override;
  void changed() override;

  std::weak_ptr<TextViewDelegate> delegate_;
  std::string placeholder_;
  Font font_ = Font::systemFont(12);
  Color textColor_ = Color::blackColor();
  std::shared_ptr<View> accessory_;
  // The content height for a width, kept while the text and font stay.
  struct Measured {
    double width;
    double height;
  };
  std::optional<Measured> measured_;
};

}  // namespace mirevo::ui
