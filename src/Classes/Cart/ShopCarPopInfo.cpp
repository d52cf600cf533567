/*
 * Tells whether a vendor group is fully selected; an empty group counts as not selected, where a
 * bare all_of would say yes.
 */
#include "Classes/Cart/ShopCarPopInfo.h"

#include <algorithm>

namespace mirevo {

bool ShopCarPopInfo::allChecked() const {
  return !productsArray.empty() &&
         std::all_of(productsArray.begin(), productsArray.end(), [](const auto& line) { return line->isChecked(); });
}

}  // namespace mirevo
