/*
 * Parses the order-confirmation reply into a SettlementModel: the address, the price block, the
 * payment list and the one-hour and cash-on-delivery flags. Each part is read only when it has the
 * expected shape; otherwise it keeps its default. numberText keeps server numbers as decimal text
 * and takes numeric strings as they stand, so display amounts are not reformatted.
 */
#include "Classes/Settlement/SettlementModel.h"

#include <cstdlib>

#include "Common/CommonUtilityTable.h"

namespace mirevo {

namespace {

std::shared_ptr<SettlAddressModel> readAddress(const Json& dic) {
  // A missing or non-object address gives null rather than an empty model.
  if (!commonUtilityTable.isDictionary(dic)) return nullptr;
  auto address = std::make_shared<SettlAddressModel>();
  address->id = textOfValue(valueForKey(dic, "id"));
  address->name = textOfValue(valueForKey(dic, "name"));
  address->mobile = textOfValue(valueForKey(dic, "mobile"));
  address->fullAddress = textOfValue(valueForKey(dic, "fullAddress"));
  return address;
}

void readPrices(const Json& price, SettlementModel& model) {
  if (!commonUtilityTable.isDictionary(price)) return;
  model.orderPrimitivePrice = doubleOfValue(valueForKey(price, "orderPrimitivePrice"));
  // Only a present key overwrites the discount, so when it is absent the discount stays 0 and
  // goodsAmount equals the primitive price.
  if (price.contains("orderPromotionDiscount")) {
    model.orderPromotionDiscount = doubleOfValue(valueForKey(price, "orderPromotionDiscount"));
  }
  model.orderCashBack = numberText(valueForKey(price, "orderCashBack"));
  model.orderTotalFee = numberText(valueForKey(price, "orderTotalFee"));
  model.factPrice = numberText(valueForKey(price, "factPrice"));
  model.couponDiscount = doubleOfValue(valueForKey(price, "couponDiscount"));
  model.currentUsedBalance = doubleOfValue(valueForKey(price, "currentUsedBalance"));
  model.currentUsedQzBean = doubleOfValue(valueForKey(price, "currentUsedQzBean"));
  model.giftCardDiscount = doubleOfValue(valueForKey(price, "giftCardDiscount"));
}

// Entries that are not objects carry no type and are left out.
std::optional<OrderPayTypeList> readPaymentList(const Json& list) {
  if (!commonUtilityTable.isNonEmptyArray(list)) return std::nullopt;
  OrderPayTypeList types;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    auto type = std::make_shared<OrderPayTypeMode>();
    // An id that is neither a number nor numeric text becomes an empty string.
    type->id = numberText(valueForKey(entry, "id")).value_or("");
    const Json& name = valueForKey(entry, "name");
    // A non-string name becomes empty instead of taking its JSON text.
    type->name = name.is_string() ? name.get<std::string>() : "";
    types.push_back(std::move(type));
  }
  return types;
}

}  // namespace

std::optional<std::string> numberText(const Json& value) {
  if (value.is_number()) return textOfValue(value);
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod is used only to find where parsing stopped, so the whole text must parse: "12.5" is
  // kept, while "12.5x" is absent.
  std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return text;
}

std::shared_ptr<SettlementModel> SettlementModel::initWithDic(const Json& envelope) {
  if (!commonUtilityTable.isDictionary(envelope)) return nullptr;
  const Json& result = valueForKey(envelope, "result");
  if (!commonUtilityTable.isDictionary(result)) return nullptr;
  auto model = std::make_shared<SettlementModel>();
  model->address = readAddress(valueForKey(result, "address"));
  readPrices(valueForKey(result, "orderPrice"), *model);
  model->paymentList = readPaymentList(valueForKey(result, "paymentList"));
  // displayOneHour stays false when the key is absent.
  if (result.contains("displayOneHour")) model->displayOneHour = boolOfValue(valueForKey(result, "displayOneHour"));
  model->enabledCod = boolOfValue(valueForKey(result, "enabledCod"));
  model->selectOneHour = boolOfValue(valueForKey(result, "selectOneHour"));
  return model;
}

bool SettlementModel::usesAssets() const {
  // One positive asset amount is enough; zero or negative amounts count as unused.
  return couponDiscount > 0 || currentUsedBalance > 0 || currentUsedQzBean > 0 || giftCardDiscount > 0;
}

}  // namespace mirevo
