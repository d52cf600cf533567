/*
 * Holds the app-wide delivery location and wraps the address service calls. The shared instance
 * keeps three sets of coordinates: the current address with its model, the device fix, and the
 * last-used address. saveCurrentAddressWithModel, removeCurrentAddress, rememberLastUsed and
 * takeLastUsedAsCurrent move values between them, and the account's logout hook resets the current
 * position to the device fix. Each request goes through send. send drops null fields and hands the
 * parsed reply, or null on an error outcome, to a finisher. The finisher reads the envelope and
 * calls the caller's block with a success flag, the message and a value. The finishers differ in
 * what a missing, null or wrongly typed result means.
 */
#include "Classes/Address/AddressManager.h"

#include "Classes/Login/AccountManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

// The setting name and default server address of the place-suggestion service, which
// getPoiAddressByKeyword uses instead of the usual server.
const sys::Setting kPlaceSuggestionUrl{"PLACE_SUGGESTION_URL", "https://gw.mirevo.com/address/getAvailableRegion?"};

namespace {

// Copies the caller's fields, leaving out those set to nothing.
Json fieldsWithoutNulls(const Json& fields) {
  Json copy = Json::object();
  // Anything that is not an object gives an empty object. Example: {"a":1,"b":null} becomes
  // {"a":1}.
  if (!fields.is_object()) return copy;
  for (const auto& [key, value] : fields.items()) {
    if (!value.is_null()) copy[key] = value;
  }
  return copy;
}

void put(Json& params, const char* key, const AddressModel::Text& value) {
  // A field the model lacks adds no key, so the server sees it missing rather than empty.
  if (value) params[key] = *value;
}

template <class Block, class... Args>
void call(const Block& block, Args&&... args) {
  // An empty completion is skipped, so a request may be sent without a callback.
  if (block) block(std::forward<Args>(args)...);
}

// A list of addresses from "result": an empty list when it is missing;
// nothing when it is no list.
std::optional<AddressManager::AddressList> addressList(const BrisaEnvelope& envelope) {
  AddressManager::AddressList list;
  // A missing or null result gives an empty list and success. A result that is not a list gives
  // none, which finishList reports as a failure.
  if (!envelope.hasResult() || envelope.result().is_null()) return list;
  if (!envelope.result().is_array()) return std::nullopt;
  for (const auto& element : envelope.result()) {
    // Entries that are not objects are skipped, so the list may be shorter than the reply's array.
    if (element.is_object()) list.push_back(AddressModel::initWithJsonDictionary(element));
  }
  return list;
}

void finishList(const Json* reply, const AddressManager::ListBlock& completion) {
  const BrisaEnvelope envelope = readBrisaEnvelope(reply);
  // A server failure reports no list, even when result holds one.
  if (!envelope.success) return call(completion, false, envelope.msg, std::nullopt);
  auto list = addressList(envelope);
  call(completion, list.has_value(), envelope.msg, list);
}

void finishDone(const Json* reply, const AddressManager::DoneBlock& completion) {
  const BrisaEnvelope envelope = readBrisaEnvelope(reply);
  call(completion, envelope.success, envelope.msg);
}

// A lookup one level into "result": a failure when the server failed or
// "result" is no object, a success without a value when it is missing.
template <class T, class Block, class Pick>
void finishLookup(const Json* reply, const Block& completion, Pick pick) {
  const BrisaEnvelope envelope = readBrisaEnvelope(reply);
  const Json& result = envelope.result();
  // Example: success with result 5 fails, and success with result null succeeds with no value.
  // With an object, the picker decides, and it may itself return none.
  if (!envelope.success || (!result.is_null() && !result.is_object())) {
    return call(completion, false, envelope.msg, std::optional<T>());
  }
  call(completion, true, envelope.msg, result.is_null() ? std::optional<T>() : pick(result));
}

// The records of a region list: one per object of "result", in order.
template <class Model>
std::vector<std::shared_ptr<Model>> regionList(const BrisaEnvelope& envelope) {
  std::vector<std::shared_ptr<Model>> list;
  if (!envelope.result().is_array()) return list;
  for (const auto& element : envelope.result()) {
    if (element.is_object()) list.push_back(Model::initWithJsonDictionary(element));
  }
  return list;
}

// A region request that completes with its list on success only.
template <class Model>
auto finishRegionList(std::function<void(const std::vector<std::shared_ptr<Model>>&)> completion) {
  return [completion = std::move(completion)](const Json* reply) {
    const BrisaEnvelope envelope = readBrisaEnvelope(reply);
    // On failure the completion is never called, so region callers get no signal then.
    if (envelope.success && completion) completion(regionList<Model>(envelope));
  };
}

}  // namespace

