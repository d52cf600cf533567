/*
 * Holds the pure rules behind the product page's views: pager page and lazy-load arithmetic,
 * header price formatting, the flower words choice and the spec button layout. None of it touches
 * view state.
 */
#include "Classes/WareInfoB/WareBRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// Prices below this count as absent, so zero and negative prices show the no-price text.
constexpr double kPriceFloor = 0.00000001;
constexpr long long kFlowerStoreType = 6;

// Three buttons a row, 80 x 32, 86 apart, rows 42 apart, from x 58.
std::vector<ui::Rect> optionRow(size_t count, double top) {
  std::vector<ui::Rect> frames;
  for (size_t i = 0; i < count; ++i) {
    const double column = static_cast<double>(i % 3);
    const double row = static_cast<double>(i / 3);
    frames.emplace_back(58 + 86 * column, top + 42 * row, 80, 32);
  }
  return frames;
}

}  // namespace

int pagerPageForOffset(double x, double width) {
  // A width that is not positive or is NaN, or an offset that is not finite, gives page 0.
  if (!(width > 0) || !std::isfinite(x)) return 0;
  // Gives the zero-based nearest page; e.g. on width 320, offset 0 gives floor(-0.5) + 1 = 0, and
  // offset 320 gives floor(0.5) + 1 = 1.
  return static_cast<int>(std::floor((x - width / 2) / width)) + 1;
}

std::vector<int> picturesToLoadForPage(int page, int count) {
  std::vector<int> indexes;
  // Page 0 loads nothing, since the first pictures already load with the strip.
  if (page < 1) return indexes;
  for (int i = page - 1; i <= std::min(page + 1, count - 1); ++i) indexes.push_back(i);
  return indexes;
}

std::optional<std::string> headerPriceText(const Json& price) {
  double value = 0;
  if (price.is_number()) {
    value = price.get<double>();
  } else if (commonUtilityTable.isNonEmptyString(price)) {
    // strtod reads the leading number; a text with no number gives 0, which the floor check below
    // turns into none.
    value = std::strtod(price.get_ref<const std::string&>().c_str(), nullptr);
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(value) || value < kPriceFloor) return std::nullopt;
  char text[400];  // room for the largest double in fixed notation
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

bool showsFlowerWords(const std::optional<std::string>& adword, long long storetype, const std::string& flowerDes) {
  // The ad words must be present yet empty; missing ad words never take the flower words.
  return adword && adword->empty() && storetype == kFlowerStoreType && !flowerDes.empty();
}

std::string flowerWordsText(const std::string& flowerDes) { return "花语:" + flowerDes; }

SpecLayout specLayout(size_t sizeCount, size_t colourCount) {
  SpecLayout layout;
  layout.sizes = optionRow(sizeCount, 10);
  // Colours start 10 points below the last size button, or at 10 when there are no sizes; e.g. 4
  // sizes fill two rows ending at 10 + 42 + 32 = 84, so colours start at 94.
  double bottom = layout.sizes.empty() ? 0 : layout.sizes.back().maxY();
  layout.colours = optionRow(colourCount, bottom + 10);
  if (!layout.colours.empty()) bottom = layout.colours.back().maxY();
  layout.contentHeight = bottom + 10;
  return layout;
}

}  // namespace mirevo
