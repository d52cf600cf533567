#pragma once

#include <memory>
#include <optional>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/LocationManager.h"

namespace mirevo {

// The location class: once made it starts the device's positioning, takes
// the first fix as the current delivery location, posts "gpsOver", and asks
// the reverse geocoder for the place name ("addressOver" with "success"
// once it knows one). The application holds one slot for it and starts
// none. Main thread only.
class GPSLocation : public sys::LocationManagerDelegate,
                    public std::enable_shared_from_this<GPSLocation> {
 public:
  static constexpr const char* kLocatingFailed = "定位失败";

  // Made and started: best accuracy, no distance filter.
  static std::shared_ptr<GPSLocation> create();
  GPSLocation();
  ~GPSLocation() override;

  const std::shared_ptr<sys::LocationManager>& locationManager() const { return locationManager_; }

  using sys::LocationManagerDelegate::locationManager;
  void locationManager(sys::LocationManager& manager, const sys::Location& newLocation,
                       const std::optional<sys::Location>& oldLocation) override;
  void locationManager(sys::LocationManager& manager, const sys::Error& error) override;

  // Reads the geocoder's reply for the fix.
  void addressArrived(const Json* reply);

 private:
  std::shared_ptr<sys::LocationManager> locationManager_;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
  bool fixed_ = false;
};

}  // namespace mirevo
