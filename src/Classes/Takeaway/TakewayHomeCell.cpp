/*
 * Builds a finder row's subviews once, at creation, and fills them from a restaurant or an area
 * record. Type 1 lays out a 76-point row with the name above a detail line. Any other type gives a
 * 48-point row with the name alone. Each row also gets an arrow and a bottom separator.
 */
#include "Classes/Takeaway/TakewayHomeCell.h"

#include "Classes/Takeaway/TakeawayLooks.h"
#include "Classes/Takeaway/TakewayFinderRules.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace mirevo {

TakewayHomeCell::TakewayHomeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, int32_t type)
    : ui::TableViewCell(style, reuseIdentifier), type_(type) {}

std::shared_ptr<TakewayHomeCell> TakewayHomeCell::initWithStyle(ui::TableViewCellStyle style,
                                                                const std::string& reuseIdentifier, int32_t type) {
  // Use this rather than the constructor alone: build makes nameLabel, which both setStoreModel
  // overloads need.
  auto cell = std::make_shared<TakewayHomeCell>(style, reuseIdentifier, type);
  cell->build();
  return cell;
}

void TakewayHomeCell::build() {
  const double w = ui::Screen::main().bounds().width();
  const bool restaurant = type_ == 1;
  const double height = restaurant ? 76 : 48;
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  setBackgroundColor(ui::Color::whiteColor());
  nameLabel = takeaway_looks::label({15, restaurant ? 18.0 : 14.0, w - 30, 20}, 15, "#463417");
  nameLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  contentView()->addSubview(nameLabel);
  if (restaurant) {
    detailLine = takeaway_looks::label({15, nameLabel->bottom() + 8, w - 55, 15}, 12, "#7f735a");
    contentView()->addSubview(detailLine);
  }
  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{w - 30, restaurant ? 30.0 : 16.0, 9.5, 16});
  arrow->setImage(ui::Image::named("arrow"));
  contentView()->addSubview(arrow);
  // The half-point separator is placed at the row's last half point, so it follows the type's
  // height.
  auto line = std::make_shared<ui::View>(ui::Rect{15, height - 0.5, w - 15, 0.5});
  line->setBackgroundColor(hexColor("#e5ded2"));
  contentView()->addSubview(line);
}

void TakewayHomeCell::setStoreModel(const TakewayModel& restaurant) {
  nameLabel->setText(restaurant.nameText());
  // Only type 1 cells have a detail line, so a type 0 cell given a restaurant shows just the name.
  if (detailLine) detailLine->setText(finder::restaurantLine(restaurant));
}

void TakewayHomeCell::setStoreModel(const TakeAddressModel& area) { nameLabel->setText(textOfValue(area.Address)); }

}  // namespace mirevo
