/*
 * Builds the cart line records from reply dictionaries: a line holds its main product, its
 * promotion and its pack promotion, each built by cartRecordOf only when its key holds an object.
 * Plain fields become optional texts, with null or missing read as none. Ids, imgUrl, stockState,
 * title, iconUrl and productO2oType keep the raw JSON value, so a number stays a number when sent
 * back. Product names lose every quick tag and their outer blanks, and the money fields pass
 * through moneyText.
 */
#include "Classes/Cart/ShopCarSkuModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

constexpr const char* kQuickTag = "[Korvo快点]";

// Every tag removed, then the blanks and line breaks at both ends.
OptionalText productNameOf(const Json& value) {
  // A non-text or empty name gives none rather than a blank name.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
  std::string name = value.get<std::string>();
  const std::string tag = kQuickTag;
  // Searching again from the erase point also catches adjacent tags: a name of two tags then
  // "Milk" becomes "Milk".
  for (auto at = name.find(tag); at != std::string::npos; at = name.find(tag, at)) name.erase(at, tag.size());
  // Trimmed after the tags are gone, so blanks that stood between a tag and the name at either end
  // go too.
  return commonUtilityTable.safeTrimmedString(Json(name)).get<std::string>();
}

// The raw value of the key, passed on without conversion.
Json asIs(const Json& dic, const char* key) { return valueForKey(dic, key); }

}  // namespace

std::shared_ptr<PromoModel> PromoModel::initWithJsonDictionary(const Json& dic) {
  auto record = std::make_shared<PromoModel>();
  record->promoId = optionalTextOf(dic, "promoId");
  record->promoType = optionalTextOf(dic, "promoType");
  record->score = optionalTextOf(dic, "score");
  record->limitNum = optionalTextOf(dic, "limitNum");
  return record;
}

std::shared_ptr<PopInfoModel> PopInfoModel::initWithJsonDictionary(const Json& dic) {
  auto record = std::make_shared<PopInfoModel>();
  record->venderId = optionalTextOf(dic, "venderId");
  record->venderName = optionalTextOf(dic, "venderName");
  record->venderType = optionalTextOf(dic, "venderType");
  record->storeId = optionalTextOf(dic, "storeId");
  return record;
}

// Shared by PromotionModel and SuitPromotion, so both read the same eight keys in the same way.
void PromotionModel::fill(const Json& dic) {
  promoId = optionalTextOf(dic, "promoId");
  promoType = optionalTextOf(dic, "promoType");
  promoNote = optionalTextOf(dic, "promoNote");
  discount = optionalTextOf(dic, "discount");
  reprice = optionalTextOf(dic, "reprice");
  manfanMoney = optionalTextOf(dic, "manfanMoney");
  score = optionalTextOf(dic, "score");
  limitNum = optionalTextOf(dic, "limitNum");
}

std::shared_ptr<PromotionModel> PromotionModel::initWithJsonDictionary(const Json& dic) {
  auto record = std::make_shared<PromotionModel>();
  record->fill(dic);
  return record;
}

std::shared_ptr<SuitPromotion> SuitPromotion::initWithJsonDictionary(const Json& dic) {
  auto record = std::make_shared<SuitPromotion>();
  record->fill(dic);
  record->isAchieveCondition = boolOfValue(valueForKey(dic, "isAchieveCondition"));
  record->needMoney = optionalTextOf(dic, "needMoney");
  return record;
}

std::shared_ptr<MainSkuModel> MainSkuModel::initWithJsonDictionary(const Json& dic) {
  auto record = std::make_shared<MainSkuModel>();
  record->skuId = asIs(dic, "id");
  record->name = productNameOf(valueForKey(dic, "name"));
  record->imgUrl = asIs(dic, "imgUrl");
  record->marketPrice = moneyText(valueForKey(dic, "marketPrice"));
  record->price = moneyText(valueForKey(dic, "marketPrice"));
  record->number = optionalTextOf(dic, "num");
  record->promo = cartRecordOf<PromoModel>(dic, "promo");
  record->popInfo = cartRecordOf<PopInfoModel>(dic, "popInfo");
  record->stockStateId = optionalTextOf(dic, "stockStateId");
  record->stockState = asIs(dic, "stockState");
  return record;
}

OptionalText MainSkuModel::skuIdText() const {
  // A null id gives none; any other value goes through textOfValue, while skuId itself stays as
  // the reply gave it for requests.
  if (skuId.is_null()) return std::nullopt;
  return textOfValue(skuId);
}

std::shared_ptr<PromotionSkuModel> PromotionSkuModel::initWithJsonDictionary(const Json& dic) {
  auto record = std::make_shared<PromotionSkuModel>();
  record->skuId = asIs(dic, "skuId");
  record->title = asIs(dic, "title");
  record->iconUrl = asIs(dic, "iconUrl");
  const Json& price = valueForKey(dic, "price");
  // A price that is not a JSON number, a numeric text included, reads 0.
  record->price = price.is_number() ? price.get<double>() : 0;
  return record;
}

std::shared_ptr<ShopCarSkuModel> ShopCarSkuModel::initWithJsonDictionary(const Json& dic) {
  auto line = std::make_shared<ShopCarSkuModel>();
  line->mainSku = cartRecordOf<MainSkuModel>(dic, "mainSku");
  line->promotion = cartRecordOf<PromotionModel>(dic, "promotion");
  line->suitPromotion = cartRecordOf<SuitPromotion>(dic, "suitPromotion");
  // The line's own num, kept apart from mainSku's num, which vendorSelectAllItems sends.
  line->num = optionalTextOf(dic, "num");
  line->checkType = optionalTextOf(dic, "checkType");
  line->suitType = optionalTextOf(dic, "suitType");
  line->productO2oType = asIs(dic, "productO2oType");
  return line;
}

OptionalText ShopCarSkuModel::venderId() const {
  // No product or no vendor info gives none, and groupShopCarLines then puts such lines together
  // in one group.
  if (!mainSku || !mainSku->popInfo) return std::nullopt;
  return mainSku->popInfo->venderId;
}

}  // namespace mirevo
