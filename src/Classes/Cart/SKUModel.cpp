/*
 * Turns products and packs into the JSON objects cart requests carry; a pack's object nests one
 * object per product.
 */
#include "Classes/Cart/SKUModel.h"

namespace mirevo {

Json SKUModel::requestItem() const {
  Json item = Json::object();
  if (skuId.is_null()) return item;
  item["id"] = skuId;
  if (number) item["num"] = *number;
  return item;
}

Json PackModel::requestItem() const {
  Json item = Json::object();
  if (!packId) return item;
  item["id"] = *packId;
  if (!number) return item;
  item["num"] = *number;
  if (!sType) return item;
  item["sType"] = *sType;
  Json skus = Json::array();
  // A null product still takes a slot as {}, so the array's length stays that of theSkus.
  for (const auto& sku : theSkus) skus.push_back(sku ? sku->requestItem() : Json::object());
  item["theSkus"] = std::move(skus);
  return item;
}

}  // namespace mirevo
