/*
 * Parses the settlement result into the model: the address, the payment and delivery choices, the
 * goods lines and the fee block. Each part is read only when it has the expected shape, so a fresh
 * model keeps its defaults where a part is missing. choicesOf reads the shape the payment and
 * delivery blocks share, a list plus a checked code, and a lambda fills each element.
 */
#include "Classes/Settlement/SettlementInfoModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// Narrows integerOfValue's result to int32_t with a plain cast.
int32_t int32Of(const Json& value) { return static_cast<int32_t>(integerOfValue(value)); }

template <class Choice, class Fill>
std::optional<SettlementChoices<Choice>> choicesOf(const Json& block, const char* listKey, Fill fill) {
  // A non-object block gives no choices at all, which differs from a block whose list is empty.
  if (!commonUtilityTable.isDictionary(block)) return std::nullopt;
  SettlementChoices<Choice> choices;
  const Json& list = valueForKey(block, listKey);
  // An empty or missing array leaves the list absent, so the two cases read the same.
  if (commonUtilityTable.isNonEmptyArray(list)) {
    choices.list.emplace();
    for (const auto& element : list) {
      auto choice = std::make_shared<Choice>();
      fill(*choice, element);
      choices.list->push_back(choice);
    }
  }
  // checkedCode is read even when the list is absent.
  choices.checkedCode = int32Of(valueForKey(block, "checkedCode"));
  return choices;
}

}  // namespace

void SettlementInfoModel::setDataWithDic(const Json& dic) {
  // The address is replaced only when addressVO is an object; otherwise addressModel stays as it
  // was, which is null on a fresh model.
  if (const Json& address = valueForKey(dic, "addressVO"); commonUtilityTable.isDictionary(address)) {
    addressModel = std::make_shared<SettlementAddressModel>();
    addressModel->setDataWithDic(address);
  }
  payTypeDic = choicesOf<SettlementPayTypeModel>(
      valueForKey(dic, "paymentVO"), "paymentTypeList", [](SettlementPayTypeModel& pay, const Json& element) {
        pay.payID = int32Of(valueForKey(element, "code"));
        pay.payName = textOfValue(valueForKey(element, "name"));
      });
  const Json& products = valueForKey(valueForKey(dic, "cartVO"), "productVOList");
  // Each element of a non-empty array becomes one line, even one without a mainSku.
  if (commonUtilityTable.isNonEmptyArray(products)) {
    for (const auto& line : products) {
      const Json& mainSku = valueForKey(line, "mainSku");
      auto ware = std::make_shared<SettlementWareInfoModel>();
      // The quantity lives on the cart line, not on its main SKU.
      ware->buyNum = int32Of(valueForKey(line, "num"));
      ware->skuId = integerOfValue(valueForKey(mainSku, "skuId"));
      ware->skuName = textOfValue(valueForKey(mainSku, "skuName"));
      ware->imgUrl = textOfValue(valueForKey(mainSku, "imgUrl"));
      ware->marketPrice = doubleOfValue(valueForKey(mainSku, "marketPrice"));
      wareList.push_back(ware);
    }
  }
  deliveryDic = choicesOf<SettlementDeliveryModel>(
      valueForKey(dic, "deliveryVO"), "deliveryTypeList", [](SettlementDeliveryModel& delivery, const Json& element) {
        delivery.deliveryID = int32Of(valueForKey(element, "code"));
        delivery.deliveryName = textOfValue(valueForKey(element, "name"));
      });
  // The amounts and the coupon service code and message all come from feeVO; without it, all of
  // them keep their defaults.
  if (const Json& fee = valueForKey(dic, "feeVO"); commonUtilityTable.isDictionary(fee)) {
    freightPrice = doubleOfValue(valueForKey(fee, "freight"));
    goodsPrice = doubleOfValue(valueForKey(fee, "goodsPrice"));
    payPrice = doubleOfValue(valueForKey(fee, "pay"));
    discountPrice = doubleOfValue(valueForKey(fee, "discountAmount"));
    serviceCode = int32Of(valueForKey(fee, "serviceCode"));
    serviceMsg = textOfValue(valueForKey(fee, "serviceMsg"));
  }
  unique = valueForKey(dic, "unique");
}

}  // namespace mirevo
