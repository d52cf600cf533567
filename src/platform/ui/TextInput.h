#pragma once

#include <optional>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/TextEditState.h"

namespace mirevo::ui {

class View;

// What the keyboard types into: a text field or a text view. It holds the
// text being edited and plays the user's keys on it the same way for both;
// an owner only says, through the hooks below, how its delegate is asked
// and told, and which notifications it posts.
class TextInput {
 public:
  // The notifications an owner posts, with itself as the object.
  struct NotificationNames {
    const char* didBeginEditing;
    const char* didEndEditing;
    const char* didChange;
  };

  virtual ~TextInput() = default;

  bool isEditing() const { return editing_; }

  // --- what the user does (the driver plays these); nothing happens while
  // the input is not being edited
  void insertText(const std::string& text);
  void deleteBackward();
  // Selects all and deletes; false when the delegate refused it.
  bool deleteAll();
  // Composing with an input method: the marked text stands in the input
  // until it is committed (unmarkText) or replaced by the chosen text
  // (insertText).
  void setMarkedText(const std::string& marked);
  void unmarkText();
  std::optional<Range> markedTextRange() const { return edit_.marked; }
  virtual void pressReturn() = 0;

 protected:
  // `owner` is the text field or text view itself.
  TextInput(View& owner, NotificationNames names) : owner_(owner), names_(names) {}

  // The delegate's say, true when it does not answer: whether editing may
  // begin (or end), and whether a user's edit may be made.
  virtual bool delegateAllowsEditing(bool begin) = 0;
  virtual bool delegateAllowsChange(Range range, const std::string& replacement) = 0;
  // Tell the delegate (and a control's targets) what happened.
  virtual void reportEditing(bool began) = 0;
  virtual void reportTextChanged() = 0;
  // The text or the editing changed: draw and lay out again.
  virtual void changed() = 0;

  // For the owner's responder overrides: whether it may become first
  // responder now (being it already counts), and whether it may stop (an
  // end of editing by force is not asked about).
  bool mayBeginEditing();
  bool mayEndEditing();
  // The owner became, or stopped being, first responder.
  void editingChanged(bool began);
  // Makes a user's edit; false when the delegate refused it.
  bool userEdit(const TextEditState::Edit& edit);

  TextEditState edit_;

 private:
  void post(const char* name);

  View& owner_;
  NotificationNames names_;
  bool editing_ = false;
};

}  // namespace mirevo::ui
