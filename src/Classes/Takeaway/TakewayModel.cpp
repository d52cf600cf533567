/*
 * Reads restaurant and delivery-area records from server dictionaries through field tables. Each
 * table row names a key, the member it fills and whether the value is kept as JSON or turned into
 * 32-bit integer or float text. fill walks a table in its order. The per-head spending and the
 * status are read by hand after the table, because each needs handling a row cannot give.
 */
#include "Classes/Takeaway/TakewayModel.h"

#include "Classes/Takeaway/TakeawayFieldReaders.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

namespace {

using Restaurant = TakewayModel;

// A key missing from the dictionary leaves its JSON member null and gives a converted member "0"
// or "0.000000". The key spellings, including "Remark" and "pmendTime", must match the reply
// exactly.
constexpr takeaway_fields::Field<Restaurant> kRestaurantFields[] = {
    {"name", &Restaurant::Name},
    {"restaurantID", &Restaurant::RestaurantID, takeaway_fields::Reading::kInt32Text},
    {"address", &Restaurant::Address},
    {"Remark", &Restaurant::Remark},
    {"label", &Restaurant::Label},
    {"minConsumption", &Restaurant::MinConsumption, takeaway_fields::Reading::kFloatText},
    {"supportInvoice", &Restaurant::SupportInvoice, takeaway_fields::Reading::kInt32Text},
    {"invoiceRemark", &Restaurant::InvoiceRemark},
    {"packagingCostPolicy", &Restaurant::PackagingCostPolicy, takeaway_fields::Reading::kInt32Text},
    {"packagingParameter", &Restaurant::PackagingParameter, takeaway_fields::Reading::kFloatText},
    {"amstartTime", &Restaurant::AmstartTime, takeaway_fields::Reading::kInt32Text},
    {"amendTime", &Restaurant::amendTime, takeaway_fields::Reading::kInt32Text},
    {"pmstartTime", &Restaurant::PMStartTime, takeaway_fields::Reading::kInt32Text},
    {"pmendTime", &Restaurant::PMEndTime, takeaway_fields::Reading::kInt32Text},
    {"longitude", &Restaurant::Longitude, takeaway_fields::Reading::kFloatText},
    {"latitude", &Restaurant::Latitude, takeaway_fields::Reading::kFloatText},
    {"openingHours", &Restaurant::OpeningHours},
    {"administrativeUnit", &Restaurant::AdministrativeUnit},
    {"recommendedDishes", &Restaurant::RecommendedDishes},
    {"logoPicture", &Restaurant::LogoPicture},
    {"phone", &Restaurant::phone},
};

// The area's cityId has no row here; areasOf sets it from the reply's city id.
constexpr takeaway_fields::Field<TakeAddressModel> kAreaFields[] = {
    {"address", &TakeAddressModel::Address},
    {"areaID", &TakeAddressModel::AreaID, takeaway_fields::Reading::kInt32Text},
};

}  // namespace

std::shared_ptr<TakewayModel> TakewayModel::initModelWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<TakewayModel>();
  takeaway_fields::fill(*model, dic, kRestaurantFields);
  // Only a present key replaces the empty-text default. An absent key leaves "", while a key sent
  // as null stores null.
  if (dic.is_object() && dic.contains("perCapitaConsumption")) {
    model->PerCapitaConsumption = dic["perCapitaConsumption"];
  }
  model->Status = boolOfValue(valueForKey(dic, "status"));
  return model;
}

std::string TakewayModel::nameText() const { return textOfValue(Name); }

std::shared_ptr<TakeAddressModel> TakeAddressModel::initModelWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<TakeAddressModel>();
  takeaway_fields::fill(*model, dic, kAreaFields);
  return model;
}

}  // namespace mirevo
