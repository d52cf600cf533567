#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirevo::sys {

// One network interface as the system lists it: one entry per interface
// name (an alias suffix from ":" removed), in the order the system lists them.
struct NetworkInterface {
  std::string name;        // "en0", "pdp_ip0", "eth0", ...
  std::string ipv4;        // dotted text of its first IPv4 address, empty when none
  std::string hardwareAddress;  // "AA:BB:CC:DD:EE:FF", empty when none
  bool up = false;         // the interface's "up" flag
  bool loopback = false;
};

struct ScreenInfo {
  double width = 320;   // points
  double height = 568;  // points
  double scale = 2;
};

// Facts about the device. `DeviceInfo::current()` reads the real machine
// (with the phone-shaped defaults below, each a setting); tests replace it as
// a whole with a subclass.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;

  // The object in use; stays valid until the next `setCurrentForTesting`
  // call's replacement is itself replaced (tests only).
  static DeviceInfo& current();
  // Replaces the object in use; nullptr returns to the default one.
  static void setCurrentForTesting(std::shared_ptr<DeviceInfo> info);

  virtual std::string systemName() const;      // "iOS"
  virtual std::string systemVersion() const;   // setting SYSTEM_VERSION, "7.0"
  virtual std::string model() const;           // "iPhone"
  virtual std::string machineName() const;     // setting MACHINE_NAME, "iPhone6,2"
  virtual std::string localeIdentifier() const;  // setting LOCALE, "zh_CN"
  virtual ScreenInfo screen() const;            // setting SCREEN, "320x568@2"
  // Upper-case UUID text, stable per installation (kept in user defaults, so
  // it changes when they are lost, as on a reinstall).
  virtual std::string identifierForVendor() const;
  // Upper-case UUID text that survives reinstalls (kept in the keychain stand-in).
  virtual std::string persistentDeviceId() const;
  // This machine's interfaces (getifaddrs), and "en0", the phone's Wi-Fi,
  // whose hardware address reads 02:00:00:00:00:00, as phones give it out.
  virtual std::vector<NetworkInterface> interfaces() const;
  // Setting ADVERTISING_ID, default the all-zero identifier the platform gives
  // when tracking is limited.
  virtual std::string advertisingIdentifier() const;
  virtual bool advertisingTrackingEnabled() const;  // setting ADVERTISING_TRACKING, off
  virtual bool cameraAvailable() const;              // false: the stand-in has no camera
  virtual std::optional<uint64_t> physicalMemory() const;  // bytes; nothing when unknown
  virtual std::string machineArchitecture() const;        // as uname reports it ("x86_64")

 private:
  // The SCREEN setting is read on every draw: parse it (and complain about
  // it) only when its text changes.
  struct ParsedScreen {
    std::string text;
    ScreenInfo info;
  };
  mutable std::mutex screenMutex_;
  mutable std::optional<ParsedScreen> parsedScreen_;
};

}  // namespace mirevo::sys
