/*
 * Shows a settlement's goods lines as a non-scrolling table under a white header. The private
 * `Source` serves as both data source and delegate, reading rows through a reference to the view's
 * own `wareList`. Because of that, assigning `wareList` and reloading is all a refresh needs.
 * `setViewWithWareList` also resizes the table to `getTableHeight`, while `updateWareList` only
 * reloads.
 */
#include "Classes/Settlement/SettlementWareTableView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Settlement/SettlementWareCell.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

// `Source` holds a reference, not a copy, of its owner's `wareList`. Since `wareList` is declared
// before `source_`, the list already exists when the reference is bound.
class SettlementWareTableView::Source : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Source(const SettlementWareList& lines) : lines_(lines) {}

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(lines_.size()); }
  // Every row is `kRowHeight`, which is the same figure `getTableHeight` multiplies by.
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    // The cast gives null for a dequeued cell of another class, or when there is none. Either way
    // a new cell is made.
    auto cell = std::dynamic_pointer_cast<SettlementWareCell>(
        table.dequeueReusableCellWithIdentifier(SettlementWareCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<SettlementWareCell>();
    const auto row = static_cast<size_t>(indexPath.row);
    // A row past the list's end or a null line leaves the cell as dequeued, still showing whatever
    // an earlier fill wrote.
    if (row < lines_.size() && lines_[row]) cell->fill(*lines_[row], indexPath.row);
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override {}

 private:
  const SettlementWareList& lines_;
};

SettlementWareTableView::SettlementWareTableView() : SettlementWareTableView(ui::Rect{}) {}

SettlementWareTableView::SettlementWareTableView(const ui::Rect& frame)
    : ui::View(frame), source_(std::make_shared<Source>(wareList)) {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  headView_ = std::make_shared<ui::View>(ui::Rect{0, 0, w, kHeaderHeight});
  headView_->setBackgroundColor(ui::Color::whiteColor());
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{10, 9, 10, 12});
  icon->setImage(ui::Image::named("order_icon_un_remark"));
  headView_->addSubview(icon);
  headView_->addSubview(SettlementLooks::hairline({0, 0, w, 0.5}));
  headView_->addSubview(SettlementLooks::hairline({10, 29.5, w - 10, 0.5}));
  titleLabel_ = SettlementLooks::label({25, 5, 200, 20}, 12, "#7f735a");
  titleLabel_->setText("商品信息");
  headView_->addSubview(titleLabel_);
  // The table starts with the header's 30-point frame, so only the header fits until
  // `setViewWithWareList` resizes it.
  table_ = std::make_shared<ui::TableView>(headView_->frame());
  table_->dataSource = source_;
  table_->setDelegate(source_);
  table_->setBackgroundColor(ui::Color::clearColor());
  table_->scrollEnabled = false;
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table_->scrollsToTop = false;
  table_->setTableHeaderView(headView_);
  addSubview(table_);
}

void SettlementWareTableView::setViewWithWareList(const SettlementWareList& list) {
  wareList = list;
  // For example, three lines give a table 3 × 44 + 30 = 162 high.
  table_->setFrame({0, 0, screenWidth(), static_cast<double>(getTableHeight())});
  table_->reloadData();
}

void SettlementWareTableView::updateWareList(const SettlementWareList& list) {
  wareList = list;
  table_->reloadData();
}

void SettlementWareTableView::updateTable() { table_->reloadData(); }

int SettlementWareTableView::getTableHeight() const {
  // An empty list gives 30: the header alone.
  return kRowHeight * static_cast<int>(wareList.size()) + kHeaderHeight;
}

}  // namespace mirevo
