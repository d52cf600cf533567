/*
 * Answers the main bundle's version and resource questions from settings.
 * objectForInfoDictionaryKey maps the two version keys onto version() and shortVersion().
 * pathForResource joins a checked file name onto the resources folder and returns the path only
 * when a regular file is there. localizedString returns its key unchanged.
 */
#include "platform/sys/Bundle.h"

#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"

#ifndef MIREVO_DEFAULT_RESOURCES_DIR
#define MIREVO_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace mirevo::sys {
namespace {

const Setting kBundleVersion{"BUNDLE_VERSION", "1.0.0"};
const Setting kShortVersion{"SHORT_VERSION", "1.0.0"};
const Setting kResourcesDir{"RESOURCES_DIR", MIREVO_DEFAULT_RESOURCES_DIR};

// A resource name never leaves the resources folder.
bool isPlainFileName(const std::string& name) {
  // A slash anywhere is refused, so "../x" or "a/b" cannot step out of the folder; "." and ".."
  // are refused because they name the folder itself or its parent.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

Bundle& Bundle::mainBundle() { return Singleton<Bundle>::get(); }

std::string Bundle::version() const { return kBundleVersion.value(); }
std::string Bundle::shortVersion() const { return kShortVersion.value(); }

std::optional<std::string> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  std::string value;
  if (key == "CFBundleVersion") {
    value = version();
  } else if (key == "CFBundleShortVersionString") {
    value = shortVersion();
  }
  // An empty setting is reported as absent, just like an unknown key.
  if (value.empty()) return std::nullopt;
  return value;
}

std::filesystem::path Bundle::resourceDirectory() const { return kResourcesDir.value(); }

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name,
                                                             const std::string& type) const {
  // For example, "icon" with "png" gives "icon.png", while a type of "../x" yields "icon.../x",
  // which the slash check rejects.
  const std::string file = type.empty() ? name : name + "." + type;
  if (!isPlainFileName(file)) return std::nullopt;
  const auto path = resourceDirectory() / file;
  // With the error_code form, a missing or unreadable path gives false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

std::string Bundle::localizedString(const std::string& key) const { return key; }

}  // namespace mirevo::sys
