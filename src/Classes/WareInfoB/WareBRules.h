#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"
#include "platform/ui/Geometry.h"

namespace mirevo {

// The rules of the product page's sections, apart from their views.

// The picture pager's page for a horizontal offset `x` of a strip `width`
// wide: the page nearest to the centre, floor((x - w/2) / w) + 1.
int pagerPageForOffset(double x, double width);
// The pictures a scroll to `page` loads, of `count`: page - 1 up to
// min(page + 1, count - 1), and none before page 1.
std::vector<int> picturesToLoadForPage(int page, int count);

// The header's price: "%.2f" of a price given as a number or a text, or
// none ("暂无报价") for a missing, empty or non-numeric price or one below
// 1e-8.
std::optional<std::string> headerPriceText(const Json& price);

// Whether a flower product's words replace its ad words: only an ad words
// text that is empty (not missing), store type 6 and non-empty words.
bool showsFlowerWords(const std::optional<std::string>& adword, long long storetype, const std::string& flowerDes);
std::string flowerWordsText(const std::string& flowerDes);

// The spec selector's option buttons, sizes first, three a row, colours
// starting 10 points below the last size row; the content's height is the
// last button's bottom + 10 (10 without any).
struct SpecLayout {
  std::vector<ui::Rect> sizes;
  std::vector<ui::Rect> colours;
  double contentHeight = 0;
};
SpecLayout specLayout(size_t sizeCount, size_t colourCount);

}  // namespace mirevo
