/*
 * Fills a settlement's totals and goods lines from a reply dictionary.
 */
#include "Classes/Takeaway/FoodsSettlementWareModel.h"

#include "Classes/Settlement/SettlementWareInfoModel.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

void FoodsSettlementWareModel::setDataWithDic(const Json& dic) {
  // Each total goes through doubleOfValue; the key "packagePrcie" is the reply's own spelling.
  orderPrice = doubleOfValue(valueForKey(dic, "orderPrice"));
  goodPrice = doubleOfValue(valueForKey(dic, "goodPrice"));
  packagePrcie = doubleOfValue(valueForKey(dic, "packagePrcie"));
  freightPrice = doubleOfValue(valueForKey(dic, "freightPrice"));
  // Cleared first, so a second call replaces the lines rather than adding to them, and a missing
  // or non-list key leaves the list empty.
  wareList.clear();
  const Json& lines = valueForKey(dic, "foodItemForAccountList");
  if (!lines.is_array()) return;
  for (const Json& line : lines) {
    auto ware = std::make_shared<SettlementWareInfoModel>();
    ware->setDataWithDic(line);
    wareList.push_back(ware);
  }
}

}  // namespace mirevo
