/*
 * Builds three channel buttons, each with a centred name below it, and a hairline at the row's
 * foot, all once in the constructor. Refresh changes only pictures and names, finding them again
 * by tag. Button taps reach the cell through its control action and go on to the owner.
 */
#include "Classes/Home/MainSecondCell.h"

#include "Classes/Home/HomeRowLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Label.h"

namespace mirevo {

using namespace home_rows;

MainSecondCell::MainSecondCell(const std::string& reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  const double s = floatWidthScale();
  for (int i = 0; i < kChannels; ++i) {
    // Buttons are 60 points wide at 100-point steps, scaled: with a scale of 1 they start at x 27,
    // 127 and 227.
    auto button = std::make_shared<ui::Button>(ui::Rect{s * (27 + 100 * i), s * 20, s * 60, s * 60});
    button->setBackgroundColor(ui::Color::clearColor());
    button->tag = kButtonTag + i;
    button->addAction(
        [](ui::Control& sender) {
          if (auto* cell = ancestorOf<MainSecondCell>(sender)) cell->btnDown(static_cast<ui::Button&>(sender));
        },
        ui::kControlEventTouchUpInside);
    contentView()->addSubview(button);
    auto name = rowLabel({s * (27 + 100 * i), s * 90, s * 60, s * 12}, 12, kTextColor);
    name->setTextAlignment(ui::TextAlignment::Center);
    name->tag = kNameTag + i;
    contentView()->addSubview(name);
  }
  // The rule sits one pixel above 117 scaled points, the row's foot.
  auto rule = std::make_shared<ui::View>(ui::Rect{0, s * 117 - pixel(), screenWidth(), pixel()});
  rule->setBackgroundColor(hexColor(kRuleColor));
  contentView()->addSubview(rule);
}

void MainSecondCell::refreshWithDic(const std::vector<Json>& channels) {
  for (int i = 0; i < kChannels; ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(contentView()->viewWithTag(kButtonTag + i));
    auto name = std::dynamic_pointer_cast<ui::Label>(contentView()->viewWithTag(kNameTag + i));
    const bool listed = i < static_cast<int>(channels.size());
    const Json entry = listed ? channels[static_cast<size_t>(i)] : Json();
    // A shorter list than the row showed before clears the rest.
    if (button) {
      // An empty optional removes the picture that a reused row showed before.
      button->setBackgroundImage(listed ? std::optional(ui::Image::named(valueText(entry, "pic")))
                                        : std::nullopt);
    }
    if (name) name->setText(listed ? valueText(entry, "name") : "");
  }
}

void MainSecondCell::btnDown(ui::Button& button) {
  if (auto owner = delegate.lock()) owner->secondBtnDown(button);
}

double MainSecondCell::cellHeight() { return screenWidth() * 117 / 320; }

}  // namespace mirevo
