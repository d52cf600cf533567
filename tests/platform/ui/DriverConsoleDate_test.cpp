// The console's date command: it sets the shown date picker to a time of
// the day it shows, in the device's zone, within the picker's range; when
// the wheel comes to rest on another time than the one asked, the answer
// names where.
#include <gtest/gtest.h>

#include "platform/sys/Settings.h"
#include "platform/sys/TimeZone.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DriverConsole.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class DriverConsoleDate : public testing::UiTest {
 protected:
  static std::string shown(sys::WallTime at) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
    return sys::minuteText(seconds, sys::TimeZone::device());
  }
  // A shown time wheel in five-minute steps, from `earliest` to `latest`
  // (seconds since 1970), resting on the earliest.
  std::shared_ptr<DatePicker> showWheel(int64_t earliest, int64_t latest) {
    auto picker = std::make_shared<DatePicker>(Rect{0, 300, 320, 216});
    picker->datePickerMode = DatePickerMode::Time;
    picker->minuteInterval = 5;
    picker->minimumDate = sys::wallTimeOf(earliest);
    picker->maximumDate = sys::wallTimeOf(latest);
    picker->setDate(*picker->minimumDate);
    rootView()->addSubview(picker);
    driver.settle();
    return picker;
  }
  DriverConsole console{driver};
};

TEST_F(DriverConsoleDate, PicksATimeOfTheShownDay) {
  EXPECT_EQ(console.run("date 10:30"), "error: no date picker is visible");
  // 2026-12-15 10:35 to 14:00 in Shanghai.
  auto picker = showWheel(1797302100, 1797314400);
  struct Case {
    const char* command;
    const char* reply;
    const char* shown;
  };
  const Case cases[] = {
      {"date 11:00", "ok", "2026-12-15 11:00"},
      {"date 12:07", "date: 12:05, the nearest it offers before 12:07", "2026-12-15 12:05"},
      {"date 12:03", "date: 12:00, the nearest it offers before 12:03", "2026-12-15 12:00"},
      {"date 12:04", "date: 12:00, the nearest it offers before 12:04", "2026-12-15 12:00"},
      {"date 12:05", "ok", "2026-12-15 12:05"},
      {"date 09:00", "date: 10:35, the earliest it offers", "2026-12-15 10:35"},
      {"date 10:33", "date: 10:35, the earliest it offers", "2026-12-15 10:35"},
      {"date 10:35", "ok", "2026-12-15 10:35"},
      {"date 13:55", "ok", "2026-12-15 13:55"},
      {"date 14:00", "ok", "2026-12-15 14:00"},
      {"date 14:05", "date: 14:00, the latest it offers", "2026-12-15 14:00"},
      {"date 10:35", "ok", "2026-12-15 10:35"},
      {"date 23:59", "date: 14:00, the latest it offers", "2026-12-15 14:00"},
      {"date 24:00", "error: date <HH:mm>", "2026-12-15 14:00"},
      {"date 9:00", "error: date <HH:mm>", "2026-12-15 14:00"},
      {"date", "error: date <HH:mm>", "2026-12-15 14:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(console.run(c.command), c.reply) << c.command;
    EXPECT_EQ(shown(picker->date()), c.shown) << c.command;
  }
  bool listed = false;
  for (const auto& usage : DriverConsole::usages()) listed = listed || usage == "date <HH:mm>";
  EXPECT_TRUE(listed);
}

// Ends off the five-minute steps (a window from 10:32 to 13:58): the wheel
// offers the steps between them, and the answer says where it rests.
TEST_F(DriverConsoleDate, NamesTheStepTheWheelRestsOnBetweenEndsOffTheSteps) {
  // 2026-12-15 10:32 to 13:58 in Shanghai.
  auto picker = showWheel(1797301920, 1797314280);
  struct Case {
    const char* command;
    const char* reply;
  };
  const Case cases[] = {
      {"date 10:00", "date: 10:35, the earliest it offers"},
      {"date 10:32", "date: 10:35, the earliest it offers"},
      {"date 10:34", "date: 10:35, the earliest it offers"},
      {"date 10:35", "ok"},
      {"date 11:11", "date: 11:10, the nearest it offers before 11:11"},
      {"date 13:55", "ok"},
      {"date 13:58", "date: 13:55, the latest it offers"},
      {"date 13:57", "date: 13:55, the nearest it offers before 13:57"},
      {"date 14:00", "date: 13:55, the latest it offers"},
  };
  for (const auto& c : cases) {
    const std::string reply = console.run(c.command);
    EXPECT_EQ(reply, c.reply) << c.command;
    // The answer names what the wheel shows.
    if (reply != "ok") {
      EXPECT_EQ(reply.substr(6, 5), picker->formattedDate()) << c.command;
    } else {
      EXPECT_EQ(picker->formattedDate(), std::string(c.command).substr(5)) << c.command;
    }
  }
}

TEST_F(DriverConsoleDate, TheWheelShowsTheTimeOfTheDevicesZone) {
  struct Case {
    const char* zone;
    DatePickerMode mode;
    const char* shown;
  };
  // The picker starts at 2026-12-15 02:35 UTC: the 15th in Shanghai and on
  // Kiritimati (UTC+14), still the 14th at UTC-03:30.
  const Case cases[] = {
      {"Asia/Shanghai", DatePickerMode::Time, "12:00"},
      {"Pacific/Kiritimati", DatePickerMode::DateAndTime, "2026-12-15 12:00"},
      {"UTC-03:30", DatePickerMode::DateAndTime, "2026-12-14 12:00"},
      {"UTC-03:30", DatePickerMode::Date, "2026-12-14"},
  };
  for (const auto& c : cases) {
    sys::Settings::overrideForTesting("TIME_ZONE", c.zone);
    auto picker = std::make_shared<DatePicker>(Rect{0, 300, 320, 216});
    picker->datePickerMode = c.mode;
    picker->setDate(sys::wallTimeOf(1797302100));
    rootView()->addSubview(picker);
    driver.settle();
    EXPECT_EQ(console.run("date 12:00"), "ok") << c.zone;
    EXPECT_EQ(picker->formattedDate(), c.shown) << c.zone;
    EXPECT_NE(driver.dump().find(c.shown), std::string::npos) << c.zone;
    picker->removeFromSuperview();
  }
}

}  // namespace
}  // namespace mirevo::ui
