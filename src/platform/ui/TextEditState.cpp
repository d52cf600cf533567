/*
 * Turns each keyboard action into an Edit without touching the text, updating the marked range as
 * it does so. The caller may then ask the delegate and pass the Edit to apply, which rewrites the
 * UTF-8 bytes and the cached character count.
 */
#include "platform/ui/TextEditState.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace mirevo::ui {

// Example: length 5 and nothing marked gives range {5, 0}, an append. With text marked, the marked
// range is replaced and the marking ends.
TextEditState::Edit TextEditState::insert(const std::string& typed) {
  Range range{length_, 0};
  if (marked) {
    range = *marked;
    marked.reset();
  }
  return {range, typed, true};
}

// Example: marked {3, 2} yields an edit of {4, 1} and leaves marked at {3, 1}. An empty marked
// range is dropped without any edit.
std::optional<TextEditState::Edit> TextEditState::deleteBackward() {
  if (marked) {
    if (marked->length == 0) {
      marked.reset();
      return std::nullopt;
    }
    const Range r{marked->end() - 1, 1};
    marked->length -= 1;
    if (marked->length == 0) marked.reset();
    return Edit{r, "", false};
  }
  if (length_ == 0) return std::nullopt;
  return Edit{{length_ - 1, 1}, "", true};
}

std::optional<TextEditState::Edit> TextEditState::deleteAll() {
  marked.reset();
  if (length_ == 0) return std::nullopt;
  return Edit{{0, length_}, "", true};
}

TextEditState::Edit TextEditState::mark(const std::string& composing) {
  // An empty composing string ends the marking but still replaces the old marked range with
  // nothing.
  const Range range = marked ? *marked : Range{length_, 0};
  if (composing.empty()) {
    marked.reset();
  } else {
    marked = Range{range.location, utf8::length(composing)};
  }
  return {range, composing, false};
}

// The range is clamped to the text, so an out-of-range edit becomes an append or a shorter
// removal, never a failure.
void TextEditState::apply(const Edit& edit) {
  const size_t from = std::min(edit.range.location, length_);
  const size_t count = std::min(edit.range.length, length_ - from);
  // Edits come at the cursor, which stays at the end: found from there.
  const size_t begin = from <= length_ - from ? utf8::offsetAfter(text_, 0, from)
                                              : utf8::offsetBefore(text_, text_.size(), length_ - from);
  const size_t end = utf8::offsetAfter(text_, begin, count);
  length_ = utf8::replaceBytes(text_, length_, begin, end, edit.replacement);
}

void TextEditState::reset(std::string newText) {
  text_ = std::move(newText);
  length_ = utf8::length(text_);
  marked.reset();
}

}  // namespace mirevo::ui
