#pragma once

#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

// The text of a field or text view being edited, with its marked
// (composing) part; the cursor stays at the end. Each user action becomes
// an edit: a range to replace and what replaces it, and whether the
// delegate is asked first (composing is not asked about).
class TextEditState {
 public:
  struct Edit {
    Range range;
    std::string replacement;
    bool askDelegate = true;
  };

  std::string text;
  std::optional<Range> marked;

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
};

}  // namespace mirevo::ui
