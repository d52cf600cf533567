/*
 * Copies the five bean figures from a reply object into Json fields, keeping each value as sent,
 * with no conversion.
 */
#include "Classes/Settlement/QZBeanModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void QZBeanModel::setDataWithDic(const Json& dic) {
  rate = valueForKey(dic, "rate");
  useQzBeanCount = valueForKey(dic, "useQzBeanCount");
  qzBeanDiscount = valueForKey(dic, "qzBeanDiscount");
  canUseQzBeanCount = valueForKey(dic, "canUseQzBeanCount");
  totalQzBeanCount = valueForKey(dic, "totalQzBeanCount");
}

}  // namespace mirevo
