#pragma once

#include <memory>
#include <vector>

#include "Classes/Cart/ShopCarSkuModel.h"

namespace mirevo {

// The cart lines of one vendor, as the cart screen shows them in a section.
struct ShopCarPopInfo {
  std::shared_ptr<PromotionModel> promotion;
  std::shared_ptr<PopInfoModel> popInfoModel;
  std::shared_ptr<SuitPromotion> suitPromotion;
  ShopCarLines productsArray;
  bool isHavePacks = false;
  std::vector<std::shared_ptr<void>> packsArray;

  // Whether the group has lines and every one is selected.
  bool allChecked() const;
};
using ShopCarGroups = std::vector<std::shared_ptr<ShopCarPopInfo>>;

}  // namespace mirevo
