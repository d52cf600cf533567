#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// Looks the address screens share: sizes that scale with the screen width
// (its width divided by 320), one-pixel lines and the colours written as
// "#rrggbb" texts.
struct AddressLooks {
  // `points` times the screen width divided by 320.
  static double scaled(double points);
  // One device pixel, in points.
  static double hairline();
  // A clear label in the system font of `size` points.
  static std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size,
                                          const ui::Color& color,
                                          ui::TextAlignment alignment = ui::TextAlignment::Left);
  // A clear list without separator lines.
  static std::shared_ptr<ui::TableView> listTable(const ui::Rect& frame);
  // A plain view of one colour.
  static std::shared_ptr<ui::View> line(const ui::Rect& frame, const ui::Color& color);
};

}  // namespace mirevo
