/*
 * Shows a price in a label. The amount is checked first, and only an accepted one is formatted as
 * "￥", the whole part and a fixed count of decimals; a refused one leaves the no-price text.
 * Drawing can add a strike line over the text.
 */
#include "Common/QZPriceLabel.h"

#include <cstdlib>

#include "Common/UIColorQZCategory.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

constexpr const char* kYuan = "￥";

std::string trimmedOf(std::string text, std::string_view what) {
  while (text.starts_with(what)) text.erase(0, what.size());
  while (text.ends_with(what)) text.erase(text.size() - what.size());
  return text;
}

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

ui::Rect strikeThroughRect(const ui::Label& label, const ui::Rect& rect) {
  const double width = ui::TextMetrics::width(label.text(), label.font());
  return {rect.minX(), rect.minY() + rect.height() / 2, width, 1};
}

void QZPriceLabel::setPrice(const std::string& price) {
  // The colour is set even when the amount is then refused.
  setTextColor(hexColor(kPriceColor, textColor()));
  setPrice(price, 2);
}

void QZPriceLabel::setPrice(const std::string& price, long precision) { setPrice(price, precision, false); }

void QZPriceLabel::setPrice(const std::string& price, long precision, bool isZeroValidated) {
  if (validatePriceString(price, isZeroValidated)) setText(textWithPrice(price, precision));
}

bool QZPriceLabel::validatePriceString(const std::optional<std::string>& price) {
  return validatePriceString(price, false);
}

bool QZPriceLabel::validatePriceString(const std::optional<std::string>& price, bool isZeroValidated) {
  // Without isZeroValidated the amount must be at least 1e-8, so "0" and "0.00" are refused.
  const float least = isZeroValidated ? 0.0f : 1e-8f;
  if (price) {
    const std::string amount = trimmedOf(*price, kYuan);
    // Every leading and trailing "￥" is removed first, and strtof reads the leading number, so
    // "￥12.5" counts as 12.5.
    if (!blank(amount) && std::strtof(amount.c_str(), nullptr) >= least) return true;
  }
  setText(kNoPriceText);
  return false;
}

std::string QZPriceLabel::textWithPrice(const std::string& price, long precision) {
  const auto dot = price.find('.');
  const std::string whole = price.substr(0, dot);
  std::optional<std::string> fraction;
  // The fraction stops at a second dot if there is one.
  if (dot != std::string::npos) fraction = price.substr(dot + 1, price.find('.', dot + 1) - dot - 1);
  std::string text = whole.starts_with(kYuan) ? "" : kYuan;
  text += whole;
  if (precision >= 1) text += ".";
  const size_t digits = precision > 0 ? static_cast<size_t>(precision) : 0;
  std::string shown = fraction.value_or("").substr(0, digits);
  // With precision 2, "12.345" gives "￥12.34" and "5" gives "￥5.00"; precision 0 or less gives
  // "￥5", with no dot.
  shown.append(digits - shown.size(), '0');
  return text + shown;
}

void QZPriceLabel::drawTextInRect(const ui::Rect& rect) {
  ui::Label::drawTextInRect(rect);
  auto* context = ui::GraphicsContext::current();
  // The text is drawn first, so the line lies over it.
  if (!strikeThroughEnabled || !context) return;
  context->setFillColor(strikeThroughColor.value_or(textColor()));
  context->fillRect(strikeThroughRect(*this, rect));
}

}  // namespace mirevo
