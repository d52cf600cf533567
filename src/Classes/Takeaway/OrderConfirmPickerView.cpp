/*
 * Turns ordering windows written "HHmm-HHmm" into hour rows and serves them to a two-wheel picker.
 * hoursOf expands each window into one PickerHour per hour, and minuteTitles derives the minute
 * wheel for the hour chosen. initWithFrame builds the wheels and buttons, then loads the windows.
 * The view is its picker's data source and delegate, so selectedHourRow, written by didSelectRow,
 * decides what the minute wheel shows. selectArr holds the hour and minute text chosen so far, and
 * "done" slides the panel away before handing "H:MM" to the weak delegate.
 */
#include "Classes/Takeaway/OrderConfirmPickerView.h"

#include <cstdio>

namespace mirevo {

namespace order_picker {

namespace {

// Zero-pads to at least two digits: 5 gives "05", 30 gives "30".
std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

// "HHmm" as hour and minute; none for anything else.
std::optional<std::pair<int, int>> hourAndMinute(const std::string& text) {
  // Exactly four digits are required, so "930" or "09:30" give none. Hours above 23 or minutes
  // above 59 also give none.
  if (text.size() != 4) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int hour = std::stoi(text.substr(0, 2));
  const int minute = std::stoi(text.substr(2, 2));
  if (hour > 23 || minute > 59) return std::nullopt;
  return std::pair{hour, minute};
}

}  // namespace

std::vector<PickerHour> hoursOf(const std::vector<std::string>& windows) {
  std::vector<PickerHour> hours;
  for (const auto& window : windows) {
    const auto dash = window.find('-');
    if (dash == std::string::npos) continue;
    const std::string startText = window.substr(0, dash);
    const std::string endText = window.substr(dash + 1);
    // A "0-0" window is closed and adds no hours.
    if (startText == "0" && endText == "0") continue;
    const auto start = hourAndMinute(startText);
    const auto end = hourAndMinute(endText);
    // A window ending in an earlier hour than it starts adds nothing. One starting and ending in
    // the same hour adds a single first-hour row.
    if (!start || !end || start->first > end->first) continue;
    // Example: "0930-1145" gives 9 with "30" and flag "1", then 10 with "00" and flag "1", then 11
    // with "45" and flag "0".
    for (int h = start->first; h <= end->first; ++h) {
      if (h == start->first) {
        hours.push_back({std::to_string(h), twoDigits(start->second), "1"});
      } else if (h == end->first) {
        hours.push_back({std::to_string(h), twoDigits(end->second), "0"});
      } else {
        hours.push_back({std::to_string(h), "00", "1"});
      }
    }
  }
  return hours;
}

std::vector<std::string> minuteTitles(const PickerHour& hour) {
  const int m = std::stoi(hour.minute);
  std::vector<std::string> titles;
  // A first or middle hour counts up from its minute to the end of the hour: minute 30 gives
  // (60-30)/5 = 6 rows, 30 to 55. A last hour counts from 00 up to its minute: 45 gives 45/5+1 =
  // 10 rows, 00 to 45.
  if (hour.flag == "1") {
    for (int row = 0; row < (60 - m) / 5; ++row) titles.push_back(twoDigits(row * 5 + m));
  } else {
    for (int row = 0; row < m / 5 + 1; ++row) titles.push_back(twoDigits(row * 5));
  }
  return titles;
}

}  // namespace order_picker

OrderConfirmPickerView::OrderConfirmPickerView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<OrderConfirmPickerView> OrderConfirmPickerView::initWithFrame(const ui::Rect& frame,
                                                                              const std::vector<std::string>& windows) {
  auto panel = std::make_shared<OrderConfirmPickerView>(frame);
  panel->build();
  panel->loadDataWithArr(windows);
  return panel;
}

void OrderConfirmPickerView::build() {
  const double width = bounds().width();
  picker = std::make_shared<ui::PickerView>(ui::Rect{0, 40, width, bounds().height() - 40});
  picker->showsSelectionIndicator = true;
  // The panel itself feeds the picker, so the picker's queries reach numberOfRowsInComponent,
  // titleForRow and didSelectRow below.
  picker->dataSource = std::static_pointer_cast<ui::PickerViewDataSource>(self<OrderConfirmPickerView>());
  picker->delegate = std::static_pointer_cast<ui::PickerViewDelegate>(self<OrderConfirmPickerView>());
  addSubview(picker);
  cancelButton_ = std::make_shared<ui::Button>(ui::Rect{10, 5, 60, 30}, ui::ButtonType::System);
  cancelButton_->setTitle("cancel");
  cancelButton_->setTitleColor(ui::Color::blackColor());
  cancelButton_->addTarget(self<OrderConfirmPickerView>(), &OrderConfirmPickerView::cancelDown,
                           ui::kControlEventTouchUpInside);
  doneButton_ = std::make_shared<ui::Button>(ui::Rect{width - 70, 5, 60, 30}, ui::ButtonType::System);
  doneButton_->setTitle("done");
  doneButton_->setTitleColor(ui::Color::blackColor());
  doneButton_->addTarget(self<OrderConfirmPickerView>(), &OrderConfirmPickerView::confirmDown,
                         ui::kControlEventTouchUpInside);
  addSubview(cancelButton_);
  addSubview(doneButton_);
}

void OrderConfirmPickerView::loadDataWithArr(const std::vector<std::string>& windows) {
  const auto hours = order_picker::hoursOf(windows);
  // This appends rather than replaces, so a second call adds its hours after the earlier ones.
  dataArr.insert(dataArr.end(), hours.begin(), hours.end());
  if (!dataArr.empty()) {
    const auto& first = dataArr.front();
    // The starting choice is the first hour with its own minute, which matches the first row of
    // each wheel.
    selectArr = {first.hour, std::stoi(first.minute) == 0 ? "00" : first.minute};
  }
  picker->reloadAllComponents();
}

int OrderConfirmPickerView::numberOfRowsInComponent(ui::PickerView&, int component) {
  // The minute wheel's row count comes from the hour row last chosen. An out-of-range row gives an
  // empty wheel.
  if (component == 0) return static_cast<int>(dataArr.size());
  if (selectedHourRow < 0 || static_cast<size_t>(selectedHourRow) >= dataArr.size()) return 0;
  return static_cast<int>(order_picker::minuteTitles(dataArr[static_cast<size_t>(selectedHourRow)]).size());
}

std::optional<std::string> OrderConfirmPickerView::titleForRow(ui::PickerView&, int row, int component) {
  if (row < 0) return std::nullopt;
  if (component == 0) {
    return static_cast<size_t>(row) < dataArr.size() ? std::optional(dataArr[static_cast<size_t>(row)].hour)
                                                       : std::nullopt;
  }
  // A negative selectedHourRow becomes a very large size_t here, so it also gives no title.
  if (static_cast<size_t>(selectedHourRow) >= dataArr.size()) return std::nullopt;
  const auto titles = order_picker::minuteTitles(dataArr[static_cast<size_t>(selectedHourRow)]);
  return static_cast<size_t>(row) < titles.size() ? std::optional(titles[static_cast<size_t>(row)]) : std::nullopt;
}

void OrderConfirmPickerView::didSelectRow(ui::PickerView& view, int row, int component) {
  if (component == 0) {
    if (row < 0 || static_cast<size_t>(row) >= dataArr.size()) return;
    // The minute wheel is rebuilt for the new hour and reset to its first row. selectArr is set to
    // that row's title: the hour's own minute for flag "1", "00" for the last hour.
    selectedHourRow = row;
    view.reloadComponent(1);
    view.selectRow(0, 1, true);
    const auto& hour = dataArr[static_cast<size_t>(row)];
    selectArr = {hour.hour, hour.flag == "1" ? hour.minute : "00"};
    return;
  }
  // A minute pick replaces only the minute, and only once an hour pair exists.
  if (const auto title = titleForRow(view, row, 1); title && selectArr.size() == 2) selectArr[1] = *title;
}

void OrderConfirmPickerView::slideAway(std::function<void()> then) {
  auto parent = superview();
  // With no parent there is nothing to animate, so then runs at once.
  if (!parent) {
    if (then) then();
    return;
  }
  // The target frame sits just below the parent's bottom edge, inset 10 on each side, so the
  // animation slides the panel out of view.
  const ui::Rect below{10, parent->bounds().height(), parent->bounds().width() - 20, frame().height()};
  auto me = self();
  // then runs in the completion, after the 0.4-second slide.
  ui::View::animate(0.4, [me, below] { me->setFrame(below); }, [then](bool) {
    if (then) then();
  });
}

void OrderConfirmPickerView::cancelDown() { slideAway(nullptr); }

void OrderConfirmPickerView::confirmDown() {
  // selectArr has two entries only once an hour is loaded, so with no hours "done" only slides the
  // panel away.
  if (selectArr.size() != 2) {
    slideAway(nullptr);
    return;
  }
  const std::string chosen = selectArr[0] + ":" + selectArr[1];
  // The delegate is held weakly and looked up after the slide; if it is gone by then, nothing is
  // handed back. Example: hour "9" and minute "30" send "9:30".
  slideAway([weak = delegate, chosen] {
    if (auto listener = weak.lock()) listener->sendBackTime(chosen);
  });
}

}  // namespace mirevo
