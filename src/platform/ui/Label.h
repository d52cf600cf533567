#pragma once

#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

// A read-only text: one line by default, cut at the end with "…". Sizes come
// from the text-metrics model; sizeToFit rounds up to whole points, as the
// platform does.
class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // `text` carrying the label's own font, colour and alignment over its
  // whole length, for the caller to add attributes to and set.
  AttributedString inheritingAttributes(std::string text) const;
  // Setting attributed text also sets the plain text to its string.
  const std::optional<AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<AttributedString> text);

  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> color);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  // 0 means as many lines as needed.
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return breakMode_; }
  void setLineBreakMode(LineBreakMode mode);
  const std::optional<Color>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> color);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size offset);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool adjustsFontSizeToFitWidth = false;
  double minimumScaleFactor = 0;
  double preferredMaxLayoutWidth = 0;

  Size sizeThatFits(Size size) const override;
  // Where the text goes inside `bounds`: vertically centred, as high as the
  // lines that fit.
  virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
  // Draws the lines into the current context.
  virtual void drawTextInRect(const Rect& rect);
  void drawRect(const Rect& rect) override;
  // The lines as the label shows them at its current size.
  TextLayout currentLayout() const;

  std::optional<std::string> displayedText() const override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  TextLayout layoutFor(double width, int lines) const;
  // How many of `numberOfLines` (0: as many as needed) fit `height`.
  int linesThatFit(double height, int numberOfLines) const;
  void changed();

  std::string text_;
  std::optional<AttributedString> attributed_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::blackColor();
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  TextAlignment alignment_ = TextAlignment::Left;
  int lines_ = 1;
  LineBreakMode breakMode_ = LineBreakMode::TruncateTail;
  std::optional<Color> shadowColor_;
  Size shadowOffset_{0, -1};
  bool enabled_ = true;
};

}  // namespace mirevo::ui
