#include "platform/sys/Log.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>

#include "platform/sys/Settings.h"
#include "platform/sys/Utf8.h"

namespace mirevo::sys {
namespace {

struct LogState {
  std::mutex mutex;
  std::condition_variable sinkIdle;
  Log::Sink sink;
  int sinkCalls = 0;  // calls of a sink under way, which run without the lock
  std::optional<bool> debugOverride;
};

LogState& state() {
  static LogState s;
  return s;
}

// Parts of field names whose values are secrets, matched in any case
// anywhere in the name.
constexpr std::string_view kSecretKeyParts[] = {
    "pwd",     "passw",  "ticket",  "token",      "secret",   "salt", "key",    "sign",  "session",
    "cookie",  "a2",     "smscode", "verifycode", "authcode", "uuid", "udid",   "idfa",  "idfv",
    "imei",    "mobile", "phone",   "deviceid"};
// Short parts that also hide inside ordinary names ("shippingFee", "skuId",
// "hotel"): they count only where a part of the name starts.
constexpr std::string_view kSecretWordStarts[] = {"pin", "uid", "tel"};
// Names too short to look for inside others ("product", "machine").
constexpr std::string_view kSecretKeys[] = {"ct", "mac"};

bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A part of a name starts at its beginning, after a separator, or at a
// capital that follows a small letter or digit ("mrvPin", "user_pin").
bool startsNamePart(std::string_view key, size_t at) {
  if (at == 0) return true;
  const auto here = static_cast<unsigned char>(key[at]);
  const auto before = static_cast<unsigned char>(key[at - 1]);
  return !std::isalnum(before) || (std::isupper(here) && !std::isupper(before));
}

bool isSecretKey(std::string_view key) {
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto contains = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
  auto startsAPart = [&](std::string_view word) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      if (startsNamePart(key, at)) return true;
    }
    return false;
  };
  return std::any_of(std::begin(kSecretKeyParts), std::end(kSecretKeyParts), contains) ||
         std::any_of(std::begin(kSecretWordStarts), std::end(kSecretWordStarts), startsAPart) ||
         std::find(std::begin(kSecretKeys), std::end(kSecretKeys), lower) != std::end(kSecretKeys);
}

// Length of the value starting at `pos`: a quoted JSON text (escapes kept
// inside), or a bare run up to a separator.
size_t valueLength(std::string_view text, size_t pos) {
  if (pos < text.size() && text[pos] == '"') {
    size_t i = pos + 1;
    while (i < text.size() && text[i] != '"') i += (text[i] == '\\') ? 2 : 1;
    return std::min(i + 1, text.size()) - pos;
  }
  size_t i = pos;
  while (i < text.size() && !std::strchr("&,;}\" \t\r\n", text[i])) ++i;
  return i - pos;
}

const char* levelName(Log::Level level) {
  switch (level) {
    case Log::Level::Debug: return "debug";
    case Log::Level::Info: return "info";
    case Log::Level::Error: return "error";
  }
  return "?";
}

}  // namespace

bool Log::debugEnabled() {
  auto& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.debugOverride) return *s.debugOverride;
  }
  return Settings::flag("DEBUG_LOG", false);
}

void Log::setDebugEnabledForTesting(bool enabled) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.debugOverride = enabled;
}

std::string Log::redact(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!isKeyChar(text[i]) || (i > 0 && isKeyChar(text[i - 1]))) {
      out += text[i++];
      continue;
    }
    size_t keyEnd = i;
    while (keyEnd < text.size() && isKeyChar(text[keyEnd])) ++keyEnd;
    const std::string_view key = text.substr(i, keyEnd - i);
    // After the key: an optional closing quote, spaces, then "=" or ":".
    size_t j = keyEnd;
    const bool quoted = i > 0 && text[i - 1] == '"' && j < text.size() && text[j] == '"';
    if (quoted) ++j;
    while (j < text.size() && text[j] == ' ') ++j;
    const bool separated = j < text.size() && (text[j] == '=' || text[j] == ':');
    if (!separated || !isSecretKey(key)) {
      out.append(text.substr(i, keyEnd - i));
      i = keyEnd;
      continue;
    }
    ++j;
    while (j < text.size() && text[j] == ' ') ++j;
    const size_t length = valueLength(text, j);
    out.append(text.substr(i, j - i));
    if (length > 0) out += (text[j] == '"') ? "\"***\"" : "***";
    i = j + length;
  }
  return out;
}

void Log::setSink(Sink sink) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  s.sink = std::move(sink);
  // Once replaced, the old sink is no longer running anywhere: what it
  // captured may go.
  s.sinkIdle.wait(lock, [&] { return s.sinkCalls == 0; });
}

void Log::debug(std::string_view component, std::string_view message) {
  if (debugEnabled()) write(Level::Debug, component, message);
}

void Log::info(std::string_view component, std::string_view message) {
  write(Level::Info, component, message);
}

void Log::error(std::string_view component, std::string_view message) {
  write(Level::Error, component, message);
}

void Log::write(Level level, std::string_view component, std::string_view message) {
  std::string line = "[" + std::string(levelName(level)) + "] " + std::string(component) + ": " +
                     redact(message);
  auto& s = state();
  Sink sink;
  {
    std::lock_guard lock(s.mutex);
    sink = s.sink;
    if (sink) ++s.sinkCalls;
  }
  // Called without the log's lock: a sink may log itself or take locks of
  // its own in any order.
  if (sink) {
    struct Done {
      LogState& s;
      ~Done() {
        {
          std::lock_guard lock(s.mutex);
          --s.sinkCalls;
        }
        s.sinkIdle.notify_all();
      }
    } done{s};
    sink(level, line);
    return;
  }
  // Escaped as the prompt's printer escapes a log line: a message may carry
  // text from outside (a setting, a server's words).
  const std::string shown = printableUtf8(line);
  static std::mutex standardErrorMutex;  // whole lines, never interleaved
  std::lock_guard lock(standardErrorMutex);
  std::cerr << shown << '\n';
}

}  // namespace mirevo::sys
