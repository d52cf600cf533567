#include "platform/sys/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>
#include <regex>

#include "platform/sys/Settings.h"

namespace mirevo::sys {
namespace {

struct LogState {
  std::mutex mutex;
  Log::Sink sink;
  std::optional<bool> debugOverride;
};

LogState& state() {
  static LogState s;
  return s;
}

// Field names whose values are secrets: matched as a part of the key, any case.
constexpr const char* kSecretKeyPattern =
    R"((?:pin|pwd|passw|ticket|token|secret|salt|key|sign|session|cookie|a2|smscode|verifycode|authcode|uuid|mobile|phone|tel))";

const std::regex& quotedPattern() {
  static const std::regex re(std::string(R"re(("[A-Za-z0-9_]*)re") + kSecretKeyPattern +
                                 R"re([A-Za-z0-9_]*"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\s]+))re",
                             std::regex::icase);
  return re;
}

const std::regex& plainPattern() {
  static const std::regex re(std::string(R"re((\b[A-Za-z0-9_]*)re") + kSecretKeyPattern +
                                 R"re([A-Za-z0-9_]*\s*[=:]\s*)([^&,;\s"}]+))re",
                             std::regex::icase);
  return re;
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
  std::string out = std::regex_replace(std::string(text), quotedPattern(), "$1\"***\"");
  return std::regex_replace(out, plainPattern(), "$1***");
}

void Log::setSinkForTesting(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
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
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace mirevo::sys
