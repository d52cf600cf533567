#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/NetworkController.h"
#include "Common/NetworkCommon/QZAddress.h"
#include "platform/sys/Location.h"
#include "platform/sys/LocationManager.h"

namespace mirevo {

// User-defaults keys of the stored default (promotion) area.
inline constexpr const char* kDefaultProvinceIdKey = "defaultProvinceIdKey";
inline constexpr const char* kDefaultCityIdKey = "defaultCityIdKey";
inline constexpr const char* kDefaultCountyIdKey = "defaultCountyIdKey";
inline constexpr const char* kDefaultTownIdKey = "defaultTownIdKey";
inline constexpr const char* kDefaultLocationKey = "defaultLocationKey";

// The legacy location manager: turns one device position into the user's
// default administrative area with the main gateway's "lbs" lookup and keeps
// the area's ids in user defaults, from which request builders read the
// promotion area. Nothing in the application starts a lookup. One per
// process; the lookup runs on the main thread, the area is read anywhere.
class GPSManager : public sys::LocationManagerDelegate,
                   public NetworkControllerDelegate,
                   public std::enable_shared_from_this<GPSManager> {
 public:
  using SuccessAction = std::function<void(const sys::Location& location)>;
  using FailAction = std::function<void(const sys::Error& error)>;

  static constexpr sys::LocationCoordinate2D kDefaultCoordinate{39.1, 117.1};

  static GPSManager& sharedGPSManager();

  GPSManager();
  ~GPSManager() override;
  GPSManager(const GPSManager&) = delete;
  GPSManager& operator=(const GPSManager&) = delete;

  // "province_city_county_town", a missing lower id written as "0"; nothing
  // when no province id is stored.
  std::optional<std::string> getPromotionLinkAddress() const;

  // Starts positioning; the actions hear of every fix or failure while
  // `target` lives.
  void startWithTarget(std::weak_ptr<const void> target, SuccessAction success, FailAction fail);
  void startUpdatingLocation();
  void stopUpdatingLocation();
  sys::LocationCoordinate2D getcoordinate() const { return coordinate_; }
  void setDefaultCoordinate() { coordinate_ = kDefaultCoordinate; }

  using sys::LocationManagerDelegate::locationManager;
  void locationManager(sys::LocationManager& manager, const sys::Location& newLocation,
                       const std::optional<sys::Location>& oldLocation) override;
  void locationManager(sys::LocationManager& manager, const sys::Error& error) override;

  // Sends "lbs" unless a province id is stored already.
  void promotionAddress(const sys::LocationCoordinate2D& coordinate);
  // "lat" and "lng" with six decimals and a point, whatever the locale;
  // nothing for an invalid coordinate.
  static Json areaParams(const sys::LocationCoordinate2D& coordinate);
  // The location text: the names joined by "-", each only when it has text.
  static std::string locationText(const QZAddress& area);

  const std::shared_ptr<QZAddress>& address() const { return address_; }
  void setAddress(std::shared_ptr<QZAddress> address) { address_ = std::move(address); }

 private:
  void setup();
  void handleReply(NetworkController& controller, const std::optional<Json>& components);
  bool targetAlive() const { return !target_.expired(); }

  std::shared_ptr<sys::LocationManager> locationMgr_;
  sys::LocationCoordinate2D coordinate_ = kDefaultCoordinate;
  bool hasLocated_ = false;
  std::weak_ptr<const void> target_;
  SuccessAction successAction_;
  FailAction failAction_;
  std::shared_ptr<NetworkController> net_;
  std::shared_ptr<QZAddress> address_;
};

}  // namespace mirevo
