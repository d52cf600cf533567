#include "Classes/Address/AddressModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

using Text = AddressModel::Text;

// A field read as it stands, and an id that is there only when sent: unset
// when the key is missing, the empty text for a null.
Text asIs(const Json& dic, const char* key) {
  if (!dic.is_object() || !dic.contains(key)) return std::nullopt;
  return textOfValue(valueForKey(dic, key));
}

// A field the services always name: the empty text when missing or null.
Text textForm(const Json& dic, const char* key) { return textOfValue(valueForKey(dic, key)); }

}  // namespace

std::shared_ptr<AddressModel> AddressModel::initWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<AddressModel>();
  model->addressName = asIs(dic, "addressName");
  model->addressId = textForm(dic, "id");
  model->name = asIs(dic, "name");
  model->mobile = textForm(dic, "mobile");
  model->phone = textForm(dic, "phone");
  model->email = asIs(dic, "email");
  model->fullAddress = asIs(dic, "fullAddress");
  model->addressDetail = asIs(dic, "addressDetail");
  model->addressType = textForm(dic, "addressType");
  model->provinceId = asIs(dic, "provinceId");
  model->cityId = asIs(dic, "cityId");
  model->countyId = asIs(dic, "countyId");
  model->townId = asIs(dic, "townId");
  model->selected = boolOfValue(valueForKey(dic, "selected"));
  model->provinceName = asIs(dic, "provinceName");
  model->cityName = asIs(dic, "cityName");
  model->countyName = asIs(dic, "countyName");
  model->townName = asIs(dic, "townName");
  model->longitude = textForm(dic, "longitude");
  model->latitude = textForm(dic, "latitude");
  model->coord_type = textForm(dic, "coord_type");
  model->poi = textForm(dic, "poi");
  model->groupName = textForm(dic, "groupName");
  if (dic.is_object() && dic.contains("open")) model->open = integerOfValue(valueForKey(dic, "open"));
  return model;
}

}  // namespace mirevo