AddressManager& AddressManager::sharedAddressManager() { return sys::Singleton<AddressManager>::get(); }

AddressManager::AddressManager() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {
  // The account sits below this layer; it reaches the delivery location
  // through this link (logout falls back to the device position).
  AccountManager::setDeliveryContextLink({
      [] {
        auto& manager = sharedAddressManager();
        manager.poiAddress = manager.gpsAddress;
        manager.latitude = manager.gpsLatitude;
        manager.longitude = manager.gpsLontitude;
        // The saved addresses belong to the account leaving: no checkout of
        // the next one may send their ids, nor may its home take them.
        manager.addrModel.reset();
        manager.rememberLastUsed(nullptr);
      },
      [] {
        const auto& manager = sharedAddressManager();
        // Read from the current fields, not from the device fix.
        return AccountManager::DeliveryPoint{manager.longitude, manager.latitude, manager.poiAddress};
      },
  });
}

std::string AddressManager::getCurrentLocation() const {
  // Lengths count UTF-16 units, as the platform's texts do.
  const auto units = [](const std::string& text) { return codec::utf16Units(text).size(); };
  // Example: a longitude of "1" is under three units and gives an empty text, while "116.4" and
  // "39.9" give "116.4_39.9".
  if (units(longitude) < 3 || units(latitude) < 3) return "";
  return longitude + "_" + latitude;
}

void AddressManager::saveCurrentAddressWithModel(const std::shared_ptr<AddressModel>& model) {
  // No model unsets the current address, its coordinates and the model.
  address = model ? model->fullAddress.value_or("") : "";
  longitude = model ? model->longitude.value_or("") : "";
  latitude = model ? model->latitude.value_or("") : "";
  // isFromGps changes only when a model was given, and poiAddress is never touched here.
  addrModel = model;
  // A saved address made current is where the user is from now on, whatever
  // a channel tapped while logged out said before.
  if (model) isFromGps = false;
}

void AddressManager::removeCurrentAddress() {
  // Clears only the current address. The device fix, poiAddress, the last-used values and
  // isFromGps stay as they were.
  latitude.clear();
  longitude.clear();
  address.clear();
  addrModel.reset();
}

void AddressManager::rememberLastUsed(const std::shared_ptr<AddressModel>& model) {
  // The remembered text is the model's poi, not its fullAddress. A null model empties all four
  // fields.
  lastAddress = model ? model->poi.value_or("") : "";
  lastLatitude = model ? model->latitude.value_or("") : "";
  lastLongitude = model ? model->longitude.value_or("") : "";
  lastUsedModel = model;
}

void AddressManager::takeLastUsedAsCurrent() {
  if (lastUsedModel) {
    saveCurrentAddressWithModel(lastUsedModel);
  } else {
    removeCurrentAddress();
  }
  // The last-used coordinates and poi text are written over the current ones. Without a model they
  // are whatever those fields hold, which is empty after rememberLastUsed(nullptr).
  longitude = lastLongitude;
  latitude = lastLatitude;
  poiAddress = lastAddress;
  // The position is a saved address now, not the device's fix.
  isFromGps = false;
}

void AddressManager::send(const std::string& functionId, const Json& params, const Json& specialParams,
                          const std::string& reqeustMethod, Finish finish, bool isMrvService,
                          const std::string& serverURL) {
  auto setup = BrisaRequestSetupModel::model();
  // Params that are null or not an object leave the setup's own default unchanged.
  if (params.is_object()) setup->params = fieldsWithoutNulls(params);
  if (specialParams.is_object()) setup->specialParams = fieldsWithoutNulls(specialParams);
  setup->functionId = functionId;
  setup->reqeustMethod = reqeustMethod;
  setup->isMrvService = isMrvService;
  // An empty serverURL keeps the setup's default server.
  if (!serverURL.empty()) setup->serverURL = serverURL;
  brisaNetWork_->startWithSetup(
      setup,
      [finish = std::move(finish)](const sys::Result<Json>& outcome) {
        // Each finisher gets the parsed reply, or null when the outcome is an error.
        finish(outcome.ok() ? &outcome.value() : nullptr);
      },
      [] {});
}

void AddressManager::getProvincesListCompletion(
    std::function<void(const ProvinceList&)> completion) {
  // nullptr becomes a JSON null, which send ignores, so no fields are sent.
  send("addressmrv/getCities", nullptr, nullptr, "POST",
       finishRegionList<ProvinceModel>(std::move(completion)));
}

void AddressManager::getCityListWithProvincesId(const std::string& provinceId,
                                                std::function<void(const CityList&)> completion) {
  send("addressmrv/getCountries", Json{{"areaCode", provinceId}}, nullptr, "POST",
       finishRegionList<CityModel>(std::move(completion)));
}

