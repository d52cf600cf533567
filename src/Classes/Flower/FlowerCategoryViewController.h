/*
 * Declares the controller of the flower container's category list and how it answers the
 * expandable table: one parent row per title, no child rows, a single selection and a 14-point
 * system font.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "platform/ui/ExpandableTableView.h"

namespace mirevo {

// The container's category list: six top rows, no children; a chosen row
// tells the container its category ("" for "全部").
class FlowerCategoryViewController : public BaseViewController,
                                     public ui::ExpandableTableViewDataSource,
                                     public ui::ExpandableTableViewDelegate {
 public:
  // The source of both the parent row count and the row labels.
  std::vector<std::string> level1Array;
  std::shared_ptr<ui::ExpandableTableView> expandTableView;

  void viewDidLoad() override;
  void setViewInfo();
  void sendSelectNotifyWithId(const std::string& categoryId, const std::string& name);

  int numberOfParentRows(ui::ExpandableTableView&) override { return static_cast<int>(level1Array.size()); }
  // With no children, a parent row never expands; choosing it only reports the category.
  int numberOfChildRows(ui::ExpandableTableView&, int) override { return 0; }
  std::string labelForParentRow(ui::ExpandableTableView&, int parent) override;
  std::string labelForChildRow(ui::ExpandableTableView&, int, int) override { return ""; }
  bool rotatesParentIcon(ui::ExpandableTableView&) override { return true; }
  bool allowsMultipleChildSelection(ui::ExpandableTableView&) override { return false; }
  std::optional<ui::Image> selectionMark(ui::ExpandableTableView&) override;
  ui::Font parentFont(ui::ExpandableTableView&) override { return ui::Font::systemFont(14); }
  void didSelectParentRow(ui::ExpandableTableView&, int parent) override;
};

}  // namespace mirevo
