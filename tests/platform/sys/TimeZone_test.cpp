// The device's time zone: zone files, fixed offsets, names that cannot be
// read, and the calendar texts of a moment in a zone.
#include "platform/sys/TimeZone.h"

#include <gtest/gtest.h>

namespace mirevo::sys {
namespace {

// 2026-12-15 02:30 UTC; 2026-07-01 12:00 UTC.
constexpr int64_t kWinter = 1797301800;
// The two moments fall on opposite sides of the daylight-saving change in America/New_York.
constexpr int64_t kSummer = 1782907200;

// Each case gives a zone name, a moment, the expected offset in seconds and whether the name is
// known; a name that is not known gives offset 0.
TEST(TimeZone, OffsetsComeFromZoneFilesOrFixedNames) {
  struct Case {
    const char* name;
    int64_t at;
    int32_t offset;
    bool known;
  };
  // New York is 5 hours behind UTC in December and 4 hours behind in July, so the offset depends
  // on the moment. Names shaped like paths, the empty string and UTC+25:00 are all not known.
  const Case cases[] = {
      {"Asia/Shanghai", kWinter, 8 * 3600, true},
      {"America/New_York", kWinter, -5 * 3600, true},
      {"America/New_York", kSummer, -4 * 3600, true},
      {"UTC", kWinter, 0, true},
      {"UTC+05:30", kWinter, 5 * 3600 + 1800, true},
      {"UTC-3", kWinter, -3 * 3600, true},
      {"UTC+25:00", kWinter, 0, false},
      {"Nowhere/City", kWinter, 0, false},
      {"../../etc/passwd", kWinter, 0, false},
      {"/etc/localtime", kWinter, 0, false},
      {"", kWinter, 0, false},
  };
  for (const auto& c : cases) {
    const auto zone = TimeZone::named(c.name);
    EXPECT_EQ(zone.offsetAt(c.at), c.offset) << c.name;
    EXPECT_EQ(zone.isKnown(), c.known) << c.name;
  }
}

TEST(TimeZone, CalendarTextsFollowTheZone) {
  const auto shanghai = TimeZone::named("Asia/Shanghai");
  EXPECT_EQ(dayText(kWinter, shanghai), "2026-12-15");
  EXPECT_EQ(minuteText(kWinter, shanghai), "2026-12-15 10:30");
  // Same minute as above, with the colon dropped between hour and minute.
  EXPECT_EQ(compactMinuteText(kWinter, shanghai), "2026-12-15 1030");
  const auto west = TimeZone::fixed(-5 * 3600);
  // 02:30 UTC minus 5 hours is 21:30 on the 14th.
  EXPECT_EQ(minuteText(kWinter, west), "2026-12-14 21:30") << "the day before, west of UTC";
  EXPECT_EQ(minuteText(0, TimeZone::fixed(0)), "1970-01-01 00:00");
}

TEST(TimeZone, TheDeviceZoneIsTheSetting) {
  EXPECT_EQ(TimeZone::device().name(), "Asia/Shanghai");
  Settings::overrideForTesting("TIME_ZONE", "UTC-3");
  EXPECT_EQ(TimeZone::device().offsetAt(kWinter), -3 * 3600);
  // nullopt removes the override, and the device zone goes back to +8 hours.
  Settings::overrideForTesting("TIME_ZONE", std::nullopt);
  EXPECT_EQ(TimeZone::device().offsetAt(kWinter), 8 * 3600);
}

}  // namespace
}  // namespace mirevo::sys
