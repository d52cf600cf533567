/*
 * Builds a ProvinceModel from one JSON object, reading each text field through textOfValue and the
 * cod flag through boolOfValue.
 */
#include "Classes/Address/ProvinceModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<ProvinceModel> ProvinceModel::initWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<ProvinceModel>();
  // The id is taken from the "parentAreaId" key; the model has no other id field.
  model->provinceAreaId = textOfValue(valueForKey(dic, "parentAreaId"));
  model->areaCode = textOfValue(valueForKey(dic, "areaCode"));
  model->areaName = textOfValue(valueForKey(dic, "areaName"));
  model->areaLevel = textOfValue(valueForKey(dic, "areaLevel"));
  model->cod = boolOfValue(valueForKey(dic, "cod"));
  return model;
}

}  // namespace mirevo