void AddressManager::getCityIdWithCityName(const std::string& cityName,
                                           std::function<void(const Json& reply)> completion) {
  send("addressmrv/getAreaCode", Json{{"areaName", cityName}}, nullptr, "POST",
       [completion = std::move(completion)](const Json* reply) {
         const BrisaEnvelope envelope = readBrisaEnvelope(reply);
         // Hands over the whole reply, not just result, and calls nothing on failure.
         if (envelope.success && completion) completion(*envelope.reply);
       });
}

void AddressManager::getCountyListWithCityId(const std::string& cityId,
                                             std::function<void(const CountyList&)> completion) {
  send("address/getCountys", Json{{"parentId", cityId}}, nullptr, "POST",
       finishRegionList<CountyModel>(std::move(completion)));
}

Json AddressManager::addressFields(const AddressModel& model) {
  // Only fields the model has are included, and coord_type goes out as "coordType". Both adding
  // and updating use this.
  Json params = Json::object();
  put(params, "name", model.name);
  put(params, "cityId", model.cityId);
  put(params, "cityName", model.cityName);
  put(params, "countyId", model.countyId);
  put(params, "countyName", model.countyName);
  put(params, "poi", model.poi);
  put(params, "groupName", model.groupName);
  put(params, "addressDetail", model.addressDetail);
  put(params, "mobile", model.mobile);
  put(params, "coordType", model.coord_type);
  put(params, "longitude", model.longitude);
  put(params, "latitude", model.latitude);
  put(params, "addressType", model.addressType);
  return params;
}

void AddressManager::getAddressLLByCity(const Json& params, const Json& specialParams,
                                        const std::string& reqeustMethod, JsonBlock completion) {
  send("local/getLL", params, specialParams, reqeustMethod, [completion](const Json* reply) {
    finishLookup<Json>(reply, completion, [](const Json& result) -> std::optional<Json> {
      const Json& location = valueForKey(result, "location");
      return location.is_null() ? std::nullopt : std::optional<Json>(location);
    });
  });
}

void AddressManager::getAddressList(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                                    ListBlock completion) {
  send("addressmrv/getAddressList", params, specialParams, reqeustMethod,
       [completion](const Json* reply) { finishList(reply, completion); });
}

void AddressManager::getQZAddressModelByPin(const Json& params, const Json& specialParams,
                                            const std::string& reqeustMethod, ListBlock completion) {
  send("addressmrv/getQZAddressList", params, specialParams, reqeustMethod,
       [completion](const Json* reply) { finishList(reply, completion); });
}

void AddressManager::getLastUeserAddress(const Json& params, const Json& specialParams,
                                         const std::string& reqeustMethod, ModelBlock completion) {
  send("addressmrv/getLastUsedAddress", params, specialParams, reqeustMethod, [completion](const Json* reply) {
    const BrisaEnvelope envelope = readBrisaEnvelope(reply);
    // A success without an address object still ends the request: the
    // caller does nothing with a success that brings no model.
    std::shared_ptr<AddressModel> model;
    if (envelope.success && envelope.hasResult() && envelope.result().is_object()) {
      model = AddressModel::initWithJsonDictionary(envelope.result());
    }
    call(completion, envelope.success, envelope.msg, model);
  });
}

void AddressManager::deleteDeliveryAddressWithAddressModel(const Json& params, const Json& specialParams,
                                                           const std::string& reqeustMethod, DoneBlock completion) {
  send("addressmrv/delAddress", params, specialParams, reqeustMethod,
       [completion](const Json* reply) { finishDone(reply, completion); });
}

void AddressManager::exportQZAddressWithAddressModel(const AddressModel& model, DoneBlock completion) {
  Json params = Json::object();
  put(params, "id", model.addressId);
  put(params, "poi", model.poi);
  put(params, "coordType", model.coord_type);
  put(params, "longitude", model.longitude);
  put(params, "latitude", model.latitude);
  put(params, "countyId", model.countyId);
  put(params, "cityId", model.cityId);
  // A fixed group name is sent, whatever the model's groupName holds.
  params["groupName"] = "Korvo地址";
  // The pin is added only when the account has a non-empty one.
  if (const std::string qzPin = AccountManager::shareInstance().qzPin(); !qzPin.empty()) params["pin"] = qzPin;
  send("addressmrv/exportAddress", params, nullptr, "POST",
       [completion](const Json* reply) { finishDone(reply, completion); });
}

