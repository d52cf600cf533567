#include "platform/ui/DatePicker.h"

#include <chrono>

#include "platform/sys/TimeZone.h"

namespace mirevo::ui {

DatePicker::DatePicker() : DatePicker(Rect{0, 0, 320, 216}) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(sys::RunLoop::main().wallNow()) {
  setBackgroundColor(Color::whiteColor());
}

sys::WallTime DatePicker::clamp(sys::WallTime d) const {
  if (minimumDate && d < *minimumDate) d = *minimumDate;
  if (maximumDate && d > *maximumDate) d = *maximumDate;
  return d;
}

void DatePicker::setDate(sys::WallTime date, bool) {
  date_ = clamp(date);
  setNeedsDisplay();
}

void DatePicker::userSetDate(sys::WallTime date) {
  using namespace std::chrono;
  auto secs = time_point_cast<seconds>(clamp(date));
  const int interval = std::max(1, minuteInterval) * 60;
  auto count = secs.time_since_epoch().count();
  count -= ((count % interval) + interval) % interval;
  sys::WallTime snapped{duration_cast<sys::WallTime::duration>(seconds(count))};
  // Snapping down may leave the range; the next step up is then taken.
  if (minimumDate && snapped < *minimumDate) snapped += seconds(interval);
  date_ = snapped;
  setNeedsDisplay();
  sendActionsForControlEvents(kControlEventValueChanged);
}

// The wheels read the device's zone, the one a time of day is set in, not
// the zone of the machine the stand-in runs on.
std::string DatePicker::formattedDate() const {
  const int64_t seconds = std::chrono::floor<std::chrono::seconds>(date_.time_since_epoch()).count();
  const auto& zone = sys::TimeZone::device();
  if (datePickerMode == DatePickerMode::Date) return sys::dayText(seconds, zone);
  const std::string minute = sys::minuteText(seconds, zone);
  if (datePickerMode == DatePickerMode::Time || datePickerMode == DatePickerMode::CountDownTimer) {
    return minute.substr(minute.size() - 5);
  }
  return minute;
}

}  // namespace mirevo::ui
