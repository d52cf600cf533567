/*
 * Checks the main bundle's answers: version strings read from settings, where an empty value reads
 * as absent; resource lookup that yields only files lying directly in the configured resources
 * folder; and localized strings that come back unchanged. Settings are changed through test
 * overrides, so each expectation follows the override set just above it.
 */
#include "platform/sys/Bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/Settings.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::sys {
namespace {

namespace fs = std::filesystem;

TEST(Bundle, VersionsComeFromSettingsAndAnEmptyOneIsAbsent) {
  auto& bundle = Bundle::mainBundle();
  EXPECT_EQ(bundle.version(), "1.0.0");
  EXPECT_EQ(bundle.shortVersion(), "1.0.0");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"), "1.0.0");

  // After these overrides the info dictionary reads its values fresh from settings through the
  // same bundle reference fetched above.
  Settings::overrideForTesting("BUNDLE_VERSION", "20141214");
  Settings::overrideForTesting("SHORT_VERSION", "");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), "20141214");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"), std::nullopt);
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleName"), std::nullopt);
}

TEST(Bundle, ResourcesAreFoundOnlyInsideTheResourcesFolder) {
  const auto root = testing::testDataDirectory();
  fs::create_directory(root / "res");
  std::ofstream(root / "res" / "Default-568h.png") << "png";
  std::ofstream(root / "res" / "README") << "text";
  std::ofstream(root / "outside.png") << "secret";
  Settings::overrideForTesting("RESOURCES_DIR", (root / "res").string());

  struct Case {
    const char* name;
    const char* type;
    bool found;
  };
  // Name and type are joined with a dot, and an empty type means the name is the whole file name.
  // Every refused case either names no existing file or tries to climb out of res, where
  // outside.png lies one level up.
  const Case cases[] = {
      {"Default-568h", "png", true}, {"Default-568h.png", "", true}, {"README", "", true},
      {"Default", "png", false},     {"../outside", "png", false},  {"..", "", false},
      {"", "png", false},            {"a", "/../../outside.png", false},
  };
  for (const auto& c : cases) {
    const auto path = Bundle::mainBundle().pathForResource(c.name, c.type);
    EXPECT_EQ(path.has_value(), c.found) << c.name << "." << c.type;
    if (path) {
      // A match must sit directly in res, not merely somewhere under the test data root.
      EXPECT_EQ(path->parent_path(), root / "res");
    }
  }
}

TEST(Bundle, LocalizedStringIsTheKey) {
  EXPECT_EQ(Bundle::mainBundle().localizedString("网络故障"), "网络故障");
}

}  // namespace
}  // namespace mirevo::sys
