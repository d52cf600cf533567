#pragma once

#include <memory>

#include "Classes/Cart/CartText.h"
#include "platform/sys/Json.h"

namespace mirevo {

// One recommended or popular goods item. Replies name an item either by
// "wareid", "warename" and "imageurl" or by "skuId", "skuName" and
// "imgUrl"; both fill the first three.
struct PopularGoodsModel {
  OptionalText wareid;
  OptionalText warename;
  double dredisprice = 0;
  Json wprice;
  OptionalText imageurl;
  OptionalText storeId;
  OptionalText venderId;
  OptionalText storeName;
  OptionalText imgUrl;
  OptionalText skuId;
  OptionalText skuName;

  static std::shared_ptr<PopularGoodsModel> initWithJsonDictionary(const Json& dic);
};

}  // namespace mirevo
