/*
 * Sends the home tab's requests. setupFor builds each request, and the setup helpers add the
 * current delivery place read from AddressManager. start and startOn send it and pass the outcome
 * through a rule that turns it into the flag, message and reply for the completion.
 * requestTypeChoice and getRequestType compare the saved addresses with the device position and
 * may rewrite the delivery context. Requests go out on the one shared client unless a caller
 * passes its own, so cancelRequest reaches only those on the shared client.
 */
#include "Classes/Home/HomeManager.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

constexpr const char* kNetworkFault = "网络故障";
constexpr const char* kFloorOperation = "address/getMrvFloorInformation";
constexpr double kNearestReach = 300.0;

// A request counts as accepted only when "code" reads "0" as text.
bool accepted(const Json& reply) { return textOfValue(valueForKey(reply, "code")) == "0"; }

std::optional<std::string> messageOf(const Json& reply) {
  const Json& msg = valueForKey(reply, "msg");
  // A null "msg" gives no message; any other value gives its text form.
  if (msg.is_null()) return std::nullopt;
  return textOfValue(msg);
}

HomePlace currentPlace() {
  const auto& delivery = AddressManager::sharedAddressManager();
  return {delivery.longitude, delivery.latitude, delivery.poiAddress};
}

Json pinParams() { return Json{{"pin", AccountManager::shareInstance().pin()}}; }

}  // namespace

HomeReply homeDataCompletion(const sys::Error* error, const Json* reply) {
  // A transport error carries its own message. No reply, or one that fails checkRequestBack, gives
  // kNetworkFault with flag false.
  if (error) return {false, error->message, std::nullopt};
  if (!reply || !AccountManager::checkRequestBack(*reply)) return {false, kNetworkFault, std::nullopt};
  // The flag is true for any reply passing checkRequestBack, but the reply is kept only when code
  // is "0". So a refused request gives true with a message and no reply.
  return {true, messageOf(*reply), accepted(*reply) ? std::optional<Json>(*reply) : std::nullopt};
}

HomeReply lastUsedAddressCompletion(const sys::Error* error, const Json* reply) {
  HomeReply answer = homeDataCompletion(error, reply);
  if (!answer.flag) return answer;
  // A refused reply, or one without "result", becomes {"result": "noData"}, which
  // readLastUsedPlace reads as no address.
  if (!answer.reply || !answer.reply->contains("result")) answer.reply = Json{{"result", "noData"}};
  return answer;
}

HomeReply allAddressCompletion(const sys::Error* error, const Json* reply) {
  const bool listed = !error && reply && reply->is_object() && accepted(*reply);
  // The flag is false and msg is "fail" in both cases. Only the reply tells them apart: the listed
  // reply, or {"result": "fail"}.
  return {false, "fail", listed ? *reply : Json{{"result", "fail"}}};
}

Json homeLocationParams(const HomePlace& place, bool withAddress) {
  Json params = Json::object();
  // Coordinates that read as 0, empty texts among them, are left out rather than sent.
  if (leadingNumber(place.longitude) != 0) params["longitude"] = place.longitude;
  if (leadingNumber(place.latitude) != 0) params["latitude"] = place.latitude;
  if (withAddress && !place.poiAddress.empty()) params["address"] = place.poiAddress;
  params["coordType"] = "2";
  return params;
}

RequestTypeChoice requestTypeChoice(const sys::Error* error, const Json* reply,
                                    const std::string& lastAddress, const DistanceMeter& distance) {
  using Place = RequestTypeChoice::Place;
  // A transport error gives type 2 with the place unchanged. A refused or malformed reply gives
  // type 0 and takes the device position. No saved address within 300 m gives type 1. The
  // last-used address as nearest gives type 2 and takes it, and any other nearest gives type 3
  // with that entry as info.
  if (error) return {2, Json::object(), Place::Unchanged};
  if (!reply || !reply->is_object() || !accepted(*reply)) return {0, Json::object(), Place::DevicePosition};
  const auto nearest = nearestAddressWithin(valueForKey(*reply, "result"), kNearestReach, distance);
  if (!nearest) return {1, Json::object(), Place::Unchanged};
  if (nearest->place == lastAddress) return {2, Json::object(), Place::LastUsed};
  return {3, nearest->entry, Place::Unchanged};
}

HomeManager& HomeManager::sharedInstance() { return sys::Singleton<HomeManager>::get(); }

HomeManager::HomeManager() : _qzNetwrok(std::make_shared<BrisaNetWork>()) {}

std::shared_ptr<BrisaRequestSetupModel> HomeManager::setupFor(const std::string& functionId,
                                                              const std::string& method, Json params) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = method;
  setup->params = std::move(params);
  setup->specialParams = Json::object();
  return setup;
}

std::shared_ptr<BrisaRequestSetupModel> HomeManager::bannerSetup() {
  Json params = homeLocationParams(currentPlace(), false);
  params["bannerType"] = "0";
  return setupFor("banner/getBannerByPosition", "POST", std::move(params));
}

std::shared_ptr<BrisaRequestSetupModel> HomeManager::storeSetup() {
  Json params{{"openXWIndustryName", Json::array({"1", "2", "3", "4", "5", "6"})}};
  // The location fields are merged in after the industry list, and update overwrites on equal
  // keys.
  params.update(homeLocationParams(currentPlace(), true));
  return setupFor("address/getStroreIdInCoordinatorAndType", "POST", std::move(params));
}