void AddressManager::addDeliveryAddressWithAddressModel(const AddressModel& model, TextBlock completion) {
  send("addressmrv/addAddress", addressFields(model), nullptr, "POST", [completion](const Json* reply) {
    const BrisaEnvelope envelope = readBrisaEnvelope(reply);
    if (!envelope.success) return call(completion, false, envelope.msg, std::nullopt);
    // A successful reply whose result is neither an object nor null still counts as a failure. A
    // null result succeeds, with the id read from a null value.
    if (!envelope.result().is_object() && !envelope.result().is_null()) {
      return call(completion, false, envelope.msg, std::nullopt);
    }
    call(completion, true, envelope.msg, std::optional<std::string>(textOfValue(valueForKey(envelope.result(), "id"))));
  });
}

void AddressManager::updateDeliveryAddressWithAddressModel(const AddressModel& model, DoneBlock completion) {
  Json params = Json::object();
  put(params, "id", model.addressId);
  const Json fields = addressFields(model);
  // addressFields has no "id" key, so the merge keeps the id put above.
  for (const auto& [key, value] : fields.items()) params[key] = value;
  send("addressmrv/updateAddress", params, nullptr, "POST",
       [completion](const Json* reply) { finishDone(reply, completion); });
}

void AddressManager::checkArea(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                               FlagBlock completion) {
  send("ovrameishi/address/checkarea", params, specialParams, reqeustMethod, [completion](const Json* reply) {
    const BrisaEnvelope envelope = readBrisaEnvelope(reply);
    if (!envelope.success) return call(completion, false, envelope.msg, false);
    // A success with no result reports the flag as false while success stays true.
    call(completion, true, envelope.msg, envelope.hasResult() && boolOfValue(envelope.result()));
  });
}

void AddressManager::getPoiAddressByLongitude(const Json& params, const Json& specialParams,
                                              const std::string& reqeustMethod, TextBlock completion) {
  send("local/getAddress", params, specialParams, reqeustMethod, [completion](const Json* reply) {
    finishLookup<std::string>(reply, completion, [](const Json& result) -> std::optional<std::string> {
      const Json& pois = valueForKey(result, "pois");
      // Only the first poi's title is used. An empty list, a first entry that is not an object, or
      // one without a title gives success with no value.
      if (!pois.is_array() || pois.empty() || !pois.front().is_object() || !pois.front().contains("title")) {
        return std::nullopt;
      }
      return textOfValue(valueForKey(pois.front(), "title"));
    });
  });
}

void AddressManager::updateLastUsedAddressTime(const Json& params, const Json& specialParams,
                                               const std::string& reqeustMethod, DoneBlock completion) {
  send("addressmrv/updateLastUsedTime", params, specialParams, reqeustMethod,
       [completion](const Json* reply) { finishDone(reply, completion); });
}

void AddressManager::updateLastUsedTimeOfCurrentAddress(DoneBlock completion) {
  Json params = Json::object();
  // With no current model, or an empty id, the request goes out without an id.
  if (addrModel && addrModel->addressId && !addrModel->addressId->empty()) params["id"] = *addrModel->addressId;
  updateLastUsedAddressTime(params, nullptr, "POST", std::move(completion));
}

void AddressManager::reportCurrentAddressUsed() {
  // The outcome is ignored.
  updateLastUsedTimeOfCurrentAddress([](bool, const std::string&) {});
}

void AddressManager::getPoiAddressByKeyword(const Json& params, const Json& specialParams,
                                            const std::string& reqeustMethod, JsonBlock completion) {
  // With an empty function id and isMrvService false, the request goes to the suggestion service's
  // address rather than to a named function.
  send(
      "", params, specialParams, reqeustMethod,
      [completion](const Json* reply) {
        BrisaEnvelope envelope = readBrisaEnvelope(reply);
        // This service answers its code as a text or a number.
        envelope.success = envelope.reply && textOfValue(valueForKey(*envelope.reply, "code")) == "0";
        if (!envelope.success) return call(completion, false, envelope.msg, std::nullopt);
        call(completion, true, envelope.msg,
             envelope.hasResult() ? std::optional<Json>(envelope.result()) : std::nullopt);
      },
      false, kPlaceSuggestionUrl.value());
}

void AddressManager::getStroreIdInCoordinatorAndType(const Json& params, const Json& specialParams,
                                                     const std::string& reqeustMethod, JsonBlock completion) {
  send("address/getStroreIdInCoordinatorAndType", params, specialParams, reqeustMethod,
       [completion](const Json* reply) {
         const BrisaEnvelope envelope = readBrisaEnvelope(reply);
         if (!envelope.success) return call(completion, false, envelope.msg, std::nullopt);
         // Success with no result gives no value, while a null result becomes an empty array, so
         // callers can tell the two apart.
         if (!envelope.hasResult()) return call(completion, true, envelope.msg, std::nullopt);
         const Json& result = envelope.result();
         call(completion, true, envelope.msg, std::optional<Json>(result.is_null() ? Json::array() : result));
       });
}

}  // namespace mirevo
