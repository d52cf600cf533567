#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"

namespace mirevo::sys {

// The device's time zone (an IANA name such as "Asia/Shanghai", or "UTC").
extern const Setting kTimeZone;

// A time zone: its offset from UTC at any moment, read from the system's
// zone database; a fixed "UTC", "UTC+08:00" or "UTC-05:30" needs none. A
// name that cannot be read is UTC, so dates stay well-formed.
class TimeZone {
 public:
  static TimeZone named(const std::string& name);
  static TimeZone fixed(int32_t offsetSeconds, std::string name = "UTC");
  // The zone of the TIME_ZONE setting, read once per name.
  static const TimeZone& device();

  const std::string& name() const { return name_; }
  bool isKnown() const { return known_; }
  int32_t offsetAt(int64_t utcSeconds) const;

 private:
  struct Transition {
    int64_t at;
    int32_t offset;
  };
  std::string name_;
  bool known_ = true;
  int32_t baseOffset_ = 0;
  std::vector<Transition> transitions_;
};

// Calendar texts of a moment in a zone: "yyyy-MM-dd", "yyyy-MM-dd HH:mm" and
// "yyyy-MM-dd HHmm".
std::string dayText(int64_t utcSeconds, const TimeZone& zone);
std::string minuteText(int64_t utcSeconds, const TimeZone& zone);
std::string compactMinuteText(int64_t utcSeconds, const TimeZone& zone);
// Seconds since 1970 of the run loop's wall clock (virtual in tests).
int64_t wallSeconds();
WallTime wallTimeOf(int64_t utcSeconds);

}  // namespace mirevo::sys
