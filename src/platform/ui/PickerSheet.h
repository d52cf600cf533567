#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sys/RunLoop.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class Button;
class Label;
class PickerView;

// A bottom sheet holding a date picker or a picker view under a bar with
// "Cancel", a title and "Done", over a dimmed screen. Done hands the choice
// to the caller and closes the sheet; Cancel only closes it.
class PickerSheet : public View {
 public:
  static constexpr double kBarHeight = 44;
  static constexpr double kPickerHeight = 216;

  static std::shared_ptr<PickerSheet> withDatePicker(std::string title, DatePickerMode mode, sys::WallTime selected,
                                                     std::function<void(sys::WallTime)> onDone,
                                                     std::function<void()> onCancel = {});
  // The caller makes itself the picker view's data source and delegate
  // (pickerView()) before showing the sheet.
  static std::shared_ptr<PickerSheet> withPickerView(std::string title, std::function<void(PickerView&)> onDone,
                                                     std::function<void()> onCancel = {});

  const std::string& title() const { return title_; }
  const std::shared_ptr<DatePicker>& datePicker() const { return datePicker_; }
  const std::shared_ptr<PickerView>& pickerView() const { return pickerView_; }

  void show();
  void done();
  void cancel();
  bool isVisible() const { return visible_; }

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  void build();
  void close();

  std::string title_;
  std::shared_ptr<DatePicker> datePicker_;
  std::shared_ptr<PickerView> pickerView_;
  std::function<void(sys::WallTime)> onDate_;
  std::function<void(PickerView&)> onPick_;
  std::function<void()> onCancel_;
  std::shared_ptr<Button> cancelButton_;
  std::shared_ptr<Button> doneButton_;
  std::shared_ptr<Label> titleLabel_;
  bool visible_ = false;
};

}  // namespace mirevo::ui
