/*
 * The remark block of an order detail. The constructor lays out the title, the wrapping remark
 * label and two hairlines. setViewWithModel sizes the label and the block to the remark text, and
 * layoutSubviews then re-centres the title and moves the bottom hairline to the new bottom edge.
 */
#include "Classes/Order/OrderRemarkView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

OrderRemarkView::OrderRemarkView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  // Clipping keeps the subviews from showing when the block is 0 high.
  clipsToBounds = true;
  const double w = screenWidth();
  auto title = SettlementLooks::label({10, 10, 70, 20}, 14, "#463417");
  title->setText("备注:");
  title->tag = kTitleTag;
  addSubview(title);
  // Starts 85 in and is w − 95 wide, leaving a 10-point right margin.
  _orderRemarkLabel = SettlementLooks::label({85, 10, w - 95, 20}, 14, "#463417");
  _orderRemarkLabel->setNumberOfLines(0);
  addSubview(_orderRemarkLabel);
  addSubview(SettlementLooks::hairline({0, 0, w, 0.5}, "o2o_splitline_h"));
  // Placed off the top until layoutSubviews puts it at the bottom edge.
  bottomLine_ = SettlementLooks::hairline({0, -0.5, w, 0.5}, "o2o_splitline_h");
  addSubview(bottomLine_);
}

void OrderRemarkView::setViewWithModel(const OrderInfoModel& model) {
  const double w = screenWidth();
  _orderRemarkLabel->setText(model.remark);
  const double labelHeight =
      ui::TextMetrics::boundingSize(model.remark, _orderRemarkLabel->font(), {w - 95, 1e9}).height;
  _orderRemarkLabel->setFrame({85, 10, w - 95, labelHeight});
  ui::Rect frame = this->frame();
  // 10 above and below the label: a 34-high label makes the block 54 high.
  frame.size.height = model.remark.empty() ? 0 : labelHeight + 20;
  setFrame(frame);
  setNeedsLayout();
}

void OrderRemarkView::layoutSubviews() {
  if (auto title = viewWithTag(kTitleTag)) title->setCenter({title->center().x, height() / 2});
  // Kept on the last half point whatever height setViewWithModel gave.
  bottomLine_->setFrame({0, height() - 0.5, screenWidth(), 0.5});
}

}  // namespace mirevo
