#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"

namespace mirevo::ui {

class Button;
class TextField;

inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

// Delegate of a text field. The "should" operations return nothing when the
// delegate does not answer them (the field then does what it does without a
// delegate), which is what lets a go-between pass them on faithfully.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual std::optional<bool> textFieldShouldBeginEditing(TextField&) { return std::nullopt; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual std::optional<bool> textFieldShouldEndEditing(TextField&) { return std::nullopt; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // `range` counts characters; `replacement` is what the user typed (empty
  // for a deletion).
  virtual std::optional<bool> shouldChangeCharactersInRange(TextField&, Range range, const std::string& replacement) {
    (void)range, (void)replacement;
    return std::nullopt;
  }
  virtual std::optional<bool> textFieldShouldClear(TextField&) { return std::nullopt; }
  virtual std::optional<bool> textFieldShouldReturn(TextField&) { return std::nullopt; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// A one-line editable text. Editing begins when the field becomes first
// responder (a tap on it, or in code) and brings up the keyboard. What the
// user does (typing, deleting, clearing, composing) asks the delegate and
// fires the editing-changed event and notification; setting the text in
// code fires nothing, as on the platform. The cursor stays at the end.
class TextField : public Control, public TextInput {
 public:
  TextField();
  explicit TextField(const Rect& frame);

  std::weak_ptr<TextFieldDelegate> delegate;

  const std::string& text() const { return edit_.text(); }
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  TextBorderStyle borderStyle() const { return border_; }
  void setBorderStyle(TextBorderStyle style);
  TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;
  bool clearsOnBeginEditing = false;
  std::optional<AttributedString> attributedPlaceholder;
  TextInputTraits traits;

  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> view);
  TextFieldViewMode leftViewMode = TextFieldViewMode::Never;
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> view);
  TextFieldViewMode rightViewMode = TextFieldViewMode::Never;
  void setInputAccessoryView(std::shared_ptr<View> view) { accessory_ = std::move(view); }
  std::shared_ptr<View> inputAccessoryView() const override { return accessory_; }

  // The primary language of the keyboard now in use ("en-US", "zh-Hans").
  std::string textInputModePrimaryLanguage() const;
  void pressReturn() override;
  void pressClearButton();
  const std::shared_ptr<Button>& clearButton() const { return clearButton_; }

  // --- drawing hooks
  virtual Rect borderRectForBounds(const Rect& bounds) const { return bounds; }
  virtual Rect textRectForBounds(const Rect& bounds) const;
  virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
  virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
  virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
  virtual Rect leftViewRectForBounds(const Rect& bounds) const;
  virtual Rect rightViewRectForBounds(const Rect& bounds) const;
  virtual void drawTextInRect(const Rect& rect);
  virtual void drawPlaceholderInRect(const Rect& rect);
  void drawRect(const Rect& rect) override;
  void layoutSubviews() override;

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isTextInput() const override { return true; }

  std::optional<std::string> displayedText() const override;
  bool showsText(const std::string& text) const override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void trackingEnded(Point p, bool inside) override;
  void firstResponderChanged(bool became) override;

 private:
  bool delegateAllowsEditing(bool begin) override;
  bool delegateAllowsChange(Range range, const std::string& replacement) override;
  void reportEditing(bool began) override;
  void reportTextChanged() override;
  void changed() override;
  bool modeShows(TextFieldViewMode mode) const;
  // The text as the field shows it: a dot for each character of a secret.
  std::string shownText() const;

  std::string placeholder_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Left;
  TextBorderStyle border_ = TextBorderStyle::None;
  std::shared_ptr<View> leftView_;
  std::shared_ptr<View> rightView_;
  std::shared_ptr<View> accessory_;
  std::shared_ptr<Button> clearButton_;
};

}  // namespace mirevo::ui
