/*
 * Reads one goods item from a reply dictionary. The express tag is stripped from both names, and
 * the display price is turned into a plain number. The ware id, name and image then fall back to
 * the sku fields when the ware ones are missing.
 */
#include "Classes/WareInfoB/PopularGoodsModel.h"

#include <cmath>
#include <cstdlib>

#include "Classes/WareInfoB/ProductModel.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// The number a price value stands for: a number, or the number a text
// begins with; anything else 0.
double priceOf(const Json& value) {
  double price = 0;
  if (value.is_number()) {
    price = value.get<double>();
  } else if (value.is_string()) {
    // strtod reads the leading number of the text, e.g. "12.5元" gives 12.5 and "abc" gives 0. Text
    // such as "inf" would be infinite, so the check below turns it into 0.
    price = std::strtod(value.get_ref<const std::string&>().c_str(), nullptr);
  }
  return std::isfinite(price) ? price : 0;
}

OptionalText untagged(OptionalText name) {
  if (name) name = ProductModel::withoutExpressTag(*name);
  return name;
}

}  // namespace

std::shared_ptr<PopularGoodsModel> PopularGoodsModel::initWithJsonDictionary(const Json& dic) {
  auto item = std::make_shared<PopularGoodsModel>();
  item->wareid = optionalTextOf(dic, "wareid");
  item->warename = untagged(optionalTextOf(dic, "warename"));
  item->dredisprice = priceOf(valueForKey(dic, "dredisprice"));
  // Unlike dredisprice, this price is kept as the JSON value sent.
  item->wprice = valueForKey(dic, "wprice");
  item->imageurl = optionalTextOf(dic, "imageurl");
  item->storeId = optionalTextOf(dic, "storeId");
  item->venderId = optionalTextOf(dic, "venderId");
  item->storeName = optionalTextOf(dic, "storeName");
  item->imgUrl = optionalTextOf(dic, "imgUrl");
  item->skuId = optionalTextOf(dic, "skuId");
  item->skuName = untagged(optionalTextOf(dic, "skuName"));
  // The ware fields win whenever optionalTextOf gives them a value; the sku ones only fill gaps.
  if (!item->wareid) item->wareid = item->skuId;
  if (!item->imageurl) item->imageurl = item->imgUrl;
  if (!item->warename) item->warename = item->skuName;
  return item;
}

}  // namespace mirevo
