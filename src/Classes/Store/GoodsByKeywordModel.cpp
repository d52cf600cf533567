/*
 * Turns one element of a search reply's goods list into a record and reads its values back as
 * texts. Most values stay as the reply's JSON. Only the price becomes a money text and the in-cart
 * value a bool.
 */
#include "Classes/Store/GoodsByKeywordModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<GoodsByKeywordModel> GoodsByKeywordModel::initWithJsonDictionary(const Json& dic) {
  auto hit = std::make_shared<GoodsByKeywordModel>();
  hit->imageurl = valueForKey(dic, "imgUrl");
  hit->storeId = valueForKey(dic, "storeId");
  hit->storeName = valueForKey(dic, "storeName");
  hit->venderId = valueForKey(dic, "venderId");
  // The reply names the ware id "skuId" and the ware name "skuName"; the other fields keep the
  // reply's key under another spelling.
  hit->wareid = valueForKey(dic, "skuId");
  hit->warename = valueForKey(dic, "skuName");
  hit->wprice = valueForKey(dic, "wprice");
  hit->dredisprice = moneyText(valueForKey(dic, "dredisprice"));
  hit->aging = valueForKey(dic, "aging");
  hit->bIncart = boolOfValue(valueForKey(dic, "incart"));
  return hit;
}

OptionalText GoodsByKeywordModel::wareIdText() const { return optionalTextOfValue(wareid); }
OptionalText GoodsByKeywordModel::venderIdText() const { return optionalTextOfValue(venderId); }
OptionalText GoodsByKeywordModel::storeIdText() const { return optionalTextOfValue(storeId); }
std::string GoodsByKeywordModel::nameText() const { return textOfValue(warename); }
std::string GoodsByKeywordModel::imageText() const { return textOfValue(imageurl); }

}  // namespace mirevo
