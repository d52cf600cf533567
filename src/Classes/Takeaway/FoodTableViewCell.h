#pragma once

#include <memory>
#include <string>

#include "Classes/Takeaway/EditNumberView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class FoodItemModel;

// A dish row of the menu: name, price and unit, and the stepper.
class FoodTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "reuseIdentifier";

  static std::shared_ptr<FoodTableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
  FoodTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::Label> priceLabel;
  std::shared_ptr<EditNumberView> editNumberView;

  // Shows a dish: its name, "%.2f 元/%@" of price and unit, its count on
  // the stepper, and a name as wide as the stepper leaves room for.
  void showDish(const std::shared_ptr<FoodItemModel>& dish);
  // Narrow while the dish is counted, so the minus button and count fit.
  void fitNameToCount(long long count);

 private:
  void build();
};

// "%.2f 元/%@" of a dish's price, read as a 32-bit float, and its unit.
std::string dishPriceText(const FoodItemModel& dish);

}  // namespace mirevo
