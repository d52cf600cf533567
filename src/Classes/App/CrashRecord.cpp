/*
 * Reads the raw crash record written by the crash handlers back into an ExceptionRecord. The
 * record is the magic prefix, then a signal header or an exception header with byte counts, then
 * stack frames one per line. Any malformed header gives nothing rather than a partial record.
 */
#include "Classes/App/CrashRecord.h"

#include <charconv>

#include "Common/codec/Utf8.h"
#include "platform/sys/Bundle.h"

namespace mirevo::crash_record {
namespace {

// Reads a decimal number ending at `end` (the first byte that is no digit);
// nothing for no digits or an absurd length.
std::optional<size_t> readNumber(std::string_view& text, char end) {
  const auto stop = text.find(end);
  // At most nine digits, which keeps the value far below any size_t overflow; a delimiter at the
  // start (no digits) or a missing delimiter also fails.
  if (stop == 0 || stop == std::string_view::npos || stop > 9) return std::nullopt;
  size_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + stop, value);
  // Every byte before the delimiter must be a digit; "1x " is rejected.
  if (ec != std::errc() || ptr != text.data() + stop) return std::nullopt;
  text.remove_prefix(stop + 1);
  return value;
}

bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

Json framesOf(std::string_view text) {
  Json frames = Json::array();
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    // Blank lines are skipped and each frame is made valid UTF-8; a last line without a newline
    // still counts.
    if (!line.empty()) frames.push_back(codec::makeValidUtf8(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return frames;
}

std::string signalReason(size_t signal) {
  // The format may be translated; the stand-in's table gives it back as it is.
  const std::string format = sys::Bundle::mainBundle().localizedString("Signal %d was raised.");
  const auto at = format.find("%d");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + std::to_string(signal) + format.substr(at + 2);
}

}  // namespace

std::optional<ExceptionRecord> parse(std::string_view raw) {
  if (!consume(raw, kMagic)) return std::nullopt;
  ExceptionRecord record;
  if (consume(raw, kSignal)) {
    const auto signal = readNumber(raw, '\n');
    // Signals 1 to 64 only; 0 or a larger number rejects the record.
    if (!signal || *signal == 0 || *signal > static_cast<size_t>(kMaxSignal)) return std::nullopt;
    record.name = kUncaughtExceptionHandlerSignalExceptionName;
    record.reason = signalReason(*signal);
    record.userInfo[kUncaughtExceptionHandlerSignalKey] = *signal;
  } else if (consume(raw, kException)) {
    const auto nameBytes = readNumber(raw, ' ');
    if (!nameBytes) return std::nullopt;
    const auto reasonBytes = readNumber(raw, '\n');
    // Checked in this order so raw.size() - nameBytes cannot wrap. Example: "exception 3
    // 5\nErroops!\nf1" leaves "Erroops!\nf1", giving name "Err", reason "oops!" and frames ["f1"].
    if (!reasonBytes || *nameBytes > raw.size() || *reasonBytes > raw.size() - *nameBytes)
      return std::nullopt;
    record.name = codec::makeValidUtf8(raw.substr(0, *nameBytes));
    record.reason = codec::makeValidUtf8(raw.substr(*nameBytes, *reasonBytes));
    raw.remove_prefix(*nameBytes + *reasonBytes);
    // The texts must be followed by a newline; a record cut off inside them fails.
    if (!consume(raw, "\n")) return std::nullopt;
  } else {
    return std::nullopt;
  }
  record.userInfo[kUncaughtExceptionHandlerAddressesKey] = framesOf(raw);
  return record;
}

}  // namespace mirevo::crash_record
