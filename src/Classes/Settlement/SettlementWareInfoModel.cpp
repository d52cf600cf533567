/*
 * Reads a goods line from two JSON shapes of takeaway records, mapping each shape's keys onto the
 * same fields. The settlement-line shape gives the price as whole hundredths and the food shape
 * gives it in yuan, so only the first divides. Neither reader touches the remark fields, and only
 * `setDataWithDic` sets `imgUrl`.
 */
#include "Classes/Settlement/SettlementWareInfoModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void SettlementWareInfoModel::setDataWithDic(const Json& dic) {
  skuId = integerOfValue(valueForKey(dic, "skuId"));
  skuName = textOfValue(valueForKey(dic, "skuName"));
  // Hundredths: a fraction of a hundredth is dropped before the division.
  marketPrice = static_cast<double>(integerOfValue(valueForKey(dic, "marketPrice"))) / 100.0;
  imgUrl = textOfValue(valueForKey(dic, "imgUrl"));
  buyNum = static_cast<int32_t>(integerOfValue(valueForKey(dic, "buyNum")));
}

void SettlementWareInfoModel::setDataWithFoodsDic(const Json& dic) {
  skuId = integerOfValue(valueForKey(dic, "foodId"));
  skuName = textOfValue(valueForKey(dic, "foodName"));
  marketPrice = doubleOfValue(valueForKey(dic, "foodPrice"));
  buyNum = static_cast<int32_t>(integerOfValue(valueForKey(dic, "foodQuantity")));
}

}  // namespace mirevo
