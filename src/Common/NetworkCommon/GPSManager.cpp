/*
 * Turns a device position into a stored default area. Location fixes from the platform manager go
 * to the optional callbacks, and each fix or failure then sends the gateway's "lbs" lookup unless
 * a province id is already stored. handleReply turns the reply into a QZAddress and writes its ids
 * and joined name to user defaults, from which getPromotionLinkAddress builds its text. The
 * location manager and the controller are made on first use, and both take this object as a weak
 * delegate. When no caller listens, hasLocated_ lets only the first fix through.
 */
#include "Common/NetworkCommon/GPSManager.h"

#include <charconv>

#include "Common/CommonUtilityTable.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"

namespace mirevo {
namespace {

// A stored empty string counts as missing, the same as no value.
std::optional<std::string> nonEmptyText(const char* key) {
  auto value = sys::UserDefaults::standardUserDefaults().stringForKey(key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// "%f" with a point: six decimals, whatever the locale says.
std::string sixDecimals(double value) {
  char buffer[64];
  // to_chars ignores the locale and always writes a point; for example, 39.1 becomes "39.100000".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, end.ptr);
}

void storeIfText(const char* key, const std::optional<std::string>& value) {
  // An empty or missing value leaves the stored key as it was rather than clearing it.
  if (value && !value->empty()) sys::UserDefaults::standardUserDefaults().setString(key, *value);
}

}  // namespace

GPSManager& GPSManager::sharedGPSManager() { return sys::Singleton<GPSManager>::get(); }

GPSManager::GPSManager() {
  didFinishResponse = [this](NetworkController& controller, const std::shared_ptr<QZRequestSetup>&,
                             const std::optional<Json>& components,
                             const std::optional<NetworkControllerError>&) {
    handleReply(controller, components);
  };
}

GPSManager::~GPSManager() {
  if (locationMgr_) locationMgr_->stopUpdatingLocation();
  if (net_) net_->delegate.reset();
}

std::optional<std::string> GPSManager::getPromotionLinkAddress() const {
  const auto province = nonEmptyText(kDefaultProvinceIdKey);
  if (!province) return std::nullopt;
  // For example, province "1", no city, county "5" and no town give "1_0_5_0".
  return *province + "_" + nonEmptyText(kDefaultCityIdKey).value_or("0") + "_" +
         nonEmptyText(kDefaultCountyIdKey).value_or("0") + "_" +
         nonEmptyText(kDefaultTownIdKey).value_or("0");
}

// ---------------------------------------------------------------- positioning

void GPSManager::setup() {
  locationMgr_ = sys::LocationManager::create();
  // The delegate is weak; weak_from_this is empty unless this object is owned by a shared_ptr.
  locationMgr_->delegate = weak_from_this();
  locationMgr_->desiredAccuracy = sys::kLocationAccuracyNearestTenMeters;
}

void GPSManager::startWithTarget(std::weak_ptr<const void> target, SuccessAction success,
                                 FailAction fail) {
  // Each call replaces the previous target and callbacks.
  target_ = std::move(target);
  successAction_ = std::move(success);
  failAction_ = std::move(fail);
  startUpdatingLocation();
}

void GPSManager::startUpdatingLocation() {
  if (!locationMgr_) setup();
  // Reset so that, with no caller listening, the first fix after a restart is handled again.
  hasLocated_ = false;
  locationMgr_->startUpdatingLocation();
}

void GPSManager::stopUpdatingLocation() {
  if (locationMgr_) locationMgr_->stopUpdatingLocation();
}

void GPSManager::locationManager(sys::LocationManager&, const sys::Location& newLocation,
                                 const std::optional<sys::Location>&) {
  if (targetAlive() && successAction_) {
    // A caller that asked hears of every fix, and each asks again.
    successAction_(newLocation);
  } else {
    // With no caller listening, the first fix stops updates; any later fix returns here without a
    // lookup.
    if (hasLocated_) return;
    hasLocated_ = true;
    stopUpdatingLocation();
  }
  // Each handled fix is stored and sent for a lookup, which promotionAddress skips once a province
  // id is known.
  coordinate_ = newLocation.coordinate;
  promotionAddress(coordinate_);
}

void GPSManager::locationManager(sys::LocationManager&, const sys::Error& error) {
  if (targetAlive() && failAction_) {
    failAction_(error);
  } else {
    stopUpdatingLocation();
  }
  // A failure still asks for the area, with an invalid coordinate, so areaParams sends no lat or
  // lng.
  promotionAddress(sys::kLocationCoordinate2DInvalid);
}

// ---------------------------------------------------------------- the area

Json GPSManager::areaParams(const sys::LocationCoordinate2D& coordinate) {
  Json params = Json::object();
  // An invalid coordinate gives empty params.
  if (!sys::LocationCoordinate2DIsValid(coordinate)) return params;
  params["lat"] = sixDecimals(coordinate.latitude);
  params["lng"] = sixDecimals(coordinate.longitude);
  return params;
}

void GPSManager::promotionAddress(const sys::LocationCoordinate2D& coordinate) {
  if (nonEmptyText(kDefaultProvinceIdKey)) return;  // the area is known
  // The controller is made once and reused for every lookup.
  if (!net_) net_ = NetworkController::initWithDelegate(weak_from_this());
  auto setup = RequestSetupModel::model();
  setup->functionId = "lbs";
  setup->params = areaParams(coordinate);
  net_->startGetDataWithRequestSetup(setup);
}

std::string GPSManager::locationText(const QZAddress& area) {
  std::string text;
  const auto part = [&text](const std::optional<std::string>& name, bool first) {
    // A missing or empty name is skipped together with its dash; province "A", no city and
    // district "C" give "A-C".
    if (!name || name->empty()) return;
    if (!first) text += "-";
    text += *name;
  };
  part(area.provinceName, true);
  part(area.cityName, false);
  part(area.districtName, false);
  return text;
}

void GPSManager::handleReply(NetworkController& controller, const std::optional<Json>& components) {
  // Only replies from this manager's controller that carry components are read.
  if (&controller != net_.get() || !components) return;
  const Json& code = valueForKey(*components, "code");
  // A missing code, or any nonzero one, leaves the stored area untouched.
  if (code.is_null() || integerOfValue(code) != 0) return;
  address_ = QZModel::modelWithDic<QZAddress>(*components);
  // The district id is stored under the county key. No town id is written here, so
  // getPromotionLinkAddress keeps any town id stored earlier.
  storeIfText(kDefaultProvinceIdKey, address_->provinceId);
  storeIfText(kDefaultCityIdKey, address_->cityId);
  storeIfText(kDefaultCountyIdKey, address_->districtId);
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  // Written even when empty, unlike the ids.
  defaults.setString(kDefaultLocationKey, locationText(*address_));
  defaults.synchronize();
}

}  // namespace mirevo
