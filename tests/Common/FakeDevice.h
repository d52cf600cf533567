/*
 * Provides a sys::DeviceInfo whose answers are read from public fields at call time, so a test can
 * change a field after install() and later helper calls see the change. install() registers the
 * new fake as the current device and hands back the shared pointer for such edits.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/DeviceInfo.h"

namespace mirevo::testing {

// A device whose facts a test sets field by field.
struct FakeDevice : sys::DeviceInfo {
  std::string version = "8.1.2";
  std::string machine = "iPhone7,2";
  std::string deviceId = "6F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
  std::string adId = "1E2D3C4B-5A69-7887-96A5-B4C3D2E1F00F";
  bool tracking = true;
  sys::ScreenInfo display{375, 667, 2};
  // Only en0 carries a hardware address, and the MAC address lookups in the tests depend on it.
  std::vector<sys::NetworkInterface> nics{{"lo0", "127.0.0.1", "", true, true},
                                          {"en0", "192.168.1.7", "aa:bb:cc:dd:ee:ff", true, false}};

  std::string systemVersion() const override { return version; }
  std::string model() const override { return "iPhone"; }
  std::string machineName() const override { return machine; }
  sys::ScreenInfo screen() const override { return display; }
  std::string persistentDeviceId() const override { return deviceId; }
  // Both identifiers come from the same deviceId field.
  std::string identifierForVendor() const override { return deviceId; }
  std::vector<sys::NetworkInterface> interfaces() const override { return nics; }
  std::string advertisingIdentifier() const override { return adId; }
  bool advertisingTrackingEnabled() const override { return tracking; }
  bool cameraAvailable() const override { return false; }

  // Installs a fresh fake for the running test and returns it for changes.
  static std::shared_ptr<FakeDevice> install() {
    auto device = std::make_shared<FakeDevice>();
    sys::DeviceInfo::setCurrentForTesting(device);
    return device;
  }
};

}  // namespace mirevo::testing
