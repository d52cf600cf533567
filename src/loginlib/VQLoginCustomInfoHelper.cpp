/*
 * Holds small conversions between texts and numbers, dates and IPv4 addresses, plus a network-type
 * label and a tap guard whose only state is the time of the last accepted tap. Dates use the
 * device's local time zone in both directions. IPv4 values keep in_addr's in-memory network byte
 * order. Failures come back as 0 or an empty optional rather than as errors.
 */
#include "loginlib/VQLoginCustomInfoHelper.h"

#include <arpa/inet.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/sys/Reachability.h"

namespace mirevo {
namespace {

// The leading decimal integer of a text (leading blanks and a sign allowed),
// clamped to 32 bits; 0 when there are no digits.
int32_t leadingInt(const std::string& part) {
  // strtoll stops at the first non-digit, so "12abc" gives 12 and "abc" gives 0; out-of-range text
  // saturates before the clamp.
  const long long v = std::strtoll(part.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Zero means no tap has been accepted yet; every caller of fastClicked in the process shares it.
double lastAcceptedTapMs = 0;

}  // namespace

uint64_t VQLoginCustomInfoHelper::getIntFromString(std::string_view text, std::string_view separator) {
  if (text.empty() || separator.empty()) return 0;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    // Every separator ends a part, so "1..2" or a trailing separator yields empty parts, which
    // read as 0.
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      break;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  if (parts.size() > 4) return 0;
  // The last part lands in the top byte; earlier parts one byte lower each.
  uint32_t value = 0;
  const size_t count = parts.size();
  for (size_t i = 0; i < count; ++i) {
    // Right-aligned: for "1.2.3", count is 3 and the shifts are 8, 16 and 24, giving 0x03020100; a
    // single part lands in the top byte alone.
    const auto shift = static_cast<unsigned>(8 * (4 - count + i));
    value |= static_cast<uint32_t>(leadingInt(parts[i])) << shift;
  }
  return value;
}

std::string VQLoginCustomInfoHelper::getNetworkType() {
  const auto monitor = sys::Reachability::reachabilityForInternetConnection();
  // A missing monitor is treated as no connection.
  const auto status = monitor ? monitor->currentReachabilityStatus() : sys::NetworkStatus::NotReachable;
  switch (status) {
    case sys::NetworkStatus::ReachableViaWiFi: return "WIFI";
    case sys::NetworkStatus::ReachableViaWWAN: return "3G";
    default: return "Newwork Not Connected";
  }
}

std::optional<std::string> VQLoginCustomInfoHelper::stringFromDate(std::optional<sys::WallTime> date) {
  if (!date) return std::nullopt;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::floor<std::chrono::seconds>(*date));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::nullopt;
  char text[32];
  // strftime returns 0 when the text does not fit the 32-byte buffer.
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return std::nullopt;
  return std::string(text);
}

std::optional<sys::WallTime> VQLoginCustomInfoHelper::dateFromString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  std::tm local{};
  const char* end = strptime(copy.c_str(), "%Y-%m-%d %H:%M:%S", &local);
  // The whole text must match the pattern; trailing characters reject it.
  if (end == nullptr || *end != '\0') return std::nullopt;
  // -1 lets mktime decide whether daylight saving applies at that local time.
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(seconds);
}

uint64_t VQLoginCustomInfoHelper::getIntFromIP4(std::string_view text) {
  if (text.empty()) return 0;
  const std::string copy(text);
  in_addr address{};
  if (inet_aton(copy.c_str(), &address) == 0) return 0;
  return address.s_addr;
}

std::optional<std::string> VQLoginCustomInfoHelper::getIP4FromInt(uint64_t value) {
  in_addr address{};
  // Only the low 32 bits count; higher bits are ignored.
  address.s_addr = static_cast<in_addr_t>(value & 0xFFFFFFFFu);
  char text[INET_ADDRSTRLEN];
  if (!inet_ntop(AF_INET, &address, text, sizeof text)) return std::nullopt;
  return std::string(text);
}

bool VQLoginCustomInfoHelper::fastClicked(double intervalMs) {
  if (intervalMs < 0) intervalMs = 500;
  const auto now = sys::RunLoop::main().wallNow().time_since_epoch();
  const double nowMs = std::chrono::duration<double, std::milli>(now).count();
  // A refused tap leaves the timestamp alone, so a burst is measured from the last accepted tap,
  // not the latest one.
  if (lastAcceptedTapMs > 0 && nowMs - lastAcceptedTapMs < intervalMs) return true;
  lastAcceptedTapMs = nowMs;
  return false;
}

}  // namespace mirevo
