#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// One restaurant, as the home's nearby-restaurant floor and the restaurant
// finder list it. Fields the server sends as they are keep their JSON value;
// the converted ones are texts. The list's maker sets the category, city,
// area, delivery fee and delivery time of the list it came from.
class TakewayModel {
 public:
  static std::shared_ptr<TakewayModel> initModelWithJsonDictionary(const Json& dic);

  int32_t restaurantCatagoryID = 0;
  std::string categoryName;
  Json Name;
  // "%d" of the 32-bit integer value of "restaurantID" ("0" when absent).
  std::string RestaurantID;
  Json Address;
  Json Remark;
  Json Label;
  // The value as sent (text or number); the empty text when the key is absent.
  Json PerCapitaConsumption = "";
  std::string MinConsumption;
  std::string SupportInvoice;
  Json InvoiceRemark;
  std::string PackagingCostPolicy;
  std::string PackagingParameter;
  // Ordering windows as hour × 100 + minute, without a leading zero.
  std::string AmstartTime;
  std::string amendTime;
  std::string PMStartTime;
  std::string PMEndTime;
  std::string Longitude;
  std::string Latitude;
  Json OpeningHours;
  Json AdministrativeUnit;
  Json RecommendedDishes;
  Json LogoPicture;
  bool Status = false;
  Json phone;
  // Unset until the list's maker sets them; the pricing call then leaves
  // the key out rather than inventing a value.
  std::optional<double> delayTime;
  std::optional<double> freightPrice;
  std::string cityId;
  std::string areaId;

  // The name as a title shows it.
  std::string nameText() const;
};

// One delivery area that the finder's address mode offers.
class TakeAddressModel {
 public:
  static std::shared_ptr<TakeAddressModel> initModelWithJsonDictionary(const Json& dic);

  Json Address;
  std::string AreaID;
  // Set by the finder from the reply's city id.
  std::string cityId;
};

}  // namespace mirevo
