#include "platform/ui/TextEditState.h"

#include "platform/ui/Utf8.h"

namespace mirevo::ui {

TextEditState::Edit TextEditState::insert(const std::string& typed) {
  Range range{utf8::length(text), 0};
  if (marked) {
    range = *marked;
    marked.reset();
  }
  return {range, typed, true};
}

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
  const size_t len = utf8::length(text);
  if (len == 0) return std::nullopt;
  return Edit{{len - 1, 1}, "", true};
}

std::optional<TextEditState::Edit> TextEditState::deleteAll() {
  const size_t len = utf8::length(text);
  marked.reset();
  if (len == 0) return std::nullopt;
  return Edit{{0, len}, "", true};
}

TextEditState::Edit TextEditState::mark(const std::string& composing) {
  const Range range = marked ? *marked : Range{utf8::length(text), 0};
  if (composing.empty()) {
    marked.reset();
  } else {
    marked = Range{range.location, utf8::length(composing)};
  }
  return {range, composing, false};
}

void TextEditState::apply(const Edit& edit) {
  text = utf8::replace(text, edit.range.location, edit.range.length, edit.replacement);
}

void TextEditState::reset(std::string newText) {
  text = std::move(newText);
  marked.reset();
}

}  // namespace mirevo::ui
