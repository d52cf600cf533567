/*
 * Checks the device description the platform layer reports. It covers phone-shaped defaults that
 * settings can override, a screen size parsed from a setting with a fallback, identifiers that
 * outlive restarts or a lost store, the list of network interfaces, and swapping in a whole
 * replacement object. DeviceInfo::current() is fetched on each use. resetSingletonsForTesting
 * drops cached state, which is how these tests play out restarts and reinstalls. The two helpers
 * match identifiers against a character pattern.
 */
#include "platform/sys/DeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::sys {
namespace {

// True when `text` has the shape of `pattern`, where 'H' stands for an
// upper-case hexadecimal digit and any other character for itself.
bool hasShape(const std::string& text, std::string_view pattern) {
  // Lengths must agree first, so the loop can index both strings with the same i.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only '0' to '9' and 'A' to 'F' count, so an identifier written in lower case fails the
    // shape.
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (pattern[i] == 'H' ? !hex : c != pattern[i]) return false;
  }
  return true;
}

// Eight, four, four, four and twelve hex digits joined by dashes, 36 characters in all.
bool isUpperUuid(const std::string& text) { return hasShape(text, "HHHHHHHH-HHHH-HHHH-HHHH-HHHHHHHHHHHH"); }

TEST(DeviceInfo, PhoneShapedDefaultsAndTheirSettings) {
  auto& d = DeviceInfo::current();
  EXPECT_EQ(d.systemName(), "iOS");
  EXPECT_EQ(d.systemVersion(), "7.0");
  EXPECT_EQ(d.model(), "iPhone");
  EXPECT_EQ(d.machineName(), "iPhone6,2");
  EXPECT_EQ(d.localeIdentifier(), "zh_CN");
  EXPECT_FALSE(d.advertisingTrackingEnabled());
  EXPECT_EQ(d.advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(d.cameraAvailable());

  // Overrides are read on each call, so the same reference d returns the new values.
  Settings::overrideForTesting("SYSTEM_VERSION", "8.1.2");
  Settings::overrideForTesting("MACHINE_NAME", "iPhone7,2");
  Settings::overrideForTesting("LOCALE", "en_US");
  Settings::overrideForTesting("ADVERTISING_TRACKING", "1");
  Settings::overrideForTesting("ADVERTISING_ID", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(d.systemVersion(), "8.1.2");
  EXPECT_EQ(d.machineName(), "iPhone7,2");
  EXPECT_EQ(d.localeIdentifier(), "en_US");
  EXPECT_TRUE(d.advertisingTrackingEnabled());
  EXPECT_EQ(d.advertisingIdentifier(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(DeviceInfo, ScreenSettingIsReadOrFallsBackToTheDefault) {
  struct Case {
    const char* setting;
    double width, height, scale;
  };
  // A setting is width x height with an optional @scale that defaults to 1, as "320x480" shows. A
  // value that does not parse, has a zero dimension or carries trailing text falls back to the
  // 320x568@2 default.
  const Case cases[] = {
      {"320x568@2", 320, 568, 2},
      {"375x667@2", 375, 667, 2},
      {"414x736@3", 414, 736, 3},
      {"320x480", 320, 480, 1},
      {"wide", 320, 568, 2},
      {"0x568@2", 320, 568, 2},
      {"320x568@2junk", 320, 568, 2},
  };
  for (const auto& c : cases) {
    Settings::overrideForTesting("SCREEN", c.setting);
    const auto s = DeviceInfo::current().screen();
    EXPECT_EQ(s.width, c.width) << c.setting;
    EXPECT_EQ(s.height, c.height) << c.setting;
    EXPECT_EQ(s.scale, c.scale) << c.setting;
  }
}

TEST(DeviceInfo, AMalformedScreenSettingIsReportedOnceNotOnEveryRead) {
  int errors = 0;
  // The sink counts only error-level lines; the bool adds 1 or 0.
  Log::setSinkForTesting([&](Log::Level level, const std::string&) { errors += level == Log::Level::Error; });
  Settings::overrideForTesting("SCREEN", "wide");
  // Three reads stand for three frames; the malformed value must not be logged again on the second
  // and third.
  for (int frame = 0; frame < 3; ++frame) DeviceInfo::current().screen();
  Log::setSinkForTesting(nullptr);
  EXPECT_EQ(errors, 1);
}

// A reinstall loses the user defaults but not the keychain.
TEST(DeviceInfo, DeviceIdSurvivesAReinstallAndTheVendorIdDoesNot) {
  auto& d = DeviceInfo::current();
  const std::string deviceId = d.persistentDeviceId();
  const std::string vendorId = d.identifierForVendor();
  EXPECT_TRUE(isUpperUuid(deviceId)) << deviceId;
  EXPECT_TRUE(isUpperUuid(vendorId)) << vendorId;
  EXPECT_NE(deviceId, vendorId);
  EXPECT_EQ(d.persistentDeviceId(), deviceId);
  EXPECT_EQ(d.identifierForVendor(), vendorId);

  // Dropping the singletons leaves both stores in place, so both ids are read back unchanged.
  resetSingletonsForTesting();  // a restart keeps both
  EXPECT_EQ(d.persistentDeviceId(), deviceId);
  EXPECT_EQ(d.identifierForVendor(), vendorId);

  // Deleting the user-defaults file loses the vendor id, so a new one is made, while the device id
  // still comes back from its other store.
  std::filesystem::remove(testing::testDataDirectory() / UserDefaults::kFileName);
  resetSingletonsForTesting();
  EXPECT_EQ(d.persistentDeviceId(), deviceId);
  EXPECT_NE(d.identifierForVendor(), vendorId);
}

TEST(DeviceInfo, ConcurrentFirstReadsAgreeOnOneId) {
  // Eight threads make their first read at the same time. A set holding one string per kind shows
  // they all got the same id rather than each minting its own.
  std::vector<std::string> device(8);
  std::vector<std::string> vendor(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < device.size(); ++i) {
    threads.emplace_back([&, i] {
      device[i] = DeviceInfo::current().persistentDeviceId();
      vendor[i] = DeviceInfo::current().identifierForVendor();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<std::string>(device.begin(), device.end()).size(), 1u);
  EXPECT_EQ(std::set<std::string>(vendor.begin(), vendor.end()).size(), 1u);
}

TEST(DeviceInfo, InterfacesListEachNameOnceWithItsAddresses) {
  const auto list = DeviceInfo::current().interfaces();
  std::set<std::string> names;
  for (const auto& i : list) {
    // insert reports false in .second for a name already seen.
    EXPECT_TRUE(names.insert(i.name).second) << i.name << " listed twice";
    EXPECT_EQ(i.name.find(':'), std::string::npos);
    if (!i.hardwareAddress.empty()) {
      EXPECT_TRUE(hasShape(i.hardwareAddress, "HH:HH:HH:HH:HH:HH")) << i.hardwareAddress;
    }
  }
  auto lo = std::find_if(list.begin(), list.end(), [](const auto& i) { return i.loopback; });
  ASSERT_NE(lo, list.end());
  EXPECT_EQ(lo->ipv4, "127.0.0.1");
  EXPECT_TRUE(lo->up);
}

// Phones give out this hardware address for their Wi-Fi interface instead
// of the real one; the stand-in's device answers the same, whatever this
// machine's interfaces are called.
TEST(DeviceInfo, En0IsListedOnceWithTheAddressPhonesGiveOut) {
  const auto list = DeviceInfo::current().interfaces();
  // Counting first guarantees the find below cannot come back at end() before it is dereferenced.
  ASSERT_EQ(std::count_if(list.begin(), list.end(), [](const auto& i) { return i.name == "en0"; }), 1);
  const auto en0 = std::find_if(list.begin(), list.end(), [](const auto& i) { return i.name == "en0"; });
  EXPECT_EQ(en0->hardwareAddress, "02:00:00:00:00:00");
  EXPECT_FALSE(en0->loopback);
}

// Overrides machineName only; every other answer, such as model, comes from the base class.
class FakeDevice : public DeviceInfo {
 public:
  std::string machineName() const override { return "iPhone5,1"; }
};

TEST(DeviceInfo, TestsReplaceTheWholeObjectAndResetRestoresTheDefault) {
  // The replacement stays the current device until it is cleared by nullptr or by a singleton
  // reset, as the two halves of this test show.
  DeviceInfo::setCurrentForTesting(std::make_shared<FakeDevice>());
  EXPECT_EQ(DeviceInfo::current().machineName(), "iPhone5,1");
  EXPECT_EQ(DeviceInfo::current().model(), "iPhone");
  DeviceInfo::setCurrentForTesting(nullptr);
  EXPECT_EQ(DeviceInfo::current().machineName(), "iPhone6,2");

  DeviceInfo::setCurrentForTesting(std::make_shared<FakeDevice>());
  resetSingletonsForTesting();  // what the harness does between tests
  EXPECT_EQ(DeviceInfo::current().machineName(), "iPhone6,2");
}

}  // namespace
}  // namespace mirevo::sys
