#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace mirevo {

// Hears the time the hour-and-minute panel hands back.
class OrderPickerDelegate {
 public:
  virtual ~OrderPickerDelegate() = default;
  virtual void sendBackTime(const std::string&) {}
};

// One selectable hour of the ordering windows: its minute is the first
// (flag "1") or last (flag "0") minute the hour offers.
struct PickerHour {
  std::string hour;    // "%d"
  std::string minute;  // "%.2d"
  std::string flag;    // "1" first or middle hour, "0" last hour
  friend bool operator==(const PickerHour&, const PickerHour&) = default;
};

namespace order_picker {
// The hours of windows written "HHmm-HHmm" in list order; closed ("0-0"),
// unreadable and reversed windows give none.
std::vector<PickerHour> hoursOf(const std::vector<std::string>& windows);
// The minute wheel's titles for an hour, in five-minute steps.
std::vector<std::string> minuteTitles(const PickerHour& hour);
}  // namespace order_picker

// A two-wheel hour-and-minute panel over the ordering windows. Without
// any selectable hour "done" hands nothing back.
class OrderConfirmPickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  static std::shared_ptr<OrderConfirmPickerView> initWithFrame(const ui::Rect& frame,
                                                               const std::vector<std::string>& windows);
  explicit OrderConfirmPickerView(const ui::Rect& frame);

  std::vector<PickerHour> dataArr;
  std::vector<std::string> selectArr;
  std::weak_ptr<OrderPickerDelegate> delegate;
  std::shared_ptr<ui::PickerView> picker;
  int selectedHourRow = 0;

  void loadDataWithArr(const std::vector<std::string>& windows);
  void cancelDown();
  void confirmDown();

  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView& view, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView& view, int row, int component) override;
  void didSelectRow(ui::PickerView& view, int row, int component) override;

 private:
  void build();
  void slideAway(std::function<void()> then);
  std::shared_ptr<ui::Button> cancelButton_;
  std::shared_ptr<ui::Button> doneButton_;
};

}  // namespace mirevo
