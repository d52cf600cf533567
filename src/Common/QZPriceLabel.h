#pragma once

#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace mirevo {

// A label for a money amount: "￥" and a fixed number of decimals, the
// fraction cut rather than rounded; an amount that is not above zero (or,
// on request, below zero) shows "暂无报价". It can strike its text through.
class QZPriceLabel : public ui::Label {
 public:
  static constexpr const char* kNoPriceText = "暂无报价";
  static constexpr const char* kPriceColor = "#CA0606";

  using ui::Label::Label;

  // The price colour, then the amount with two decimals.
  void setPrice(const std::string& price);
  void setPrice(const std::string& price, long precision);
  void setPrice(const std::string& price, long precision, bool isZeroValidated);

  // Whether the amount is accepted; a refused one has already put the
  // refusal text in.
  bool validatePriceString(const std::optional<std::string>& price);
  bool validatePriceString(const std::optional<std::string>& price, bool isZeroValidated);

  // "￥" (unless the whole part carries it), the whole part and `precision`
  // decimals of the fraction, padded with "0" or cut.
  static std::string textWithPrice(const std::string& price, long precision);
  static bool showCurrencySymbol() { return true; }

  bool strikeThroughEnabled = false;
  std::optional<ui::Color> strikeThroughColor;

  void drawTextInRect(const ui::Rect& rect) override;
};

// The line drawn through a label's text: 1 point tall at half the height of
// `rect`, as wide as the text on one line, from the left edge.
ui::Rect strikeThroughRect(const ui::Label& label, const ui::Rect& rect);

}  // namespace mirevo
