#pragma once

#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

// The text of a field or text view being edited, with its marked
// (composing) part; the cursor stays at the end. Each user action becomes
// an edit: a range to replace and what replaces it, and whether the
// delegate is asked first (composing is not asked about). The length is
// kept as the text changes and an edit is placed from the nearer end, so a
// key costs the same however long the text already is.
class TextEditState {
 public:
  struct Edit {
    Range range;
    std::string replacement;
    bool askDelegate = true;
  };

  std::optional<Range> marked;

  const std::string& text() const { return text_; }
  // In characters, as `utf8::length` counts them.
  size_t length() const { return length_; }

  // Typed or chosen text: replaces the marked text, else goes at the end.
  Edit insert(const std::string& typed);
  // The key that deletes: shortens the marked text, else removes the last
  // character; none when there is nothing to delete.
  std::optional<Edit> deleteBackward();
  // Everything selected and deleted; none when there is nothing.
  std::optional<Edit> deleteAll();
  // The input method's text in the making.
  Edit mark(const std::string& composing);
  void apply(const Edit& edit);
  void reset(std::string newText);

 private:
  std::string text_;
  size_t length_ = 0;
};

}  // namespace mirevo::ui
