#include "platform/ui/DatePicker.h"

#include <ctime>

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

std::string DatePicker::formattedDate() const {
  const std::time_t t = std::chrono::system_clock::to_time_t(date_);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  const char* format = "%Y-%m-%d %H:%M";
  if (datePickerMode == DatePickerMode::Time || datePickerMode == DatePickerMode::CountDownTimer) format = "%H:%M";
  if (datePickerMode == DatePickerMode::Date) format = "%Y-%m-%d";
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

}  // namespace mirevo::ui
