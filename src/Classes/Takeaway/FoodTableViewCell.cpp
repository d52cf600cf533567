/*
 * Lays out a menu dish row and formats its price. build stacks the name and price labels on the
 * left and places the stepper on the right. All widths come from the screen width less a 100-point
 * menu column. showDish attaches the dish to the stepper first, then fills the labels and sizes
 * the name to the dish's count.
 */
#include "Classes/Takeaway/FoodTableViewCell.h"

#include <cstdio>

#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Classes/Takeaway/TakeawayLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

namespace {

constexpr double kMenuWidth = 100;

}  // namespace

std::string dishPriceText(const FoodItemModel& dish) {
  char text[64];
  // The price is narrowed to float before it is printed with two decimals, e.g. 12.5 with unit "份"
  // gives "12.50 元/份".
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(dish.priceValue())));
  return std::string(text) + " 元/" + textOfValue(dish.unit);
}

FoodTableViewCell::FoodTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

std::shared_ptr<FoodTableViewCell> FoodTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<FoodTableViewCell>(style, reuseIdentifier);
  cell->build();
  return cell;
}

void FoodTableViewCell::build() {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  // On a 375-point screen the name is 375 − 100 − 120 = 155 points wide, and the stepper starts at
  // 375 − 100 − 110 = 165.
  const double nameWidth = screenWidth() - kMenuWidth - 120;
  nameLabel = takeaway_looks::label({10, 10, nameWidth, 20}, 13, "#463417");
  priceLabel = takeaway_looks::label({10, nameLabel->bottom(), nameWidth, 20}, 12, "#ff5757");
  editNumberView = EditNumberView::initWithFrame({screenWidth() - kMenuWidth - 110, 5, 110, 50});
  contentView()->addSubview(nameLabel);
  contentView()->addSubview(priceLabel);
  contentView()->addSubview(editNumberView);
}

void FoodTableViewCell::showDish(const std::shared_ptr<FoodItemModel>& dish) {
  // The stepper takes the dish even when it is null, so a reused cell lets go of its old dish. The
  // labels then keep their previous text.
  editNumberView->model = dish;
  if (!dish) return;
  nameLabel->setText(textOfValue(dish->name));
  priceLabel->setText(dishPriceText(*dish));
  // The count goes through its text form, so the stepper parses it the same way as any title.
  editNumberView->setNumTitle(std::to_string(dish->checkNum()));
  fitNameToCount(dish->checkNum());
}

void FoodTableViewCell::fitNameToCount(long long count) {
  auto frame = nameLabel->frame();
  // With a count below 1 the minus button and number are hidden, so the name gains 50 points: on a
  // 375-point screen, 205 instead of 155.
  frame.size.width = screenWidth() - kMenuWidth - (count < 1 ? 70 : 120);
  nameLabel->setFrame(frame);
}

}  // namespace mirevo
