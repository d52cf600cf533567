// The hour-and-minute panel: hours of the ordering windows, minute wheels,
// and the time it hands back.
#include "Classes/Takeaway/OrderConfirmPickerView.h"

#include <gtest/gtest.h>

#include "platform/sys/RunLoop.h"

namespace mirevo::testing {
namespace {

// Each PickerHour becomes "hour:minute/flag " with a trailing space, so a whole list compares as
// one string and an empty list gives "". For example, {10, 30, 1} gives "10:30/1 ".
std::string hoursText(const std::vector<PickerHour>& hours) {
  std::string text;
  for (const auto& h : hours) text += h.hour + ":" + h.minute + "/" + h.flag + " ";
  return text;
}

TEST(HourPicker, WindowsGiveTheirHoursInOrder) {
  struct Case {
    std::vector<std::string> windows;
    const char* hours;
  };
  // Going by the expected strings, a window gives its start hour with the start minute and flag 1,
  // then each later whole hour at :00 with flag 1, then its end hour with the end minute and flag
  // 0. For "1030-1230" that is 10:30, 11:00 and 12:30, with no separate 12:00. When start and end
  // share an hour, as in "1032-1040", only the start appears. A "0-0" window, a reversed window,
  // colons, letters or a missing dash add nothing, and so does an empty list.
  const Case cases[] = {
      {{"1030-1230"}, "10:30/1 11:00/1 12:30/0 "},
      {{"0-0", "1700-1900"}, "17:00/1 18:00/1 19:00/0 "},
      {{"1030-1130", "1700-1800"}, "10:30/1 11:30/0 17:00/1 18:00/0 "},
      {{"1400-1030"}, ""},
      {{"10:30-12:00", "abcd-1200", "1030"}, ""},
      {{"1032-1040"}, "10:32/1 "},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hoursText(order_picker::hoursOf(c.windows)), c.hours);
}

TEST(HourPicker, MinuteWheelsKeepTheStartOffsetAndStopAtTheEnd) {
  using Titles = std::vector<std::string>;
  // The input is {hour, minute, flag}. A flag-1 hour counts up by five from its own start minute,
  // so 32 gives 32 through 52. A flag-0 end hour counts from 00 up to and including its end
  // minute, so 30 gives seven titles. A flag-1 hour starting at 00 gives the twelve titles of a
  // full hour.
  EXPECT_EQ(order_picker::minuteTitles({"10", "32", "1"}), (Titles{"32", "37", "42", "47", "52"}));
  EXPECT_EQ(order_picker::minuteTitles({"12", "30", "0"}), (Titles{"00", "05", "10", "15", "20", "25", "30"}));
  EXPECT_EQ(order_picker::minuteTitles({"11", "00", "1"}).size(), 12u);
}

// Each sendBackTime call is kept in order, so the test can check both how many times were handed
// back and what they were.
class HeardTime : public OrderPickerDelegate {
 public:
  void sendBackTime(const std::string& time) override { times.push_back(time); }
  std::vector<std::string> times;
};

TEST(HourPicker, DoneHandsBackTheChosenTimeAfterTheSlide) {
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  auto panel = OrderConfirmPickerView::initWithFrame({0, 300, 320, 260}, {"1030-1230"});
  parent->addSubview(panel);
  auto heard = std::make_shared<HeardTime>();
  panel->delegate = heard;
  // A new panel starts on the first hour at that hour's own start minute.
  EXPECT_EQ(panel->selectArr, (std::vector<std::string>{"10", "30"}));
  // Row 2 of wheel 0 is the third hour, "12", and choosing it resets the minute to "00". The
  // minute wheel then holds the end hour's titles 00, 05, 10, 15 and so on.
  panel->didSelectRow(*panel->picker, 2, 0);
  EXPECT_EQ(panel->selectArr, (std::vector<std::string>{"12", "00"}));
  // Row 2 of wheel 1 is "10", so the time handed back is "12:10".
  panel->didSelectRow(*panel->picker, 2, 1);
  panel->confirmDown();
  EXPECT_TRUE(heard->times.empty()) << "only once the panel has slid away";
  // The delegate hears the time only after the slide animation runs. At that point the panel's top
  // sits at the parent's height of 568, just below the visible area.
  sys::RunLoop::main().advance(sys::Seconds(1));
  EXPECT_EQ(heard->times, std::vector<std::string>{"12:10"});
  EXPECT_DOUBLE_EQ(panel->frame().origin.y, 568);

  // A "0-0" window gives no hours, so confirming hands back nothing and the count stays at the one
  // time heard earlier.
  auto empty = OrderConfirmPickerView::initWithFrame({0, 300, 320, 260}, {"0-0"});
  parent->addSubview(empty);
  empty->delegate = heard;
  empty->confirmDown();
  sys::RunLoop::main().advance(sys::Seconds(1));
  EXPECT_EQ(heard->times.size(), 1u) << "no hour, no time";
}

}  // namespace
}  // namespace mirevo::testing
