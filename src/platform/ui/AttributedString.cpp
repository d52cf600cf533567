/*
 * Keeps UTF-8 text with attribute runs stored in the order they were added, never split or merged.
 * attributesAt folds every run covering a character over empty attributes, so later runs win.
 * Equality compares the text and then each character's folded attributes, not the run lists
 * themselves.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace mirevo::ui {

// Copies these, then overwrites only the fields `o` has set; an unset field in `o` never clears
// one here.
TextAttributes TextAttributes::mergedWith(const TextAttributes& o) const {
  TextAttributes r = *this;
  if (o.font) r.font = o.font;
  if (o.foregroundColor) r.foregroundColor = o.foregroundColor;
  if (o.backgroundColor) r.backgroundColor = o.backgroundColor;
  if (o.shadow) r.shadow = o.shadow;
  if (o.strikethroughStyle) r.strikethroughStyle = o.strikethroughStyle;
  if (o.underlineStyle) r.underlineStyle = o.underlineStyle;
  if (o.alignment) r.alignment = o.alignment;
  if (o.lineSpacing) r.lineSpacing = o.lineSpacing;
  return r;
}

AttributedString::AttributedString(std::string text, TextAttributes base)
    : text_(std::move(text)), length_(utf8::length(text_)) {
  if (length_ > 0 && base != TextAttributes{}) runs_.push_back({{0, length_}, base});
}

void AttributedString::addAttributes(Range range, const TextAttributes& attrs) {
  if (range.location >= length_) return;
  // Clips the range to the text, e.g. length 5 and range {3, 10} becomes {3, 2}; the check above
  // keeps this subtraction from wrapping.
  range.length = std::min(range.length, length_ - range.location);
  if (range.length == 0) return;
  runs_.push_back({range, attrs});
}

TextAttributes AttributedString::attributesAt(size_t index) const {
  TextAttributes r;
  for (const auto& run : runs_) {
    if (index >= run.range.location && index < run.range.end()) r = r.mergedWith(run.attributes);
  }
  return r;
}

Range AttributedString::rangeOf(const std::string& needle) const {
  if (needle.empty()) return {Range::kNotFound, 0};
  const auto pos = text_.find(needle);
  if (pos == std::string::npos) return {Range::kNotFound, 0};
  // find works on bytes, so the byte offset is turned into a character position by measuring the
  // prefix before it with utf8::length.
  return {utf8::length(std::string_view(text_).substr(0, pos)), utf8::length(needle)};
}

bool AttributedString::runsEqual(const AttributedString& other) const {
  for (size_t i = 0; i < length_; ++i) {
    if (attributesAt(i) != other.attributesAt(i)) return false;
  }
  return true;
}

}  // namespace mirevo::ui
