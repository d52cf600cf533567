/*
 * Takes one device fix as the delivery location, then reverse-geocodes it. create sets the new
 * object as the location manager's delegate and starts updates. The first fix writes the
 * coordinates into AddressManager, sets the GPS flag, posts kGpsOverNotification, stops updates
 * and sends a geocoder request. Its reply reaches addressArrived only while this object still
 * lives.
 */
#include "Classes/Address/GPSLocation.h"

#include <cstdio>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/GeocoderReply.h"
#include "Classes/Login/AccountManager.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {
namespace {

std::string degreesText(double degrees) {
  char text[48];
  // Six decimals, as %f gives; the text kept here is the one the geocoder query is built from.
  std::snprintf(text, sizeof text, "%f", degrees);
  return text;
}

}  // namespace

std::shared_ptr<GPSLocation> GPSLocation::create() {
  auto location = std::make_shared<GPSLocation>();
  // Done here rather than in the constructor, because a shared pointer to the object exists only
  // once make_shared has returned.
  location->locationManager_->delegate = std::static_pointer_cast<sys::LocationManagerDelegate>(location);
  location->locationManager_->startUpdatingLocation();
  return location;
}

GPSLocation::GPSLocation()
    : locationManager_(sys::LocationManager::create()), brisaNetWork_(std::make_shared<BrisaNetWork>()) {
  locationManager_->desiredAccuracy = sys::kLocationAccuracyBest;
}

GPSLocation::~GPSLocation() { locationManager_->stopUpdatingLocation(); }

void GPSLocation::locationManager(sys::LocationManager& manager, const sys::Location& newLocation,
                                  const std::optional<sys::Location>&) {
  // Later fixes are ignored, including any delivered before stopUpdatingLocation takes effect.
  if (fixed_) return;
  fixed_ = true;
  auto& delivery = AddressManager::sharedAddressManager();
  delivery.latitude = degreesText(newLocation.coordinate.latitude);
  delivery.longitude = degreesText(newLocation.coordinate.longitude);
  AccountManager::shareInstance().isGps = true;
  sys::NotificationCenter::defaultCenter().post(kGpsOverNotification, std::string("success"));
  manager.stopUpdatingLocation();

  auto setup = BrisaRequestSetupModel::model();
  // The place is asked for the very position just stored, not a rounded one.
  setup->serverURL = geocoderUrl(delivery.latitude + "," + delivery.longitude);
  setup->isMrvService = false;
  // strtod gives 0 for a text that holds no number.
  setup->timeOutSeconds = std::strtod(kGeocoderTimeout.value().c_str(), nullptr);
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weak_from_this()](const sys::Result<Json>& outcome) {
        // A failed request passes null, and addressArrived then does nothing.
        if (auto self = weak.lock()) self->addressArrived(outcome.ok() ? &outcome.value() : nullptr);
      },
      [] {});
}

void GPSLocation::locationManager(sys::LocationManager&, const sys::Error&) {
  // An error clears only the GPS flag; any stored coordinates stay.
  AccountManager::shareInstance().isGps = false;
}

void GPSLocation::addressArrived(const Json* reply) {
  if (!reply) return;
  const GeocoderReading reading = readGeocoderReply(*reply);
  if (!reading.usable) return;
  auto& delivery = AddressManager::sharedAddressManager();
  if (!reading.place) {
    // The failure text is written only while no POI address exists, so an earlier place name is
    // kept.
    if (delivery.poiAddress.empty()) delivery.poiAddress = kLocatingFailed;
    return;
  }
  (delivery.poiAddress.empty() ? delivery.poiAddress : delivery.gpsAddress) = *reading.place;
  sys::NotificationCenter::defaultCenter().post(kAddressOverNotification, std::string("success"));
}

}  // namespace mirevo
