#pragma once

#include <memory>
#include <vector>

#include "Classes/Cart/CartText.h"
#include "platform/sys/Json.h"

namespace mirevo {

// One product and a quantity, as a cart request names it.
struct SKUModel {
  // The product id as the screen got it, a text or the number a reply gave,
  // sent back unchanged; null for none.
  Json skuId;
  OptionalText number;

  static std::shared_ptr<SKUModel> make(Json skuId, OptionalText number) {
    auto sku = std::make_shared<SKUModel>();
    sku->skuId = std::move(skuId);
    sku->number = std::move(number);
    return sku;
  }
  static std::shared_ptr<SKUModel> make(std::nullopt_t, OptionalText number) {
    return make(Json(), std::move(number));
  }
  // {"id", "num"}; the pairs stop at the first field without a value.
  Json requestItem() const;
};
using SKUModelList = std::vector<std::shared_ptr<SKUModel>>;

// A pack of products sold together: its id (the line's pack promotion), the
// number of packs, its kind ("11" or "13") and its products.
struct PackModel {
  OptionalText packId;
  OptionalText number;
  OptionalText sType;
  SKUModelList theSkus;

  // {"id", "num", "sType", "theSkus"}; the pairs stop at the first field
  // without a value.
  Json requestItem() const;
};
using PackModelList = std::vector<std::shared_ptr<PackModel>>;

}  // namespace mirevo
