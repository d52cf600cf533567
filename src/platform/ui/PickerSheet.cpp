/*
 * Builds a bottom sheet around either a date picker or a picker view, shows it through the shared
 * AlertPresenter, and closes it from Cancel or Done. The factories fill the fields and then call
 * build, which wires the buttons. visible_ guards done and cancel, so only the first of them to
 * run calls its callback, and that callback runs after the sheet has closed.
 */
#include "platform/ui/PickerSheet.h"

#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {

std::shared_ptr<PickerSheet> PickerSheet::withDatePicker(std::string title, DatePickerMode mode, sys::WallTime selected,
                                                         std::function<void(sys::WallTime)> onDone,
                                                         std::function<void()> onCancel) {
  auto sheet = std::make_shared<PickerSheet>();
  sheet->title_ = std::move(title);
  sheet->datePicker_ = std::make_shared<DatePicker>();
  sheet->datePicker_->datePickerMode = mode;
  sheet->datePicker_->setDate(selected);
  sheet->onDate_ = std::move(onDone);
  sheet->onCancel_ = std::move(onCancel);
  // build runs here rather than in a constructor because shared_from_this only works once
  // make_shared has given the sheet an owner.
  sheet->build();
  return sheet;
}

std::shared_ptr<PickerSheet> PickerSheet::withPickerView(std::string title, std::function<void(PickerView&)> onDone,
                                                         std::function<void()> onCancel) {
  auto sheet = std::make_shared<PickerSheet>();
  sheet->title_ = std::move(title);
  sheet->pickerView_ = std::make_shared<PickerView>();
  sheet->pickerView_->showsSelectionIndicator = true;
  sheet->onPick_ = std::move(onDone);
  sheet->onCancel_ = std::move(onCancel);
  sheet->build();
  return sheet;
}

void PickerSheet::build() {
  setBackgroundColor(Color::whiteColor());
  // The button actions capture a weak pointer: the sheet owns the buttons, so a strong capture
  // would keep the sheet alive through its own buttons.
  std::weak_ptr<PickerSheet> weak = std::static_pointer_cast<PickerSheet>(shared_from_this());
  cancelButton_ = std::make_shared<Button>(ButtonType::System);
  cancelButton_->setTitle("Cancel");
  cancelButton_->addAction(
      [weak](Control&) {
        if (auto s = weak.lock()) s->cancel();
      },
      kControlEventTouchUpInside);
  doneButton_ = std::make_shared<Button>(ButtonType::System);
  doneButton_->setTitle("Done");
  doneButton_->addAction(
      [weak](Control&) {
        if (auto s = weak.lock()) s->done();
      },
      kControlEventTouchUpInside);
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setText(title_);
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setFont(Font::boldSystemFont(15));
  addSubview(cancelButton_);
  addSubview(titleLabel_);
  addSubview(doneButton_);
  if (datePicker_) addSubview(datePicker_);
  if (pickerView_) addSubview(pickerView_);
}

void PickerSheet::layoutSubviews() {
  auto* w = window();
  // Width follows the window when attached, else the sheet's own frame. Example: at 320 wide, Done
  // sits at x=242 and the title spans 80 to 240.
  const double width = w ? w->bounds().width() : frame().width();
  cancelButton_->setFrame({8, 0, 70, kBarHeight});
  doneButton_->setFrame({width - 78, 0, 70, kBarHeight});
  titleLabel_->setFrame({80, 0, width - 160, kBarHeight});
  const Rect pickerFrame{0, kBarHeight, width, kPickerHeight};
  if (datePicker_) datePicker_->setFrame(pickerFrame);
  if (pickerView_) pickerView_->setFrame(pickerFrame);
  if (w) {
    // Pins the sheet to the window's bottom, 260 points tall; the frame is set only when it
    // differs, to avoid a needless relayout.
    const Rect f{0, w->bounds().height() - kBarHeight - kPickerHeight, width, kBarHeight + kPickerHeight};
    if (frame() != f) setFrame(f);
  }
}

void PickerSheet::show() {
  if (visible_) return;
  visible_ = true;
  // Counts are read again so the wheels match the data source as it is when shown.
  if (pickerView_) pickerView_->reloadAllComponents();
  AlertPresenter::shared().present(shared_from_this());
  layoutIfNeeded();
}

void PickerSheet::close() {
  visible_ = false;
  AlertPresenter::shared().dismiss(this);
}

void PickerSheet::done() {
  if (!visible_) return;
  // Holds the sheet alive, since dismissing may drop the presenter's reference while this method
  // still runs.
  auto keep = shared_from_this();
  close();
  if (datePicker_ && onDate_) onDate_(datePicker_->date());
  if (pickerView_ && onPick_) onPick_(*pickerView_);
}

void PickerSheet::cancel() {
  if (!visible_) return;
  auto keep = shared_from_this();
  close();
  if (onCancel_) onCancel_();
}

void PickerSheet::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  out.push_back("sheet");
}

}  // namespace mirevo::ui
