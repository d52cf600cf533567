/*
 * Shows an order's goods lines in a table that does not scroll, with a head that can be tapped.
 * Source serves as both the data source and the delegate, and it reads the view's own wareList by
 * reference. So setViewWithWareList only copies the list, sizes the table to getTableHeight and
 * reloads. The head is the table's header view, so the rows start below its 30 points, and a tap
 * on it posts the go-shopping notification.
 */
#include "Classes/Order/OrderDetailWareView.h"

#include "Classes/Order/OrderDetailWareCell.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {

class OrderDetailWareView::Source : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // Source keeps a reference rather than a copy, so a replaced list shows after reloadData without
  // a new Source.
  explicit Source(const WareList& lines) : lines_(lines) {}

  int numberOfRowsInSection(ui::TableView&, int) override {
    return static_cast<int>(lines_.size());
  }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return kRowHeight;
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override {
    auto cell = std::dynamic_pointer_cast<OrderDetailWareCell>(
        table.dequeueReusableCellWithIdentifier(OrderDetailWareCell::kReuseIdentifier));
    // When the table has no reusable cell of this kind, a new one is made with the matching reuse
    // identifier.
    if (!cell) cell = std::make_shared<OrderDetailWareCell>();
    const auto row = static_cast<size_t>(indexPath.row);
    // A row past the end of the list, or a null entry, leaves the cell as it was dequeued.
    if (row < lines_.size() && lines_[row]) cell->fill(*lines_[row]);
    return cell;
  }

 private:
  const WareList& lines_;
};

OrderDetailWareView::OrderDetailWareView(const ui::Rect& frame)
    : ui::View(frame), source_(std::make_shared<Source>(wareList)) {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  headView_ = std::make_shared<ui::View>(ui::Rect{0, 0, w, kHeadHeight});
  headView_->setBackgroundColor(ui::Color::whiteColor());
  headView_->addSubview(SettlementLooks::hairline({0, 0, w, 0.5}, "o2o_splitline_h.png"));
  // The second hairline, at y 29.5 with a height of 0.5, ends at 30, which is kHeadHeight.
  headView_->addSubview(SettlementLooks::hairline({10, 29.5, w - 10, 0.5}, "o2o_splitline_h.png"));
  titleLabel_ = SettlementLooks::label({10, 5, 200, 20}, 12, "#7f735a");
  titleLabel_->setText("商品信息");
  headView_->addSubview(titleLabel_);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The head lives inside this block, so the block outlives its taps.
  tap->addAction([this](ui::GestureRecognizer&) { gotoShop(); });
  headView_->addGestureRecognizer(tap);
  // The table starts with the head's 30-point frame; setViewWithWareList gives it its full height.
  wareTable_ = std::make_shared<ui::TableView>(headView_->frame());
  wareTable_->dataSource = source_;
  wareTable_->setDelegate(source_);
  wareTable_->setBackgroundColor(ui::Color::clearColor());
  // Scrolling is off because the detail's outer scroll view does the scrolling, and the table is
  // always as tall as its content.
  wareTable_->scrollEnabled = false;
  wareTable_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  wareTable_->scrollsToTop = false;
  wareTable_->setTableHeaderView(headView_);
  addSubview(wareTable_);
}

void OrderDetailWareView::setViewWithWareList(const WareList& list) {
  wareList = list;
  wareTable_->setFrame({0, 0, screenWidth(), static_cast<double>(getTableHeight())});
  wareTable_->reloadData();
}

void OrderDetailWareView::setTitle(const std::string& title) { titleLabel_->setText(title); }

// updateTable reloads without resizing, so the height set by setViewWithWareList stays.
void OrderDetailWareView::updateTable() { wareTable_->reloadData(); }

int OrderDetailWareView::getTableHeight() const {
  // For example, 3 lines give 3 × 44 + 30 = 162.
  return kRowHeight * static_cast<int>(wareList.size()) + kHeadHeight;
}

void OrderDetailWareView::gotoShop() {
  sys::NotificationCenter::defaultCenter().post(kGoShoppingNotification);
}

}  // namespace mirevo
