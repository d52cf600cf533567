/*
 * Fills the proposed address from a reply object: the id as an integer, and the other five fields
 * as text through textOfValue.
 */
#include "Classes/Settlement/SettlementAddressModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void SettlementAddressModel::setDataWithDic(const Json& dic) {
  addressID = integerOfValue(valueForKey(dic, "id"));
  name = textOfValue(valueForKey(dic, "name"));
  mobile = textOfValue(valueForKey(dic, "mobile"));
  fullAddress = textOfValue(valueForKey(dic, "fullAddress"));
  latitude = textOfValue(valueForKey(dic, "latitude"));
  longitude = textOfValue(valueForKey(dic, "longitude"));
}

}  // namespace mirevo
