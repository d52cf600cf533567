/*
 * Builds one district entry from a JSON object by reading its four text fields through the shared
 * value helpers, leaving cod at its default.
 */
#include "Classes/Address/CityModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<CityModel> CityModel::initWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<CityModel>();
  model->parentAreaId = textOfValue(valueForKey(dic, "parentAreaId"));
  model->areaName = textOfValue(valueForKey(dic, "areaName"));
  model->areaCode = textOfValue(valueForKey(dic, "areaCode"));
  model->areaLevel = textOfValue(valueForKey(dic, "areaLevel"));
  return model;
}

}  // namespace mirevo
