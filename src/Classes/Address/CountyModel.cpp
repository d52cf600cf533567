/*
 * Builds one county entry from a JSON object: its id, name and cod flag, read through the shared
 * value helpers.
 */
#include "Classes/Address/CountyModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<CountyModel> CountyModel::initWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<CountyModel>();
  model->countyId = textOfValue(valueForKey(dic, "id"));
  model->name = textOfValue(valueForKey(dic, "name"));
  model->cod = boolOfValue(valueForKey(dic, "cod"));
  return model;
}

}  // namespace mirevo
