/*
 * Fills the three text fields from the reply's "title", "price" and "count" keys, each read as
 * text.
 */
#include "Classes/Settlement/CouponGiftItemModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void CouponGiftItemModel::setDataWithDic(const Json& dic) {
  title = textOfValue(valueForKey(dic, "title"));
  price = textOfValue(valueForKey(dic, "price"));
  count = textOfValue(valueForKey(dic, "count"));
}

}  // namespace mirevo
