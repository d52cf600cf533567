#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo::sys {

// Built-in configuration: hosts, channel names, keys, salts and ids. Each value
// has a default and can be overridden by the environment variable
// MIREVO_<NAME>, so tests and `make run` can point every peer at loopback.
class Settings {
 public:
  // The value of `name`: a test override, else MIREVO_<name>, else `fallback`.
  static std::string get(std::string_view name, std::string_view fallback);
  static bool flag(std::string_view name, bool fallback);

  static void overrideForTesting(std::string_view name, std::optional<std::string> value);
  static void clearOverridesForTesting();
};

// A named setting with its built-in default, declared where it is used:
//   inline const sys::Setting kGatewayUrl{"GATEWAY_URL", "https://..."};
// Secrets declared this way are never logged by the platform.
class Setting {
 public:
  Setting(std::string_view name, std::string_view fallback);
  std::string_view name() const { return name_; }
  std::string_view fallback() const { return fallback_; }
  std::string value() const { return Settings::get(name_, fallback_); }

  // Every setting declared so far, in declaration order.
  static std::vector<const Setting*> all();

 private:
  std::string_view name_;
  std::string_view fallback_;
};

}  // namespace mirevo::sys
