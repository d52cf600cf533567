/*
 * Derives the menu screen's counts and texts from the dish models. countSelection walks every
 * category and dish to total portions and cost, and categoryCount does the same for one category's
 * badge. The text helpers format the bar and section headers.
 */
#include "Classes/Takeaway/TakeOrderRules.h"

#include <cstdio>

#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo::take_order {

Selection countSelection(const Menu& menu) {
  Selection selection;
  for (const auto& category : menu) {
    if (!category) continue;
    for (const auto& dish : category->foodItems) {
      if (!dish || dish->checkNum() < 1) continue;
      selection.count += static_cast<unsigned long long>(dish->checkNum());
      // Example: 3 of a 12.5 dish and 1 of an 8 dish give count 4 and price 45.5, shown as "共4道菜"
      // and "￥45.50".
      selection.price += static_cast<double>(dish->checkNum()) * dish->priceValue();
    }
  }
  return selection;
}

long long categoryCount(const FoodCatagoryModel& category) {
  long long sum = 0;
  for (const auto& dish : category.foodItems) {
    // Null dishes and counts under 1 add nothing, so an untouched category gives 0 and a hidden
    // badge.
    if (dish && dish->checkNum() >= 1) sum += dish->checkNum();
  }
  return sum;
}

std::string countText(unsigned long long count) { return "共" + std::to_string(count) + "道菜"; }

std::string priceText(double price) {
  char text[64];
  std::snprintf(text, sizeof text, "￥%.2f", price);
  return text;
}

std::string sectionTitle(const FoodCatagoryModel& category) {
  // The number in brackets is the count of dishes listed in the category, not the portions chosen.
  return textOfValue(category.name) + "（" + std::to_string(category.foodItems.size()) + "道）";
}

}  // namespace mirevo::take_order
