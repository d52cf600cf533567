#pragma once

#include "Classes/Address/AddressModel.h"
#include "Classes/Address/CityModel.h"
#include "Classes/Address/CountyModel.h"
#include "Classes/Address/ProvinceModel.h"
#include "Classes/NetService/FacadeCall.h"
#include "Common/NetworkCommon/QZModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The synchronous facade's place, address-book and region operations. Each
// blocks its (background) thread; the pin travels only in the extra query.
class QZNetServiceAddress {
 public:
  // "local/getAddress": the three values in the body and again in the query.
  static Json getAddressByLongitude(const FacadeText& longitude, const FacadeText& latitude,
                                    const FacadeText& coordType);
  // "local/getLL": the city and the address text, in the body and the query.
  static Json getAddressLLByCity(const FacadeText& city, const FacadeText& address);
  static QZNetJsonResponse<AddressModel> getAddressManagerListWithPin(const FacadeText& pin);
  // The three writers of a saved address: its fields that are set, and
  // "selected" "true" or "false" always.
  static Json addDeliveryAddressWithAddressModel(const AddressModel& address,
                                                 const FacadeText& pin);
  static Json updateDeliveryAddressWithAddressModel(const AddressModel& address,
                                                    const FacadeText& pin);
  static Json saveDeliveryAddressWithAddressModel(const AddressModel& address,
                                                  const FacadeText& pin);
  static QZNetJsonResponse<ProvinceModel> getProvincesList();
  static QZNetJsonResponse<CityModel> getCityListWtihProvincesId(const FacadeText& parentId);
  static QZNetJsonResponse<CountyModel> getCountyListWtihProvincesId(const FacadeText& parentId);

  // The body fields the writers send for an address, in the server's order.
  static Json addressFields(const AddressModel& address);
};

}  // namespace mirevo
