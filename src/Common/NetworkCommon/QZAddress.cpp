/*
 * Fills an area's six optional id and name fields from a reply dictionary, and for updates copies
 * into an address only the fields another address has set.
 */
#include "Common/NetworkCommon/QZAddress.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// A text member as it is, a number as its text; anything else is absent.
std::optional<std::string> textMember(const Json& dic, const char* name) {
  const Json& value = valueForKey(dic, name);
  if (value.is_string() || value.is_number()) return textOfValue(value);
  return std::nullopt;
}

}  // namespace

void QZAddress::setDataWithDic(const Json& dic) {
  // Every field is reassigned, so a member missing from this dictionary clears a value read
  // earlier.
  provinceId = textMember(dic, "provinceId");
  provinceName = textMember(dic, "provinceName");
  cityId = textMember(dic, "cityId");
  cityName = textMember(dic, "cityName");
  districtId = textMember(dic, "districtId");
  districtName = textMember(dic, "districtName");
}

void QZAddress::copyDeclaredPropertiesFrom(const QZModel& other) {
  // The static_cast relies on updateWithModel having checked that `other` is of exactly this
  // class.
  const auto& area = static_cast<const QZAddress&>(other);
  copyIfSet(provinceId, area.provinceId);
  copyIfSet(provinceName, area.provinceName);
  copyIfSet(cityId, area.cityId);
  copyIfSet(cityName, area.cityName);
  copyIfSet(districtId, area.districtId);
  copyIfSet(districtName, area.districtName);
}

}  // namespace mirevo
