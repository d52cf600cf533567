#pragma once

#include <initializer_list>
#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Looks the checkout blocks share: laid out in points from the main
// screen's width, hairline images between rows, "#rrggbb" colours.
struct SettlementLooks {
  // The 0.5-point separator picture over `frame`.
  static std::shared_ptr<ui::ImageView> hairline(const ui::Rect& frame,
                                                 const char* picture = "o2o_splitline_h.png");
  // A clear label in the system font of `size` points.
  static std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const char* colour,
                                          ui::TextAlignment alignment = ui::TextAlignment::Left);
  // One row of a price block: its caption and where its value label goes.
  struct PriceRow {
    const char* caption;
    const char* valueColour;
    std::shared_ptr<ui::Label>* value;
  };
  // The rows of a 140-point price block on `block`, 25 apart from y 10: a
  // caption on the left, a right-aligned value on the right; hairlines along
  // the block's top and bottom.
  static void addPriceRows(ui::View& block, std::initializer_list<PriceRow> rows);
};

}  // namespace mirevo
