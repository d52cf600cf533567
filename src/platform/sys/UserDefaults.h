#pragma once

#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo::sys {

// The application's user defaults: typed values by key, kept in one file in
// the private data folder and rewritten atomically on every change.
class UserDefaults {
 public:
  static UserDefaults& standardUserDefaults();

  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<double> doubleForKey(const std::string& key) const;
  std::optional<long long> integerForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;  // false when absent
  std::optional<Json> objectForKey(const std::string& key) const;

  void setString(const std::string& key, const std::string& value);
  void setDouble(const std::string& key, double value);
  void setInteger(const std::string& key, long long value);
  void setBool(const std::string& key, bool value);
  void setObject(const std::string& key, const Json& value);
  void removeObjectForKey(const std::string& key);
  // Writes pending changes; every setter already does.
  bool synchronize();
};

}  // namespace mirevo::sys
