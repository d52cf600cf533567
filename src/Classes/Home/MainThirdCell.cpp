/*
 * Builds the title and four logo buttons with names once. Refresh then sets logos from URLs and
 * names from the list, and clears places the list does not reach. drawRect paints the background:
 * a tinted title band, white below it, and two hairlines. Refresh asks for a redraw, and button
 * taps go through the cell to the owner.
 */
#include "Classes/Home/MainThirdCell.h"

#include <string>

#include "Classes/Home/HomeRowLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

namespace mirevo {

using namespace home_rows;

MainThirdCell::MainThirdCell(const std::string& reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  const double s = floatWidthScale();
  auto title = rowLabel({16, 10, 120, 12}, 11, kTextColor);
  title->setText(kTitle);
  contentView()->addSubview(title);
  for (int i = 0; i < kPlaces; ++i) {
    // With a scale of 1, the 50-point buttons start at x 22, 96, 170 and 244, below the 30-point
    // title band.
    const ui::Rect place{s * (22 + 74 * i), s * 13 + 30, s * 50, s * 50};
    auto button = std::make_shared<ui::Button>(place);
    button->tag = kButtonTag + i;
    button->addAction(
        [](ui::Control& sender) {
          if (auto* cell = ancestorOf<MainThirdCell>(sender)) cell->btnDown(static_cast<ui::Button&>(sender));
        },
        ui::kControlEventTouchUpInside);
    contentView()->addSubview(button);
    auto name = rowLabel({place.origin.x - s * 10, s * 78 + 30, s * 72, s * 12}, 12, kTextColor);
    name->setTextAlignment(ui::TextAlignment::Center);
    name->tag = kNameTag + i;
    contentView()->addSubview(name);
  }
}

void MainThirdCell::refreshUIWithArr(const std::vector<Json>& restaurants) {
  for (int i = 0; i < kPlaces; ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(contentView()->viewWithTag(kButtonTag + i));
    auto name = std::dynamic_pointer_cast<ui::Label>(contentView()->viewWithTag(kNameTag + i));
    if (i >= static_cast<int>(restaurants.size())) {
      // No restaurant of an earlier place lingers on a reused row.
      if (button) button->setBackgroundImage(std::nullopt);
      if (name) name->setText("");
      continue;
    }
    const Json& entry = restaurants[static_cast<size_t>(i)];
    if (button) {
      // Each place has its own placeholder picture, numbered from 1: place 0 uses
      // restaurant01.png.
      button->setBackgroundImageWithURL(valueText(entry, "logoPicture"), ui::kControlStateNormal,
                                        ui::Image::named("restaurant0" + std::to_string(i + 1) + ".png"));
    }
    if (name) name->setText(valueText(entry, "name"));
  }
  setNeedsDisplay();
}

void MainThirdCell::btnDown(ui::Button& button) {
  if (auto owner = delegate.lock()) owner->thirdBtnDown(button);
}

void MainThirdCell::drawRect(const ui::Rect&) {
  auto* context = ui::GraphicsContext::current();
  if (!context) return;
  const double w = bounds().width();
  const double h = bounds().height();
  const double p = pixel();
  context->setFillColor(hexColor("#f9f7f1"));
  // The 30-point band and the 104-point white area are not scaled, unlike the buttons.
  context->fillRect({0, 0, w, 30});
  context->setFillColor(ui::Color::whiteColor());
  context->fillRect({0, 30, w, 104});
  context->setLineWidth(p);
  context->setStrokeColor(hexColor(kRuleColor));
  context->beginPath();
  context->moveTo({0, 30});
  context->addLineTo({w, 30});
  // The bottom line is drawn one pixel above the edge so it stays inside the bounds.
  context->moveTo({0, h - p});
  context->addLineTo({w, h - p});
  context->strokePath();
}

// At 320 points this gives 104 + 30 = 134.
double MainThirdCell::cellHeight() { return screenWidth() * 104 / 320 + 30; }

}  // namespace mirevo
