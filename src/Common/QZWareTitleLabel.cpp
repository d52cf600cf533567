/*
 * Builds a label whose text is a ware name followed by its advertising words. Each part is
 * coloured at its first occurrence in the joined text, and then the label's font is laid over the
 * whole text.
 */
#include "Common/QZWareTitleLabel.h"

#include "Common/UIColorQZCategory.h"
#include "platform/ui/AttributedString.h"

namespace mirevo {

std::shared_ptr<QZWareTitleLabel> QZWareTitleLabel::titleLabel() {
  return std::make_shared<QZWareTitleLabel>(ui::Rect{});
}

std::shared_ptr<QZWareTitleLabel> QZWareTitleLabel::titleLabelWithWareName(const std::string& wareName,
                                                                          const std::string& adWords) {
  auto label = titleLabel();
  label->setTextWithWareName(wareName, adWords);
  return label;
}

void QZWareTitleLabel::setTextWithWareName(const std::string& wareName, const std::string& adWords) {
  // With name "Tea" and words "Sale" the text is "TeaSale"; "Sale" is found at 3 and "Tea" at 0.
  const std::string text = wareName + adWords;
  ui::AttributedString attributed = inheritingAttributes(text);
  // The words first, then the name: words that also occur inside the name
  // take the name's colour, as the ranges are the first occurrences.
  if (!adWords.empty()) {
    if (auto range = attributed.rangeOf(adWords); range.location != ui::Range::kNotFound) {
      ui::TextAttributes red;
      red.foregroundColor = UIColorQZCategory::colorWithHex(kAdWordsColor);
      attributed.addAttributes(range, red);
    }
  }
  if (!wareName.empty()) {
    if (auto range = attributed.rangeOf(wareName); range.location != ui::Range::kNotFound) {
      ui::TextAttributes own;
      own.foregroundColor = textColor();
      attributed.addAttributes(range, own);
    }
  }
  // The font goes on last and over the full length, so both coloured ranges keep the label's font.
  ui::TextAttributes whole;
  whole.font = font();
  attributed.addAttributes({0, attributed.length()}, whole);
  setAttributedText(std::move(attributed));
}

}  // namespace mirevo
