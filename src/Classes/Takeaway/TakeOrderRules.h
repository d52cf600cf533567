#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mirevo {

class FoodCatagoryModel;

namespace take_order {

using Menu = std::vector<std::shared_ptr<FoodCatagoryModel>>;

// The local selection: portions chosen and what they cost, in doubles so
// that 3 × 12.5 + 8 is exactly 45.50.
struct Selection {
  unsigned long long count = 0;
  double price = 0;
};
Selection countSelection(const Menu& menu);
// The portions chosen in one category (its badge).
long long categoryCount(const FoodCatagoryModel& category);

// "共%lu道菜" and "￥%.2f" of the bar.
std::string countText(unsigned long long count);
std::string priceText(double price);
// "%@（%lu道）" of a dish section's header.
std::string sectionTitle(const FoodCatagoryModel& category);

}  // namespace take_order
}  // namespace mirevo
