#pragma once

#include <span>

#include "platform/sys/Json.h"

namespace mirevo::testing {

// The sample world's goods, keyed by SKU id: {"skuId", "name", "price" (a
// number, or a text for some), "picture" (a path on the picture host),
// "venderId", "storeId"}. The supermarket sells the first 41, in catalogue
// order; some names carry the express tag "[Korvo快点] "; the flower shop
// sells the rest. The store, cart and order services read the same records.
Json goodsCatalogue();

// The flowers the flower shop recommends: catalogue goods too, whose list
// titles are "<name>_<flower words>".
struct FlowerShopFlower {
  const char* skuId;
  const char* name;
  const char* language;
  double price;
  int category;
};
std::span<const FlowerShopFlower> flowerShopFlowers();

// The catalogue's SKU ids of one store, in catalogue order.
Json goodsOfStore(const char* storeId);

}  // namespace mirevo::testing
