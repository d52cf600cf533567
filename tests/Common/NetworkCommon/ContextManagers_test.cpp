/*
 * Tests the process-wide context singletons: the promotion area built from four ids kept in the
 * standard user defaults, empty state in a fresh process, whole-value reads during writes from
 * another thread, and the affiliate context kept as a JSON object. The singletons and user
 * defaults outlive each test, so each test sets what it reads, and the order of tests here
 * matters.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Common/NetworkCommon/CPACPSManager.h"
#include "Common/NetworkCommon/GPSManager.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "platform/sys/UserDefaults.h"

namespace mirevo {
namespace {

// Each row writes or removes the province, city, county and town ids. A missing or empty lower id
// becomes 0, so "1","","2799","0" gives "1_0_2799_0". A missing or empty province gives no area at
// all.
TEST(GPSManager, PromotionAreaFromTheStoredIds) {
  struct Case {
    const char* province;
    const char* city;
    const char* county;
    const char* town;
    std::optional<std::string> area;
  };
  const Case cases[] = {
      {"1", nullptr, nullptr, nullptr, "1_0_0_0"},
      {"1", "72", "2799", nullptr, "1_72_2799_0"},
      {"1", "", "2799", "0", "1_0_2799_0"},
      {nullptr, "72", "2799", nullptr, std::nullopt},
      {"", "72", nullptr, nullptr, std::nullopt},
  };
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  for (const auto& c : cases) {
    const std::pair<const char*, const char*> entries[] = {{kDefaultProvinceIdKey, c.province},
                                                           {kDefaultCityIdKey, c.city},
                                                           {kDefaultCountyIdKey, c.county},
                                                           {kDefaultTownIdKey, c.town}};
    for (const auto& [key, value] : entries) {
      // A null entry removes the key, so the previous row's value cannot carry into this one.
      if (value) defaults.setString(key, value); else defaults.removeObjectForKey(key);
    }
    EXPECT_EQ(GPSManager::sharedGPSManager().getPromotionLinkAddress(), c.area)
        << (c.province ? c.province : "(none)");
  }
}

// Holds only while no earlier test in this process has set these values, which the tests below do.
TEST(ContextManagers, ANewProcessHasNoContext) {
  EXPECT_EQ(SecurityManager::sharedSecurityManager().sessionKey(), std::nullopt);
  EXPECT_EQ(CPACPSManager::sharedCPACPSManager().usid(), std::nullopt);
  EXPECT_EQ(CPACPSManager::sharedCPACPSManager().handleOpenURLContext(), Json::object());
  EXPECT_EQ(&SecurityManager::sharedSecurityManager(), &SecurityManager::sharedSecurityManager());
}

// The writer switches between two whole values. A read of matching unionId and sourceValue, either
// usid and a five-character key shows no torn write. The last step, i = 1999, is odd, so the final
// usid is "usid-1".
TEST(ContextManagers, ValuesWrittenOnOneThreadAreReadWholeOnOthers) {
  auto& cps = CPACPSManager::sharedCPACPSManager();
  auto& security = SecurityManager::sharedSecurityManager();
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      cps.setUsid("usid-" + std::to_string(i % 2));
      cps.setHandleOpenURLContext(Json{{"unionId", std::to_string(i % 2)}, {"sourceValue", std::to_string(i % 2)}});
      security.setSessionKey("key-" + std::to_string(i % 2));
    }
  });
  for (int i = 0; i < 2000; ++i) {
    const auto context = cps.handleOpenURLContext();
    if (!context.empty()) {
      EXPECT_EQ(context["unionId"], context["sourceValue"]);
    }
    if (auto usid = cps.usid()) {
      EXPECT_TRUE(*usid == "usid-0" || *usid == "usid-1");
    }
    if (auto key = security.sessionKey()) {
      EXPECT_EQ(key->size(), 5u);
    }
  }
  writer.join();
  EXPECT_EQ(cps.usid(), "usid-1");
}

TEST(CPACPSManager, ContextIsAlwaysADictionary) {
  auto& cps = CPACPSManager::sharedCPACPSManager();
  // An array given as context is read back as an empty object.
  cps.setHandleOpenURLContext(Json::array({1}));
  EXPECT_EQ(cps.handleOpenURLContext(), Json::object());
}

}  // namespace
}  // namespace mirevo
