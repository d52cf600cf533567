#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mirevo::sys {

// The application bundle: its versions and its resource files. Versions are
// settings (BUNDLE_VERSION, SHORT_VERSION; both "1.0.0" by default, the
// version the system reports to its servers); resources live in one folder
// (setting RESOURCES_DIR, by default the project's resources folder).
class Bundle {
 public:
  static Bundle& mainBundle();

  std::string version() const;       // "CFBundleVersion"
  std::string shortVersion() const;  // "CFBundleShortVersionString"
  // The two version keys above; nothing for another key or an empty setting.
  std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) const;

  std::filesystem::path resourceDirectory() const;
  // The path of the resource "name.type" (or "name" when `type` is empty);
  // nothing when there is no such file or the name is not a plain file name.
  std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                       const std::string& type = {}) const;
  // The stand-in carries no translations: the key is the text.
  std::string localizedString(const std::string& key) const;
};

}  // namespace mirevo::sys
