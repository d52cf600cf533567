/*
 * Holds the editing flow shared by text fields and text views. Each user action (typing, deleting,
 * composing) gets an edit from `edit_` and only acts while editing; userEdit runs that edit past
 * the delegate, applies it, then redraws, reports and posts the did-change notification in that
 * order. Beginning and ending editing are guarded by mayBeginEditing and mayEndEditing before the
 * responder change, and editingChanged follows it. Every notification carries the owner, as a
 * shared pointer wrapped in std::any, as its object.
 */
#include "platform/ui/TextInput.h"

#include <any>
#include <memory>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

bool TextInput::mayBeginEditing() {
  // Being first responder already counts as allowed, so the delegate is not asked a second time.
  if (owner_.isFirstResponder()) return true;
  if (!owner_.canBecomeFirstResponder()) return false;
  return delegateAllowsEditing(true);
}

bool TextInput::mayEndEditing() {
  // When the owner is not first responder, or editing is being ended by force, no delegate is
  // asked.
  if (!owner_.isFirstResponder() || View::isEndingEditingByForce()) return true;
  return delegateAllowsEditing(false);
}

void TextInput::editingChanged(bool began) {
  // The delegate and observers may let go of the owner meanwhile.
  auto keep = owner_.weak_from_this().lock();
  editing_ = began;
  // Ending editing drops any composition in progress, so no marked range survives into the next
  // edit.
  if (!began) edit_.marked.reset();
  changed();
  reportEditing(began);
  post(began ? names_.didBeginEditing : names_.didEndEditing);
}

bool TextInput::userEdit(const TextEditState::Edit& edit) {
  auto keep = owner_.weak_from_this().lock();
  // An edit with askDelegate false skips the question; a refused edit leaves the text as it was
  // and fires nothing.
  if (edit.askDelegate && !delegateAllowsChange(edit.range, edit.replacement)) return false;
  edit_.apply(edit);
  changed();
  reportTextChanged();
  post(names_.didChange);
  return true;
}

void TextInput::insertText(const std::string& text) {
  if (editing_) userEdit(edit_.insert(text));
}

void TextInput::deleteBackward() {
  if (!editing_) return;
  if (auto e = edit_.deleteBackward()) userEdit(*e);
}

bool TextInput::deleteAll() {
  if (!editing_) return false;
  const auto e = edit_.deleteAll();
  // No edit to make (nothing to delete) counts as success.
  return !e || userEdit(*e);
}

void TextInput::setMarkedText(const std::string& marked) {
  if (editing_) userEdit(edit_.mark(marked));
}

// Only the marked range is forgotten; the composed text stays, and nothing is reported or posted.
void TextInput::unmarkText() { edit_.marked.reset(); }

void TextInput::post(const char* name) {
  std::shared_ptr<View> self = owner_.weak_from_this().lock();
  // The pointer is empty when no shared_ptr owns the owner.
  sys::NotificationCenter::defaultCenter().post(name, std::any(self));
}

}  // namespace mirevo::ui
