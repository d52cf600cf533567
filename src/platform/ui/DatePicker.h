#pragma once

#include <optional>
#include <string>

#include "platform/sys/RunLoop.h"
#include "platform/ui/Control.h"

namespace mirevo::ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Wheels for a date and/or time. The date stays between the minimum and
// maximum; a user's choice (the driver) falls on the minute interval and
// sends value-changed. Times show in the device's time zone.
class DatePicker : public Control {
 public:
  DatePicker();
  explicit DatePicker(const Rect& frame);

  DatePickerMode datePickerMode = DatePickerMode::DateAndTime;
  int minuteInterval = 1;
  std::optional<sys::WallTime> minimumDate;
  std::optional<sys::WallTime> maximumDate;

  sys::WallTime date() const { return date_; }
  void setDate(sys::WallTime date, bool animated = false);
  // A user's spin to `date`: clamped, put on the interval, value-changed.
  void userSetDate(sys::WallTime date);

  // "HH:mm", "yyyy-MM-dd" or "yyyy-MM-dd HH:mm" by mode, in the device's zone.
  std::string formattedDate() const;
  std::optional<std::string> displayedText() const override { return formattedDate(); }

 private:
  sys::WallTime clamp(sys::WallTime d) const;
  sys::WallTime date_;
};

}  // namespace mirevo::ui
