#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class ExpandableTableView;

// What a two-level table shows: top rows, each with its child rows, and
// how they look.
class ExpandableTableViewDataSource {
 public:
  virtual ~ExpandableTableViewDataSource() = default;
  virtual int numberOfParentRows(ExpandableTableView&) = 0;
  virtual int numberOfChildRows(ExpandableTableView&, int parent) = 0;
  virtual std::string labelForParentRow(ExpandableTableView&, int parent) = 0;
  virtual std::string labelForChildRow(ExpandableTableView&, int parent, int child) = 0;
  virtual std::optional<Image> iconForParentRow(ExpandableTableView&, int) { return std::nullopt; }
  // Whether a top row's icon turns as the row opens and closes.
  virtual bool rotatesParentIcon(ExpandableTableView&) { return false; }
  virtual bool allowsMultipleChildSelection(ExpandableTableView&) { return false; }
  // Whether a chosen child row keeps its mark.
  virtual bool showsChildSelection(ExpandableTableView&) { return true; }
  virtual std::optional<Image> selectionMark(ExpandableTableView&) { return std::nullopt; }
  virtual Font parentFont(ExpandableTableView&) { return Font::systemFont(17); }
  virtual Font childFont(ExpandableTableView&) { return Font::systemFont(15); }
};

// Hears the taps of a two-level table.
class ExpandableTableViewDelegate {
 public:
  virtual ~ExpandableTableViewDelegate() = default;
  virtual void didSelectParentRow(ExpandableTableView&, int parent) { (void)parent; }
  virtual void didSelectChildRow(ExpandableTableView&, int parent, int child) { (void)parent, (void)child; }
};

// A table of top rows that open and close to show their child rows. A tap
// on a top row with children opens or closes it; every tap is told to the
// delegate. The rows are one list in the inner table: each top row followed
// by its children while it is open.
class ExpandableTableView : public View, public TableViewDataSource, public TableViewDelegate {
 public:
  static constexpr const char* kParentCell = "expandableParent";
  static constexpr const char* kChildCell = "expandableChild";

  static std::shared_ptr<ExpandableTableView> make(const Rect& frame);
  explicit ExpandableTableView(const Rect& frame);

  std::weak_ptr<ExpandableTableViewDataSource> dataSource;
  std::weak_ptr<ExpandableTableViewDelegate> delegate;

  void reloadData();
  bool isExpanded(int parent) const { return expanded_.contains(parent); }
  void setExpanded(int parent, bool open);
  const std::shared_ptr<TableView>& tableView() const { return table_; }
  // The row of the inner table a top row or a child row shows in; none
  // while a child's top row is closed.
  std::optional<int> rowOf(int parent, std::optional<int> child = std::nullopt) const;

  int numberOfRowsInSection(TableView&, int) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) override;
  bool canEditRowAtIndexPath(TableView&, IndexPath) override { return false; }
  void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;

 private:
  struct Row {
    int parent;
    std::optional<int> child;
  };
  void rebuildRows();

  std::shared_ptr<TableView> table_;
  std::vector<Row> rows_;
  std::set<int> expanded_;
  std::set<std::pair<int, int>> chosen_;
};

}  // namespace mirevo::ui
