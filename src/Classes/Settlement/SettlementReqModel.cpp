/*
 * Fills the request parameters from a dictionary, reading each key as text except aging, which is
 * narrowed to 32 bits.
 */
#include "Classes/Settlement/SettlementReqModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void SettlementReqModel::setDataWithDic(const Json& dic) {
  cartUuid = textOfValue(valueForKey(dic, "cartUuid"));
  addressId = textOfValue(valueForKey(dic, "addressId"));
  fromSource = textOfValue(valueForKey(dic, "fromSource"));
  ip = textOfValue(valueForKey(dic, "ip"));
  couponCode = textOfValue(valueForKey(dic, "couponCode"));
  aging = static_cast<int32_t>(integerOfValue(valueForKey(dic, "aging")));
  storeId = textOfValue(valueForKey(dic, "storeId"));
}

}  // namespace mirevo
