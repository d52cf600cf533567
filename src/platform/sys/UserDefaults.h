#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sys/Json.h"
#include "platform/sys/StoreWriter.h"

namespace mirevo::sys {

// The application's user defaults: typed values by key, kept in one file in
// the private data folder. Readers answer from memory; every change is
// rewritten to the file atomically by a writer thread of the store, so no
// caller waits for the disk.
//
// Readers convert as the platform does: a number stored under a key reads as
// text too ("12"), a numeric text reads as a number, and "YES"/"true"/a
// non-zero number read as true. The file is read on first use; a damaged
// file is moved aside (".corrupt") and the defaults start empty.
// Thread-safe.
class UserDefaults {
 public:
  static UserDefaults& standardUserDefaults();

  // Keeps its values in `file`; the default is "Preferences.json" in the
  // private data folder, resolved on first use.
  UserDefaults() = default;
  explicit UserDefaults(std::filesystem::path file) : file_(std::move(file)) {}
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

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
  // Writes pending changes; every setter already does, without waiting.
  // False when the newest write failed (the values stay in memory and a
  // later change or call retries). Does not wait for the disk.
  bool synchronize();
  // Waits until every change made so far is in the file; false when the
  // newest could not be written. The store's end does the same.
  bool flush();

  static constexpr const char* kFileName = "Preferences.json";

 private:
  const Json& loadedLocked() const;
  void change(const std::string& key, std::optional<Json> value);

  mutable std::mutex mutex_;
  mutable std::optional<std::filesystem::path> file_;
  mutable std::optional<Json> values_;
  // Last: it finishes its writes before the rest goes.
  StoreWriter writer_;
};

}  // namespace mirevo::sys
