/*
 * Looks a setting up in three layers: a test override from a mutex-guarded map, else the
 * environment variable MIREVO_<name>, else the caller's fallback. Each Setting adds itself to a
 * process-wide list under its own mutex, and `all` returns a copy of that list in declaration
 * order.
 */
#include "platform/sys/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace mirevo::sys {
namespace {

struct Overrides {
  std::mutex mutex;
  // The transparent comparator lets `find` take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
};

Overrides& overrides() {
  static Overrides o;
  return o;
}

std::mutex& declaredMutex() {
  static std::mutex m;
  return m;
}

// A function-local static exists before its first use, so a Setting built as a static in any other
// file can register itself.
std::vector<const Setting*>& declared() {
  static std::vector<const Setting*> list;
  return list;
}

}  // namespace

Setting::Setting(std::string_view name, std::string_view fallback) : name_(name), fallback_(fallback) {
  std::lock_guard lock(declaredMutex());
  declared().push_back(this);
}

std::vector<const Setting*> Setting::all() {
  std::lock_guard lock(declaredMutex());
  return declared();
}

std::string Settings::get(std::string_view name, std::string_view fallback) {
  {
    auto& o = overrides();
    std::lock_guard lock(o.mutex);
    if (auto it = o.values.find(name); it != o.values.end()) return it->second;
  }
  const std::string variable = "MIREVO_" + std::string(name);
  if (const char* env = std::getenv(variable.c_str())) return env;
  return std::string(fallback);
}

bool Settings::flag(std::string_view name, bool fallback) {
  const std::string v = get(name, fallback ? "1" : "0");
  // Only "1", "true", "yes" and "on" count as true, so "TRUE" or "2" read as false; the fallback
  // goes in as "1" or "0" so it passes the same test.
  return v == "1" || v == "true" || v == "yes" || v == "on";
}

void Settings::overrideForTesting(std::string_view name, std::optional<std::string> value) {
  auto& o = overrides();
  std::lock_guard lock(o.mutex);
  if (value) {
    o.values.insert_or_assign(std::string(name), std::move(*value));
  } else if (auto it = o.values.find(name); it != o.values.end()) {
    o.values.erase(it);
  }
}

void Settings::clearOverridesForTesting() {
  auto& o = overrides();
  std::lock_guard lock(o.mutex);
  o.values.clear();
}

}  // namespace mirevo::sys
