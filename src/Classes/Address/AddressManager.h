#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/Address/CityModel.h"
#include "Classes/Address/CountyModel.h"
#include "Classes/Address/ProvinceModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The place-suggestion service: a full address ending in "/address/getAvailableRegion?".
extern const sys::Setting kPlaceSuggestionUrl;

// The current delivery context, kept in memory for the run: the chosen
// delivery location, the device position and the server's last-used
// address. Also the one client of the address services. Used on the main
// thread.
class AddressManager : public std::enable_shared_from_this<AddressManager> {
 public:
  using AddressList = std::vector<std::shared_ptr<AddressModel>>;
  // Completions get (success, the reply's "msg" or the empty text, result).
  using DoneBlock = std::function<void(bool success, const std::string& msg)>;
  using JsonBlock = std::function<void(bool success, const std::string& msg, const std::optional<Json>& result)>;
  using ListBlock = std::function<void(bool success, const std::string& msg, const std::optional<AddressList>& list)>;
  using ModelBlock = std::function<void(bool success, const std::string& msg, const std::shared_ptr<AddressModel>& model)>;
  using TextBlock = std::function<void(bool success, const std::string& msg, const std::optional<std::string>& text)>;
  using FlagBlock = std::function<void(bool success, const std::string& msg, bool flag)>;
  using ProvinceList = std::vector<std::shared_ptr<ProvinceModel>>;
  using CityList = std::vector<std::shared_ptr<CityModel>>;
  using CountyList = std::vector<std::shared_ptr<CountyModel>>;

  static AddressManager& sharedAddressManager();
  AddressManager();

  // --- the current delivery location
  std::string address;
  std::string longitude;
  std::string latitude;
  std::shared_ptr<AddressModel> addrModel;
  // Short place name; empty means no delivery location is chosen yet.
  std::string poiAddress;
  // --- the device position
  std::string gpsLontitude;
  std::string gpsLatitude;
  std::string gpsAddress;
  std::string gpsAreaName;
  // --- the server's last-used address
  std::string lastAddress;
  std::string lastLatitude;
  std::string lastLongitude;
  // The saved address behind them, when the server or a choice named one:
  // taking the last-used address makes it the current one, so that the
  // home and every checkout agree on where goods go.
  std::shared_ptr<AddressModel> lastUsedModel;
  // Whether distances are measured from the device position rather than
  // the current saved address: set by a channel tapped while logged out,
  // cleared once a saved address (or the last-used one) becomes current.
  std::atomic<bool> isFromGps{false};
  std::atomic<bool> isGetAddress{false};

  // "longitude_latitude", or the empty text when either part is shorter
  // than 3 characters.
  std::string getCurrentLocation() const;
  std::string getCurrentAddress() const { return address; }
  std::shared_ptr<AddressModel> getCurrentAddressModel() const { return addrModel; }
  // Makes a saved address the current one (and the user's position); no
  // model unsets the current address.
  void saveCurrentAddressWithModel(const std::shared_ptr<AddressModel>& model);
  void removeCurrentAddress();
  // Makes a saved address the last-used one: its place, coordinates and
  // record (none empties them).
  void rememberLastUsed(const std::shared_ptr<AddressModel>& model);
  // Makes the last-used address the current delivery location: its place
  // and coordinates, and its record the current address. Without a record
  // no saved address is current either.
  void takeLastUsedAsCurrent();

  // --- address services (parameters and extra fields are objects, or null
  // for none; the method is passed on unchanged)
  void getAddressLLByCity(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                          JsonBlock completion);
  void getAddressList(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                      ListBlock completion);
  void getQZAddressModelByPin(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                              ListBlock completion);
  void getLastUeserAddress(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                           ModelBlock completion);
  void deleteDeliveryAddressWithAddressModel(const Json& params, const Json& specialParams,
                                             const std::string& reqeustMethod, DoneBlock completion);
  void exportQZAddressWithAddressModel(const AddressModel& model, DoneBlock completion);
  // Completes with the new address's id.
  void addDeliveryAddressWithAddressModel(const AddressModel& model, TextBlock completion);
  void updateDeliveryAddressWithAddressModel(const AddressModel& model, DoneBlock completion);
  // Completes with whether the address lies in the restaurant's area.
  void checkArea(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                 FlagBlock completion);
  // Completes with the place name of the first nearby place.
  void getPoiAddressByLongitude(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                                TextBlock completion);
  void updateLastUsedAddressTime(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                                 DoneBlock completion);
  // The same for the current delivery address: "id" is its `addressId`
  // (no field without one), sent by POST.
  void updateLastUsedTimeOfCurrentAddress(DoneBlock completion);
  // Reports the current delivery address as just used, as a choice does:
  // not awaited, its outcome not shown.
  void reportCurrentAddressUsed();
  void getPoiAddressByKeyword(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                              JsonBlock completion);
  void getStroreIdInCoordinatorAndType(const Json& params, const Json& specialParams,
                                       const std::string& reqeustMethod, JsonBlock completion);

  // --- regions: each completes only when "code" is "0"; a "result" that is
  // no list gives an empty list, and entries that are no objects are skipped
  void getProvincesListCompletion(std::function<void(const ProvinceList&)> completion);
  void getCityListWithProvincesId(const std::string& provinceId,
                                  std::function<void(const CityList&)> completion);
  // Completes with the whole reply ("result"."areaCode" is the district's id).
  void getCityIdWithCityName(const std::string& cityName,
                             std::function<void(const Json& reply)> completion);
  void getCountyListWithCityId(const std::string& cityId,
                               std::function<void(const CountyList&)> completion);

  // The fields an add or update request sends from a model (unset ones left out).
  static Json addressFields(const AddressModel& model);

 private:
  using Finish = std::function<void(const Json* reply)>;
  void send(const std::string& functionId, const Json& params, const Json& specialParams,
            const std::string& reqeustMethod, Finish finish, bool isMrvService = true,
            const std::string& serverURL = {});

  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo
