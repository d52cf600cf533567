#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace mirevo::ui {

class Label;
class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(PickerView&) = 0;
  virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> titleForRow(PickerView&, int row, int component) {
    (void)row, (void)component;
    return std::nullopt;
  }
  virtual std::optional<double> widthForComponent(PickerView&, int) { return std::nullopt; }
  virtual std::optional<double> rowHeightForComponent(PickerView&, int) { return std::nullopt; }
  virtual void didSelectRow(PickerView&, int row, int component) { (void)row, (void)component; }
};

// Wheels (columns) of rows with one selected row each. Counts are read on
// reload; a selection beyond a column's new end moves to its last row.
// Selecting in code tells no one; a user's spin (the driver) tells the
// delegate didSelectRow. Each column shows its selected row's title.
class PickerView : public View {
 public:
  static constexpr double kRowHeight = 32;

  PickerView();
  explicit PickerView(const Rect& frame);

  std::weak_ptr<PickerViewDataSource> dataSource;
  std::weak_ptr<PickerViewDelegate> delegate;
  bool showsSelectionIndicator = false;

  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  void reloadAllComponents();
  void reloadComponent(int component);
  void selectRow(int row, int component, bool animated);
  // -1 when the column has no rows.
  int selectedRowInComponent(int component);
  std::string titleForRow(int row, int component);

  // A user's spin to `row`; false when there is no such row.
  bool userSelectRow(int row, int component);

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  void ensureData();
  bool loaded_ = false;
  std::vector<int> counts_;
  std::vector<int> selected_;
  std::vector<std::shared_ptr<Label>> labels_;
};

}  // namespace mirevo::ui
