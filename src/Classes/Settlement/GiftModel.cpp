/*
 * Fills a gift card from a server dictionary. amount and discountUsed stay raw Json, leaveMoney
 * keeps its number as text or stays empty, and both times are kept as the server's text.
 */
#include "Classes/Settlement/GiftModel.h"

#include "Classes/Settlement/SettlementModel.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

void GiftModel::setDataWithDic(const Json& dic) {
  id = textOfValue(valueForKey(dic, "id"));
  key = textOfValue(valueForKey(dic, "key"));
  amount = valueForKey(dic, "amount");
  discountUsed = valueForKey(dic, "discountUsed");
  leaveMoney = numberText(valueForKey(dic, "leaveMoney"));
  selected = boolOfValue(valueForKey(dic, "selected"));
  discountCurUsed = doubleOfValue(valueForKey(dic, "discountCurUsed"));
  timeBegin = textOfValue(valueForKey(dic, "timeBegin"));
  timeEnd = textOfValue(valueForKey(dic, "timeEnd"));
}

}  // namespace mirevo
