/*
 * Builds a zone either from a fixed "UTC±hh:mm" name or from the first 32-bit block of a TZif file
 * under the zone folder, kept as a base offset plus a list of (moment, offset) transitions.
 * `offsetAt` binary-searches that list, and the text helpers add the offset to a UTC moment and
 * split it into a calendar date and a time of day. `device` parses each TIME_ZONE value once and
 * keeps it for the process. A zone that cannot be read has offset 0 and `isKnown` false.
 */
#include "platform/sys/TimeZone.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace mirevo::sys {

const Setting kTimeZone{"TIME_ZONE", "Asia/Shanghai"};

namespace {

constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";

int32_t readBig32(const unsigned char* p) {
  // Big-endian, read as signed, as TZif stores its times and offsets.
  return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
}

// A zone name names a file below the zone folder and nothing else.
bool isSafeZoneName(const std::string& name) {
  // Rejecting a leading '/' and any ".." keeps the joined path below the zone folder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
           c == '-' || c == '+';
  });
}

// "UTC", "UTC+8", "UTC+08:00", "UTC-05:30".
std::optional<int32_t> fixedOffset(const std::string& name) {
  if (name == "UTC" || name == "GMT") return 0;
  if (name.size() < 5 || name.compare(0, 3, "UTC") != 0 || (name[3] != '+' && name[3] != '-')) return std::nullopt;
  int hours = 0;
  int minutes = 0;
  char tail = 0;
  // `read` is 1 for "UTC+8" and 2 for "UTC-05:30". A character after the minutes makes it 3, which
  // is rejected. For "UTC-05:30", 5*3600+30*60 = 19800, negated to -19800.
  const int read = std::sscanf(name.c_str() + 4, "%2d:%2d%c", &hours, &minutes, &tail);
  if (read < 1 || read > 2 || hours > 14 || minutes > 59) return std::nullopt;
  const int32_t offset = hours * 3600 + minutes * 60;
  return name[3] == '-' ? -offset : offset;
}

}  // namespace

TimeZone TimeZone::fixed(int32_t offsetSeconds, std::string name) {
  TimeZone zone;
  zone.name_ = std::move(name);
  zone.baseOffset_ = offsetSeconds;
  return zone;
}

TimeZone TimeZone::named(const std::string& name) {
  if (const auto offset = fixedOffset(name)) return fixed(*offset, name);
  // Every early return below hands back this zone with offset 0 and marked unknown.
  TimeZone zone = fixed(0, name);
  zone.known_ = false;
  if (!isSafeZoneName(name)) return zone;
  std::ifstream file(kZoneFolder + name, std::ios::binary);
  // A missing file gives empty data, which fails the size check.
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The first (32-bit) block of the zone file: header, transition times,
  // their type indices, then the types (offset, dst flag, name index).
  constexpr size_t kHeader = 44;
  if (data.size() < kHeader || data[0] != 'T' || data[1] != 'Z' || data[2] != 'i' || data[3] != 'f') return zone;
  const auto count = [&](size_t at) { return static_cast<size_t>(static_cast<uint32_t>(readBig32(&data[at]))); };
  // In the TZif header, bytes 32 and 36 hold the transition count and the type count.
  const size_t transitions = count(32);
  const size_t types = count(36);
  const size_t times = kHeader;
  const size_t indices = times + transitions * 4;
  const size_t infos = indices + transitions;
  // The bounds are checked before any read, so every read below stays inside `data`. Types are
  // capped at 256 because each index is one byte.
  if (types == 0 || types > 256 || transitions > 100000 || data.size() < infos + types * 6) return zone;
  // Each type takes 6 bytes (a 4-byte offset, a dst flag and a name index); only the offset is
  // used.
  const auto offsetOfType = [&](size_t type) { return readBig32(&data[infos + type * 6]); };
  zone.baseOffset_ = offsetOfType(0);
  for (size_t i = 0; i < transitions; ++i) {
    const size_t type = data[indices + i];
    if (type >= types) return zone;
    // Kept in file order; `offsetAt` relies on the file listing transitions in ascending order.
    zone.transitions_.push_back({readBig32(&data[times + i * 4]), offsetOfType(type)});
  }
  zone.known_ = true;
  return zone;
}

const TimeZone& TimeZone::device() {
  static std::mutex mutex;
  static std::map<std::string, TimeZone> zones;
  const std::string name = kTimeZone.value();
  std::lock_guard lock(mutex);
  auto it = zones.find(name);
  // Map nodes never move, so the returned reference stays valid after later names are added.
  if (it == zones.end()) it = zones.emplace(name, named(name)).first;
  return it->second;
}

int32_t TimeZone::offsetAt(int64_t utcSeconds) const {
  // Given transitions at 100 (+3600) and 200 (0), time 150 finds 200, and the one before it gives
  // +3600. Time 100 also gives +3600, while 50 falls before the first transition and gets the base
  // offset.
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utcSeconds,
                                      [](int64_t t, const Transition& transition) { return t < transition.at; });
  return after == transitions_.begin() ? baseOffset_ : std::prev(after)->offset;
}

namespace {

std::string formatted(int64_t utcSeconds, const TimeZone& zone, const char* timeFormat) {
  using namespace std::chrono;
  const int64_t local = utcSeconds + zone.offsetAt(utcSeconds);
  // Floor division: a local time of -1 gives days = -1 and second = 86399, which is 1969-12-31
  // 23:59.
  const int64_t days = local / 86400 - (local % 86400 < 0 ? 1 : 0);
  const int64_t second = local - days * 86400;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  char text[48];
  int length = std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  if (timeFormat) {
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), timeFormat,
                  static_cast<int>(second / 3600), static_cast<int>(second % 3600 / 60));
  }
  return text;
}

}  // namespace

std::string dayText(int64_t utcSeconds, const TimeZone& zone) { return formatted(utcSeconds, zone, nullptr); }
std::string minuteText(int64_t utcSeconds, const TimeZone& zone) {
  return formatted(utcSeconds, zone, " %02d:%02d");
}
std::string compactMinuteText(int64_t utcSeconds, const TimeZone& zone) {
  return formatted(utcSeconds, zone, " %02d%02d");
}

int64_t wallSeconds() {
  using namespace std::chrono;
  // Read through the run loop, so tests see the virtual clock.
  return duration_cast<seconds>(RunLoop::main().wallNow().time_since_epoch()).count();
}

WallTime wallTimeOf(int64_t utcSeconds) {
  return WallTime{std::chrono::duration_cast<WallTime::duration>(std::chrono::seconds(utcSeconds))};
}

}  // namespace mirevo::sys
