/*
 * Builds the address facade calls: two place lookups, the address-book list and its three writers,
 * and the province, city and county lists. Every method starts a fresh FacadeCall, so nothing is
 * shared between calls. The writers go through writeAddress, which fills the body from
 * addressFields and adds the pin. The list readers hand the call's reply to
 * QZNetService::getListWith.
 */
#include "Classes/NetService/QZNetServiceAddress.h"

#include <utility>

namespace mirevo {
namespace {

// Shared by the insert, update and save writers, which differ only in the function id. The body is
// assigned whole from addressFields, and the pin is added afterwards as a query pair, so it never
// lands in the body.
Json writeAddress(const char* functionId, const AddressModel& address, const FacadeText& pin) {
  FacadeCall call(functionId);
  call.body = QZNetServiceAddress::addressFields(address);
  return call.queryPair("pin", pin).send();
}

}  // namespace

Json QZNetServiceAddress::getAddressByLongitude(const FacadeText& longitude,
                                                const FacadeText& latitude,
                                                const FacadeText& coordType) {
  // The pairs hold pointers to the caller's arguments; they stay valid because the call is built
  // and sent within this one expression.
  return FacadeCall("local/getAddress")
      .bodyAndQuery(
          {{"longitude", &longitude}, {"latitude", &latitude}, {"coord_type", &coordType}})
      .send();
}

Json QZNetServiceAddress::getAddressLLByCity(const FacadeText& city, const FacadeText& address) {
  return FacadeCall("local/getLL").bodyAndQuery({{"city", &city}, {"address", &address}}).send();
}

QZNetJsonResponse<AddressModel> QZNetServiceAddress::getAddressManagerListWithPin(
    const FacadeText& pin) {
  return QZNetService::getListWith<AddressModel>(
      FacadeCall("address/getAddressList").queryPair("pin", pin).reply());
}

Json QZNetServiceAddress::addDeliveryAddressWithAddressModel(const AddressModel& address,
                                                             const FacadeText& pin) {
  return writeAddress("address/insertAddress", address, pin);
}

Json QZNetServiceAddress::updateDeliveryAddressWithAddressModel(const AddressModel& address,
                                                                const FacadeText& pin) {
  return writeAddress("address/updateAddress", address, pin);
}

Json QZNetServiceAddress::saveDeliveryAddressWithAddressModel(const AddressModel& address,
                                                              const FacadeText& pin) {
  return writeAddress("address/saveConsigneeAddress", address, pin);
}

QZNetJsonResponse<ProvinceModel> QZNetServiceAddress::getProvincesList() {
  return QZNetService::getListWith<ProvinceModel>(FacadeCall("address/getProvinces").reply());
}

QZNetJsonResponse<CityModel> QZNetServiceAddress::getCityListWtihProvincesId(
    const FacadeText& parentId) {
  return QZNetService::getListWith<CityModel>(
      FacadeCall("address/getCitys").bodyAndQuery({{"parentId", &parentId}}).reply());
}

// Sends the same "parentId" name as the city list, only to "address/getCountys".
QZNetJsonResponse<CountyModel> QZNetServiceAddress::getCountyListWtihProvincesId(
    const FacadeText& parentId) {
  return QZNetService::getListWith<CountyModel>(
      FacadeCall("address/getCountys").bodyAndQuery({{"parentId", &parentId}}).reply());
}

Json QZNetServiceAddress::addressFields(const AddressModel& address) {
  const std::pair<const char*, const AddressModel::Text*> fields[] = {
      {"id", &address.addressId},
      {"addressName", &address.addressName},
      {"name", &address.name},
      {"provinceId", &address.provinceId},
      {"provinceName", &address.provinceName},
      {"cityId", &address.cityId},
      {"cityName", &address.cityName},
      {"countyId", &address.countyId},
      {"countyName", &address.countyName},
      {"townId", &address.townId},
      {"townName", &address.townName},
      {"fullAddress", &address.fullAddress},
      {"addressDetail", &address.addressDetail},
      {"mobile", &address.mobile},
      {"coord_type", &address.coord_type},
      {"longitude", &address.longitude},
      {"latitude", &address.latitude},
      {"addressType", &address.addressType},
      {"email", &address.email}};
  Json body = Json::object();
  // Each entry is tested before it is written, so an unset field is left out of the body rather
  // than sent empty; e.g. an unselected address with only name and mobile set yields {"name":…,
  // "mobile":…, "selected":"false"}.
  for (const auto& [name, value] : fields) {
    if (*value) body[name] = **value;
  }
  // Written whatever the other fields hold, as the text "true" or "false", not as a JSON boolean.
  body["selected"] = address.selected ? "true" : "false";
  return body;
}

}  // namespace mirevo