std::shared_ptr<BrisaRequestSetupModel> HomeManager::floorSetup(
    const std::string& floor, std::optional<std::pair<int32_t, int32_t>> paging) {
  Json params = homeLocationParams(currentPlace(), true);
  params["floor"] = floor;
  // Page and size go as texts; without paging neither key is sent.
  if (paging) {
    params["page"] = std::to_string(paging->first);
    params["pagesize"] = std::to_string(paging->second);
  }
  return setupFor(kFloorOperation, "POST", std::move(params));
}

void HomeManager::start(const std::shared_ptr<BrisaRequestSetupModel>& setup, Rule rule,
                        Completion completion) {
  startOn(*_qzNetwrok, setup, rule, std::move(completion));
}

void HomeManager::startOn(BrisaNetWork& client, const std::shared_ptr<BrisaRequestSetupModel>& setup,
                          Rule rule, Completion completion) {
  client.startWithSetup(
      setup,
      [rule, completion = std::move(completion)](const sys::Result<Json>& outcome) {
        const HomeReply answer =
            outcome.ok() ? rule(nullptr, &outcome.value()) : rule(&outcome.error(), nullptr);
        // An empty completion drops the answer.
        if (completion) completion(answer.flag, answer.msg, answer.reply);
      },
      [] {});
}

void HomeManager::getDefaultInfoWithCompletion(Completion completion) {
  start(setupFor("default/getDefaultInfo", "POST", Json::object()), homeDataCompletion,
        std::move(completion));
}

void HomeManager::getBannerByPositionWithCompletion(Completion completion) {
  start(bannerSetup(), homeDataCompletion, std::move(completion));
}

void HomeManager::getStroreIdInCoordinatorAndTypeWithCompletion(Completion completion) {
  start(storeSetup(), homeDataCompletion, std::move(completion));
}

void HomeManager::getMrvFloorInformationWithFloor(const std::string& floor, Completion completion) {
  start(floorSetup(floor, std::nullopt), homeDataCompletion, std::move(completion));
}

void HomeManager::getMrvFloorInformationWithFloor(const std::string& floor, int32_t page, int32_t size,
                                                  Completion completion) {
  start(floorSetup(floor, std::pair{page, size}), homeDataCompletion, std::move(completion));
}

void HomeManager::getLastUsedAddressWithCompletion(Completion completion) {
  start(setupFor("addressmrv/getLastUsedAddress", "GET", pinParams()), lastUsedAddressCompletion,
        std::move(completion));
}

// The same request on the caller's own client, out of reach of cancelRequest.
void HomeManager::getLastUsedAddressWithCompletion(Completion completion, BrisaNetWork& client) {
  startOn(client, setupFor("addressmrv/getLastUsedAddress", "GET", pinParams()), lastUsedAddressCompletion,
          std::move(completion));
}

void HomeManager::getAllAddressWithCompletion(Completion completion) {
  // Sent as GET here, while getRequestType sends the same operation as POST.
  start(setupFor("addressmrv/getAddressList", "GET", pinParams()), allAddressCompletion,
        std::move(completion));
}

void HomeManager::getRequestType(TypeCompletion completion) {
  _qzNetwrok->startWithSetup(
      setupFor("addressmrv/getAddressList", "POST", pinParams()),
      [completion = std::move(completion)](const sys::Result<Json>& outcome) {
        auto& delivery = AddressManager::sharedAddressManager();
        const RequestTypeChoice choice = requestTypeChoice(
            outcome.ok() ? nullptr : &outcome.error(), outcome.ok() ? &outcome.value() : nullptr,
            delivery.lastAddress,
            [](double lon, double lat) { return HomeManager::sharedInstance().LantitudeLongitudeDist(lon, lat); });
        if (choice.place == RequestTypeChoice::Place::DevicePosition) {
          delivery.longitude = delivery.gpsLontitude;
          delivery.latitude = delivery.gpsLatitude;
          delivery.poiAddress = delivery.gpsAddress;
        } else if (choice.place == RequestTypeChoice::Place::LastUsed) {
          delivery.longitude = delivery.lastLongitude;
          delivery.latitude = delivery.lastLatitude;
          delivery.poiAddress = delivery.lastAddress;
        }
        if (completion) completion(choice.type, choice.info);
      },
      [] {});
}

// True once the current place text is not empty.
bool HomeManager::checkCondition() const { return AddressManager::sharedAddressManager().poiAddress != ""; }

void HomeManager::cancelRequest() { _qzNetwrok->cancel(); }

// Takes latitude first, unlike the longitude-first distance functions.
void HomeManager::updataLatitude(const std::string& latitude, const std::string& longitude,
                                 const std::string& address) {
  auto& delivery = AddressManager::sharedAddressManager();
  delivery.latitude = latitude;
  delivery.longitude = longitude;
  delivery.poiAddress = address;
}

// Uses the address model held in the delivery context.
void HomeManager::upDataAddress() { upDataAddress(AddressManager::sharedAddressManager().addrModel); }

void HomeManager::upDataAddress(const std::shared_ptr<AddressModel>& model) {
  auto& delivery = AddressManager::sharedAddressManager();
  // Without an address every field reads empty, as the chooser left it.
  delivery.rememberLastUsed(model);
  // Records the model as last used, then makes it current, so the chosen address and the last-used
  // one agree.
  delivery.takeLastUsedAsCurrent();
}

double HomeManager::LantitudeLongitudeDist(double longitude, double latitude) const {
  return distanceFromDevicePosition(longitude, latitude);
}

}  // namespace mirevo
