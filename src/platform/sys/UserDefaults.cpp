/*
 * Stores typed values by key in one JSON object, read lazily from a file and cached in memory
 * under the mutex. Every setter goes through change, which edits a copy of the loaded object and
 * serializes it, and only then replaces the cache and hands the whole text to the writer. Readers
 * copy one value out through objectForKey and convert it to the asked type. synchronize forces the
 * first load and retries a failed write, while flush waits on the writer.
 */
#include "platform/sys/UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo::sys {
namespace {

constexpr const char* kUserDefaultsComponent = "UserDefaults";

// Casts to unsigned char because std::isspace on a negative char is undefined.
std::string_view skipLeadingSpace(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

// Reads the number at the start of a text, as the platform's numeric readers
// of a stored text do ("12abc" is 12); nothing when the text starts otherwise.
template <class T>
std::optional<T> leadingNumber(std::string_view text) {
  text = skipLeadingSpace(text);
  // std::from_chars rejects a leading '+', so it is dropped here, and "+12" reads as 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // `end` is not checked, so trailing characters are ignored, while a text with no leading digits
  // or a value out of range gives nothing.
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<long long> integerFromDouble(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
  const double t = std::trunc(d);
  // The bounds as doubles: the upper one is 2^63, itself out of range.
  if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return std::nullopt;
  return static_cast<long long>(t);
}

bool isTrueText(std::string_view text) {
  text = skipLeadingSpace(text);
  // Lower-cases a copy so that "YES", "Yes" and "yes" all match by prefix, and so does
  // "yesterday".
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.starts_with("yes") || lower.starts_with("true")) return true;
  // Otherwise only a non-zero leading integer counts: "2" is true, while "0", "no" and "0.5" (read
  // as 0) are false.
  const auto n = leadingNumber<long long>(text);
  return n && *n != 0;
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() { return Singleton<UserDefaults>::get(); }

// The caller must hold mutex_. The first call resolves the path, reads and parses the file, and
// caches the result in values_, and later calls return that cache directly.
const Json& UserDefaults::loadedLocked() const {
  if (values_) return *values_;
  if (!file_) file_ = AppPaths::dataDirectory() / kFileName;
  AppPaths::removeStaleTemporaryFiles(*file_);
  // Set before reading, so every return below leaves a loaded object, which stays empty unless the
  // parse succeeds.
  values_ = Json::object();
  const auto text = AppPaths::readFile(*file_);
  if (!text) return *values_;  // no file yet: nothing stored
  Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // Valid JSON that is not an object, such as an array, is treated as damaged as well.
  if (parsed.is_object()) {
    values_ = std::move(parsed);
    return *values_;
  }
  const auto aside = AppPaths::moveAside(*file_);
  Log::error(kUserDefaultsComponent, "stored defaults are damaged; starting empty (kept as " +
                                         aside.filename().string() + ")");
  return *values_;
}

void UserDefaults::change(const std::string& key, std::optional<Json> value) {
  std::lock_guard lock(mutex_);
  // Edits a copy so that a refused value leaves the cached object unchanged.
  Json updated = loadedLocked();
  if (value) {
    updated[key] = std::move(*value);
  } else if (updated.erase(key) == 0) {
    writer_.retryFailed();
    return;
  }
  // A value the file cannot hold (text that is not UTF-8) is refused whole,
  // so memory and file never disagree about it.
  std::string text;
  try {
    text = updated.dump();
  } catch (const Json::exception& e) {
    Log::error(kUserDefaultsComponent, "refused a value for \"" + key + "\": " + e.what());
    return;
  }
  // The cache changes only once the text exists, and the writer always gets the whole object, not
  // just the edited key.
  values_ = std::move(updated);
  writer_.submitFile(*file_, std::move(text), kUserDefaultsComponent);
}

std::optional<Json> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Json& values = loadedLocked();
  // Returns a copy taken under the lock, so the caller can keep using it after the lock is
  // released.
  if (auto it = values.find(key); it != values.end()) return *it;
  return std::nullopt;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  const auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  // Booleans read as "1" or "0", and numbers as their JSON text, so 2.5 reads as "2.5".
  if (v->is_boolean()) return v->get<bool>() ? "1" : "0";
  if (v->is_number()) return v->dump();
  return std::nullopt;
}

std::optional<double> UserDefaults::doubleForKey(const std::string& key) const {
  const auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (v->is_number()) return v->get<double>();
  if (v->is_boolean()) return v->get<bool>() ? 1.0 : 0.0;
  // A numeric text reads through its leading number, so "3.5kg" gives 3.5.
  if (v->is_string()) return leadingNumber<double>(v->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<long long> UserDefaults::integerForKey(const std::string& key) const {
  const auto v = objectForKey(key);
  if (!v) return std::nullopt;
  // Unsigned JSON integers above the long long maximum, such as 2^63, give nothing rather than
  // wrapping.
  if (v->is_number_integer()) {
    if (v->is_number_unsigned() &&
        v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      return std::nullopt;
    }
    return v->get<long long>();
  }
  // Floats truncate, so 3.9 gives 3, and values beyond the long long range give nothing.
  if (v->is_number_float()) return integerFromDouble(v->get<double>());
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_string()) {
    const auto& text = v->get_ref<const std::string&>();
    // The integer parse comes first and keeps large integers exact; "3.9" gives 3 because it stops
    // at the dot. The double parse handles texts like ".5" (giving 0), and an integer text too
    // large for long long falls to it and then gives nothing.
    if (auto n = leadingNumber<long long>(text)) return n;
    if (auto d = leadingNumber<double>(text)) return integerFromDouble(*d);
  }
  return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
  const auto v = objectForKey(key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  // Any non-zero number is true, 0.5 included, unlike the text "0.5", which reads as false.
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) return isTrueText(v->get_ref<const std::string&>());
  return false;
}

void UserDefaults::setString(const std::string& key, const std::string& value) { change(key, Json(value)); }
void UserDefaults::setDouble(const std::string& key, double value) {
  // JSON has no NaN or infinity; storing one would read back as nothing.
  if (!std::isfinite(value)) {
    Log::error(kUserDefaultsComponent, "refused a non-finite number for \"" + key + "\"");
    return;
  }
  change(key, Json(value));
}
void UserDefaults::setInteger(const std::string& key, long long value) { change(key, Json(value)); }
void UserDefaults::setBool(const std::string& key, bool value) { change(key, Json(value)); }
void UserDefaults::setObject(const std::string& key, const Json& value) { change(key, value); }
void UserDefaults::removeObjectForKey(const std::string& key) { change(key, std::nullopt); }

bool UserDefaults::synchronize() {
  {
    std::lock_guard lock(mutex_);
    // Forces the first load, so the file path is resolved before the writer is asked to retry.
    loadedLocked();
  }
  return writer_.retryFailed();
}

bool UserDefaults::flush() { return writer_.flush(); }

}  // namespace mirevo::sys
