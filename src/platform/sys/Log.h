#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace mirevo::sys {

// The application's log. Debug lines are written only while the DEBUG_LOG
// setting is on; every line passes through `redact` first, so pins,
// passwords, tickets, tokens and keys never reach it.
class Log {
 public:
  enum class Level { Debug, Info, Error };
  using Sink = std::function<void(Level, const std::string& line)>;

  static void debug(std::string_view component, std::string_view message);
  static void info(std::string_view component, std::string_view message);
  static void error(std::string_view component, std::string_view message);

  static bool debugEnabled();
  static void setDebugEnabledForTesting(bool enabled);

  // Masks the values of sensitive fields in "k=v", "k: v" and JSON "k":"v" forms.
  static std::string redact(std::string_view text);

  // Replaces the sink (standard error by default); an empty sink restores it.
  // Once this returns, the old sink runs nowhere any more. The application
  // installs its terminal's printer, so a log line never shares a line with
  // what the prompt prints.
  static void setSink(Sink sink);
  static void setSinkForTesting(Sink sink) { setSink(std::move(sink)); }

 private:
  static void write(Level level, std::string_view component, std::string_view message);
};

}  // namespace mirevo::sys
