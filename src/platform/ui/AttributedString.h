#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace mirevo::ui {

struct Shadow {
  std::optional<Color> color;
  Size offset;
  double blurRadius = 0;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// Attributes of a run of text (and the title attributes of bars and items).
// An unset attribute leaves the one underneath in force.
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  std::optional<Color> backgroundColor;
  std::optional<Shadow> shadow;
  std::optional<int> strikethroughStyle;
  std::optional<int> underlineStyle;
  std::optional<TextAlignment> alignment;
  std::optional<double> lineSpacing;

  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
  // `other`'s set attributes over these.
  TextAttributes mergedWith(const TextAttributes& other) const;
};

// A text with attributes over ranges of characters; later additions win
// where ranges overlap.
class AttributedString {
 public:
  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes base = {});

  const std::string& string() const { return text_; }
  size_t length() const { return length_; }

  // Ranges outside the text are clipped to it.
  void addAttributes(Range range, const TextAttributes& attrs);
  TextAttributes attributesAt(size_t index) const;
  // The first range of `needle` in the text, or {kNotFound, 0}.
  Range rangeOf(const std::string& needle) const;

  struct Run {
    Range range;
    TextAttributes attributes;
  };
  const std::vector<Run>& runs() const { return runs_; }

  friend bool operator==(const AttributedString& a, const AttributedString& b) {
    return a.text_ == b.text_ && a.runsEqual(b);
  }

 private:
  bool runsEqual(const AttributedString& other) const;

  std::string text_;
  size_t length_ = 0;
  std::vector<Run> runs_;
};

}  // namespace mirevo::ui
