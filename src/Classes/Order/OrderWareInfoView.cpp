/*
 * A non-scrolling table of an order's goods lines, headed by a title row. It acts as its own data
 * source and delegate. setViewWithWareList stores the JSON lines and sizes the table to all its
 * rows, and selecting a row posts that line's JSON.
 */
#include "Classes/Order/OrderWareInfoView.h"

#include "Common/CommonUtilityTable.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Screen.h"

namespace mirevo {

std::shared_ptr<OrderWareInfoView> OrderWareInfoView::initWithFrame(const ui::Rect& frame) {
  // build runs only once the shared pointer exists, because it hands self<OrderWareInfoView>() to
  // the table.
  auto view = std::shared_ptr<OrderWareInfoView>(new OrderWareInfoView(frame));
  view->build();
  return view;
}

void OrderWareInfoView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = ui::Screen::main().bounds().width();
  headView_ = std::make_shared<ui::View>(ui::Rect{0, 0, w, kRowHeight});
  headView_->setBackgroundColor(ui::Color::whiteColor());
  titleLabel_ = SettlementLooks::label({10, 10, 200, 24}, 14, "#7f735a");
  titleLabel_->setText(kTitle);
  headView_->addSubview(titleLabel_);

  // Starts one row high, the header alone, until setViewWithWareList resizes it.
  table_ = std::make_shared<ui::TableView>(headView_->frame());
  const auto me = self<OrderWareInfoView>();
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  table_->setBackgroundColor(ui::Color::clearColor());
  // Scrolling is off, so the table must be sized to show every row itself.
  table_->scrollEnabled = false;
  table_->setTableHeaderView(headView_);
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table_->scrollsToTop = false;
  addSubview(table_);
}

void OrderWareInfoView::setViewWithWareList(const Json& wareList) {
  // A non-array value is read as no lines.
  wareList_ = wareList.is_array() ? wareList : Json::array();
  table_->setFrame({0, 0, ui::Screen::main().bounds().width(), static_cast<double>(getTableHeight())});
  table_->reloadData();
}

void OrderWareInfoView::updateTable() { table_->reloadData(); }

int OrderWareInfoView::getTableHeight() const {
  // One row per goods line plus one for the header, so three lines make four row heights.
  return static_cast<int>(kRowHeight) * static_cast<int>(wareList_.size()) + static_cast<int>(kRowHeight);
}

int OrderWareInfoView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(wareList_.size()); }

std::shared_ptr<ui::TableViewCell> OrderWareInfoView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const auto row = static_cast<size_t>(indexPath.row);
  // Each row shows the line's "skuName"; a row past the list shows blank.
  cell->textLabel()->setText(row < wareList_.size() ? textOfValue(valueForKey(wareList_[row], "skuName")) : "");
  return cell;
}

std::optional<double> OrderWareInfoView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return kRowHeight; }

void OrderWareInfoView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  // Ignores a row beyond the stored lines.
  if (row >= wareList_.size()) return;
  // Posts with an empty name and the selected line's JSON as the object.
  sys::NotificationCenter::defaultCenter().post("", wareList_[row]);
}

}  // namespace mirevo
