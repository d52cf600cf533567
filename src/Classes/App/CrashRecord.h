#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"

namespace mirevo {

// The user-information keys of a crash event: the stack frames (a list of
// texts) and, for a signal, its number.
inline constexpr const char* kUncaughtExceptionHandlerAddressesKey =
    "QZUncaughtExceptionHandlerAddressesKey";
inline constexpr const char* kUncaughtExceptionHandlerSignalKey =
    "QZUncaughtExceptionHandlerSignalKey";
// The name of a crash event made for a signal.
inline constexpr const char* kUncaughtExceptionHandlerSignalExceptionName =
    "QZUncaughtExceptionHandlerSignalExceptionName";

// One crash event as the next start reads it: a name, a reason and the
// user information under the two keys above.
struct ExceptionRecord {
  std::string name;
  std::string reason;
  Json userInfo = Json::object();
};

// The raw crash record: what the crash handlers write while the process
// dies, and the next start reads back. Plain bytes, so that a signal handler
// can write it with write(2) alone:
//   "mirevo-crash signal <n>\n" then one stack frame per line, or
//   "mirevo-crash exception <name bytes> <reason bytes>\n<name><reason>\n"
//   then one stack frame per line.
namespace crash_record {
inline constexpr std::string_view kMagic = "mirevo-crash ";
inline constexpr std::string_view kSignal = "signal ";
inline constexpr std::string_view kException = "exception ";
inline constexpr int kMaxSignal = 64;

// The record a raw file holds, or nothing when it holds no crash (empty,
// unknown, cut short before its stack). Texts are made valid UTF-8.
std::optional<ExceptionRecord> parse(std::string_view raw);
}  // namespace crash_record

}  // namespace mirevo
