/*
 * Decides the start-up delivery place. checkStatus stores the home's callback and either starts
 * locating (logged out) or first fetches the last-used address on this object's own client and
 * then locates. The locating attempt ends with an "addressOver" notification. addressOver then
 * takes the one-shot guard, runs startDecision on the delivery context, writes the chosen place
 * and reports through answer. The free functions startDecision, readLastUsedPlace and
 * compareAddressChoice hold the rules apart from the shared state, and both observers hold this
 * object only weakly.
 */
#include "Classes/Home/FirstStartApp.h"

#include <any>
#include <cstdio>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/App/GeocoderReply.h"
#include "Classes/Home/HomeManager.h"
#include "Classes/Login/AccountManager.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

constexpr const char* kFirstStartAppComponent = "FirstStartApp";

// A notification object that is no std::string reads as empty, so it is neither "success" nor
// "fail".
std::string objectText(const std::any& object) {
  const auto* text = std::any_cast<std::string>(&object);
  return text ? *text : "";
}

Json resultInfo(const std::string& text) { return Json{{"result", text}}; }

}  // namespace

LastUsedPlace readLastUsedPlace(const Json& data) {
  const Json& result = valueForKey(data, "result");
  // A "noData" text, or any other value that is no object, gives all-empty fields.
  if (!result.is_object()) return {};
  return {textOfValue(valueForKey(result, "poi")), textOfValue(valueForKey(result, "latitude")),
          textOfValue(valueForKey(result, "longitude")), textOfValue(valueForKey(result, "fullAddress"))};
}

StartDecision startDecision(bool found, bool loggedIn, bool isFirst, const std::string& lastAddress,
                            const std::function<double()>& distanceToLastUsed) {
  // For example, found, logged in, first decision, last address set and 450 m away gives type 3
  // "lastPlace", and the last-used address becomes current. At 700 m it gives type 2 "nowOrLast"
  // and writes nothing.
  if (found) {
    // Logged out gives type 1, and the device position becomes current whatever the other inputs.
    if (!loggedIn) return {1, "nowPlace", LocationWrite::DevicePosition};
    // Later decisions keep the last-used address, even an empty one.
    if (!isFirst) return {3, "lastPlace", LocationWrite::LastUsed};
    // distanceToLastUsed is called only past this point, so an empty last address is never
    // measured.
    if (lastAddress.empty()) return {2, "nowPlace", LocationWrite::DevicePosition};
    if (distanceToLastUsed() < FirstStartApp::kNearLastUsed) return {3, "lastPlace", LocationWrite::LastUsed};
    return {2, "nowOrLast", LocationWrite::None};
  }
  // No place found and logged out gives type 99, with the current place cleared.
  if (!loggedIn) return {99, "default", LocationWrite::Cleared};
  if (lastAddress.empty()) return {2, "default", LocationWrite::Cleared};
  return {3, "lastPlace", LocationWrite::LastUsed};
}

CompareChoice compareAddressChoice(const Json* reply, const std::string& lastAddress,
                                   const std::function<double()>& distanceToLastUsed,
                                   const DistanceMeter& distance) {
  // A reply counts as a list only when "code" reads "0". No reply, a non-object or another code
  // falls back to the rules of startDecision's first found decision.
  const bool listed = reply && reply->is_object() && textOfValue(valueForKey(*reply, "code")) == "0";
  if (!listed) {
    if (lastAddress.empty()) return {2, resultInfo("nowPlace"), LocationWrite::DevicePosition};
    if (distanceToLastUsed() < FirstStartApp::kNearLastUsed)
      return {3, resultInfo("lastPlace"), LocationWrite::LastUsed};
    return {2, resultInfo("nowOrLast"), LocationWrite::None};
  }
  // Saved addresses are matched within the 600 m reach here, against 300 m in HomeManager's
  // requestTypeChoice.
  const auto nearest = nearestAddressWithin(valueForKey(*reply, "result"), FirstStartApp::kNearLastUsed, distance);
  if (!nearest) {
    // With no saved address near, it gives "isHere?" when a last address exists and "nowPlace"
    // otherwise, writing nothing either way.
    return {2, resultInfo(lastAddress.empty() ? "nowPlace" : "isHere?"), LocationWrite::None};
  }
  if (nearest->place == lastAddress) return {3, resultInfo("lastPlace"), LocationWrite::LastUsed};
  // Otherwise the matched entry itself goes under "result" rather than a text.
  return {2, Json{{"result", nearest->entry}}, LocationWrite::None};
}

FirstStartApp& FirstStartApp::shareInstance() { return sys::Singleton<FirstStartApp>::get(); }

// observe needs weak_from_this, which works only once a shared_ptr owns the object. So it runs
// after make_shared and not in the constructor.
std::shared_ptr<FirstStartApp> FirstStartApp::makeSharedInstance() {
  auto app = std::make_shared<FirstStartApp>(PrivateTag{});
  app->observe();
  return app;
}

FirstStartApp::FirstStartApp(PrivateTag) : brisaNetWork_(std::make_shared<BrisaNetWork>()) {}

void FirstStartApp::observe() {
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<FirstStartApp> weak = weak_from_this();
  netObserver_ = sys::ScopedObserver(
      center, center.addObserver(kNetStatusChangeNotification, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->netWorkChange(n);
      }));
  addressObserver_ = sys::ScopedObserver(
      center, center.addObserver(kAddressOverNotification, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->addressOver(n);
      }));
}

