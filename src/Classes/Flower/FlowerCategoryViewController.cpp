/*
 * Builds the flower container's category list: six fixed titles in an expandable table on the
 * right side of the screen, with this controller as the table's data source and delegate. Choosing
 * a row posts the category-set notification carrying the row's title, or an empty name for the
 * first row.
 */
#include "Classes/Flower/FlowerCategoryViewController.h"

#include "Classes/Flower/FlowerMainViewController.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

void FlowerCategoryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Filled before setViewInfo, because its reloadData reads these titles.
  level1Array = {"全部", "玫瑰", "菊花", "百合", "康乃馨", "永生花"};
  setViewInfo();
}

void FlowerCategoryViewController::setViewInfo() {
  // Sizes scale from a 320-wide screen: at 375 the list starts at x ≈ 152 and is ≈ 223 wide, so it
  // reaches the right edge.
  const double s = screenWidth() / 320;
  // The container's view lies under the status and navigation bars; the
  // list starts below them, or its first categories could not be reached.
  const double top = 64;
  expandTableView = ui::ExpandableTableView::make({130 * s, top, 190 * s, view()->bounds().height() - top});
  expandTableView->tableView()->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  auto me = self<FlowerCategoryViewController>();
  expandTableView->dataSource = std::static_pointer_cast<ui::ExpandableTableViewDataSource>(me);
  expandTableView->delegate = std::static_pointer_cast<ui::ExpandableTableViewDelegate>(me);
  view()->addSubview(expandTableView);
  expandTableView->reloadData();
}

std::string FlowerCategoryViewController::labelForParentRow(ui::ExpandableTableView&, int parent) {
  // A row outside the list gets an empty label.
  return parent >= 0 && static_cast<size_t>(parent) < level1Array.size() ? level1Array[static_cast<size_t>(parent)]
                                                                          : "";
}

std::optional<ui::Image> FlowerCategoryViewController::selectionMark(ui::ExpandableTableView&) {
  return ui::Image::named("green_checkmark");
}

void FlowerCategoryViewController::didSelectParentRow(ui::ExpandableTableView&, int parent) {
  sendSelectNotifyWithId("", parent == 0 ? "" : labelForParentRow(*expandTableView, parent));
}

void FlowerCategoryViewController::sendSelectNotifyWithId(const std::string&, const std::string& name) {
  // Only the name travels; the id argument is not used.
  sys::NotificationCenter::defaultCenter().post(FlowerMainViewController::kCategorySetNotification, name);
}

}  // namespace mirevo
