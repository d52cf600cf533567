#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevo::sys {

struct NetworkInterface {
  std::string name;        // "en0", "pdp_ip0", ...
  std::string ipv4;        // dotted text, empty when none
  std::string hardwareAddress;  // "aa:bb:cc:dd:ee:ff", empty when none
};

struct ScreenInfo {
  double width = 320;   // points
  double height = 568;  // points
  double scale = 2;
};

// Facts about the device. `DeviceInfo::current()` reads the real machine
// (with the phone-shaped defaults below); tests replace it as a whole.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;

  static DeviceInfo& current();
  static void setCurrentForTesting(std::shared_ptr<DeviceInfo> info);

  virtual std::string systemName() const;      // "iOS"
  virtual std::string systemVersion() const;   // "7.0"
  virtual std::string model() const;           // "iPhone"
  virtual std::string machineName() const;     // "iPhone6,2"
  virtual std::string localeIdentifier() const;  // "zh_CN"
  virtual ScreenInfo screen() const;            // 320x568 at scale 2 (setting SCREEN)
  virtual std::string identifierForVendor() const;  // UUID text, stable per installation
  // A device identifier that survives reinstalls (kept in the keychain stand-in).
  virtual std::string persistentDeviceId() const;
  virtual std::vector<NetworkInterface> interfaces() const;  // getifaddrs
  virtual std::string advertisingIdentifier() const;
  virtual bool advertisingTrackingEnabled() const;
  virtual bool cameraAvailable() const;
};

}  // namespace mirevo::sys