void FirstStartApp::checkStatus(TypeBlock block) {
  // Resets the one-shot guard so the next "addressOver" is handled. The network counts as working
  // until a "netStatusChange" says "fail".
  _num = 0;
  getTypeBlock = std::move(block);
  isNetWorkOk = true;
  if (!AccountManager::shareInstance().isLogin) {
    if (auto app = AppDelegate::shared()) app->getGps();
  } else {
    getLastAddress();
  }
}

void FirstStartApp::getLastAddress() {
  // On this object's own client: the home cancels its own requests at every
  // load, and that must not end the decision.
  HomeManager::sharedInstance().getLastUsedAddressWithCompletion(
      [weak = weak_from_this()](bool flag, const std::optional<std::string>&, const std::optional<Json>& data) {
        auto self = weak.lock();
        if (!self) return;
        // A failed fetch still goes on to locate, leaving the earlier last-used fields as they
        // were.
        if (flag) {
          auto& delivery = AddressManager::sharedAddressManager();
          const Json reply = data.value_or(Json());
          const LastUsedPlace place = readLastUsedPlace(reply);
          delivery.lastAddress = place.poi;
          delivery.lastLatitude = place.latitude;
          delivery.lastLongitude = place.longitude;
          // The record itself, so that taking the last-used address makes
          // it the current one, as a choice does.
          delivery.lastUsedModel =
              place.fullAddress ? AddressModel::initWithJsonDictionary(valueForKey(reply, "result")) : nullptr;
          // Only a record with a full address replaces the current address text.
          if (place.fullAddress) delivery.address = *place.fullAddress;
        }
        // Locating starts only after the reply, so the decision on "addressOver" sees the fetched
        // last-used address.
        if (auto app = AppDelegate::shared()) app->getGps();
      },
      *brisaNetWork_);
}

double FirstStartApp::distanceToLastUsed() const {
  const auto& delivery = AddressManager::sharedAddressManager();
  // Last-used coordinates are kept as texts, and leadingNumber reads an empty one as 0.
  return LantitudeLongitudeDist(leadingNumber(delivery.lastLongitude), leadingNumber(delivery.lastLatitude));
}

void FirstStartApp::addressOver(const sys::Notification& notification) {
  // The map stops showing the user location on every "addressOver", even one the guard then
  // ignores.
  if (auto app = AppDelegate::shared(); app && app->mapView) app->mapView->setShowsUserLocation(false);
  // Only the first notification after checkStatus decides; later ones stop here until checkStatus
  // resets _num.
  if (_num != 0) return;
  _num = 1;
  const bool found = objectText(notification.object) == "success";
  const bool loggedIn = AccountManager::shareInstance().isLogin;
  const StartDecision decision = startDecision(found, loggedIn, isFirst,
                                               AddressManager::sharedAddressManager().lastAddress,
                                               [this] { return distanceToLastUsed(); });
  write(decision.write);
  answer(decision.type, resultInfo(decision.result));
}

void FirstStartApp::netWorkChange(const sys::Notification& notification) {
  // Any object other than "fail", including one that is no text, marks the network as working.
  isNetWorkOk = objectText(notification.object) != "fail";
}

// Skips startDecision: logged in takes the last-used address (type 3), and logged out takes the
// device position (type 1).
void FirstStartApp::netWorkResuccess() {
  if (AccountManager::shareInstance().isLogin) {
    write(LocationWrite::LastUsed);
    answer(3, resultInfo("lastPlace"));
  } else {
    write(LocationWrite::DevicePosition);
    answer(1, resultInfo("nowPlace"));
  }
}

double FirstStartApp::LantitudeLongitudeDist(double longitude, double latitude) const {
  // An injected distanceMeter, when set, replaces the platform measure.
  const double metres = distanceMeter ? distanceMeter(longitude, latitude) : distanceFromDevicePosition(longitude, latitude);
  char line[64];
  // Logs kilometres with six decimals, so 450 m appears as 0.450000; the returned value stays in
  // metres.
  std::snprintf(line, sizeof line, "距离:%f", metres / 1000);
  sys::Log::debug(kFirstStartAppComponent, line);
  return metres;
}

void FirstStartApp::compareAddress() {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "addressmrv/getAddressList";
  setup->params = Json{{"pin", AccountManager::shareInstance().pin()}};
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weak_from_this()](const sys::Result<Json>& outcome) {
        auto self = weak.lock();
        if (!self) return;
        const CompareChoice choice = compareAddressChoice(
            outcome.ok() ? &outcome.value() : nullptr, AddressManager::sharedAddressManager().lastAddress,
            [&self] { return self->distanceToLastUsed(); },
            [&self](double lon, double lat) { return self->LantitudeLongitudeDist(lon, lat); });
        self->write(choice.write);
        self->answer(choice.type, choice.info);
      },
      [] {});
}

void FirstStartApp::write(LocationWrite where) const {
  auto& delivery = AddressManager::sharedAddressManager();
  // DevicePosition copies the GPS fields, LastUsed defers to the delivery context, Cleared empties
  // the current fields, and None leaves everything as it is.
  switch (where) {
    case LocationWrite::None:
      return;
    case LocationWrite::DevicePosition:
      delivery.longitude = delivery.gpsLontitude;
      delivery.latitude = delivery.gpsLatitude;
      delivery.poiAddress = delivery.gpsAddress;
      return;
    case LocationWrite::LastUsed:
      delivery.takeLastUsedAsCurrent();
      return;
    case LocationWrite::Cleared:
      delivery.longitude.clear();
      delivery.latitude.clear();
      delivery.poiAddress.clear();
      return;
  }
}

void FirstStartApp::answer(int32_t type, const Json& info) const {
  // A copy: the callback may start the next decision, which replaces it.
  if (const TypeBlock block = getTypeBlock) block(type, info);
}

}  // namespace mirevo
