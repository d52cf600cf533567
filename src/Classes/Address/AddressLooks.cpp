/*
 * Implements the shared address-screen helpers: sizes scaled by the screen width, the width of one
 * device pixel, and ready-styled labels, lists and lines.
 */
#include "Classes/Address/AddressLooks.h"

#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

namespace mirevo {

// Example: 100 points on a 375-wide screen give 117.1875.
double AddressLooks::scaled(double points) { return points * screenWidth() / 320; }

// Example: 0.5 points on a 2x screen, about 0.333 on a 3x screen.
double AddressLooks::hairline() { return 1 / ui::Screen::main().scale(); }

std::shared_ptr<ui::Label> AddressLooks::label(const ui::Rect& frame, double size,
                                               const ui::Color& color,
                                               ui::TextAlignment alignment) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(color);
  // Left alignment unless the caller passes another.
  label->setTextAlignment(alignment);
  return label;
}

std::shared_ptr<ui::TableView> AddressLooks::listTable(const ui::Rect& frame) {
  auto table = std::make_shared<ui::TableView>(frame);
  // Separators are off, so any line between rows has to be drawn by the rows.
  table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table->setBackgroundColor(ui::Color::clearColor());
  return table;
}

std::shared_ptr<ui::View> AddressLooks::line(const ui::Rect& frame, const ui::Color& color) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(color);
  return view;
}

}  // namespace mirevo
