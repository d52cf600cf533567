/*
 * Reads the button's five texts from a reply object with textOfValue; isOpen keeps whatever value
 * it already had.
 */
#include "Classes/Settlement/SecurityPayModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void SecurityPayModel::setDataWithDic(const Json& dic) {
  title = textOfValue(valueForKey(dic, "title"));
  url = textOfValue(valueForKey(dic, "url"));
  message = textOfValue(valueForKey(dic, "message"));
  functionId = textOfValue(valueForKey(dic, "functionId"));
  submitKey = textOfValue(valueForKey(dic, "submitKey"));
}

}  // namespace mirevo
