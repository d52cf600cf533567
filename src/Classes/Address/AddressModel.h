#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One saved delivery address: receiver, region ids and names, the place
// (`poi`), the house number, the coordinates and the server's id. Built from
// an address object of the address services, or field by field by the
// address form and the map picker. A plain record shared by its holders.
//
// A text field is unset when nothing gave it a value; the fields the
// services always name hold the empty text, never a placeholder, when the
// server sent nothing or null. Requests leave unset fields out.
class AddressModel {
 public:
  using Text = std::optional<std::string>;

  AddressModel() = default;
  // A model from one address object (null for none).
  static std::shared_ptr<AddressModel> initWithJsonDictionary(const Json& dic);

  Text addressName;
  Text addressId;  // JSON "id"
  Text name;
  Text mobile;
  Text phone;
  Text email;
  Text fullAddress;
  Text addressDetail;
  Text addressType;
  Text provinceId;
  Text cityId;
  Text countyId;
  Text townId;
  bool selected = false;
  Text provinceName;
  Text cityName;
  Text countyName;
  Text townName;
  Text longitude;
  Text latitude;
  Text coord_type;
  Text poi;
  Text groupName;
  // Non-zero when the address lies in a served area.
  long long open = 0;
};

}  // namespace mirevo
