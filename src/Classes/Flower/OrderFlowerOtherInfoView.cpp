/*
 * Builds the flower order's "其他信息" block: a caption row, a right-aligned delivery time and a
 * multi-line remark, separated by hairlines. `setViewWithModel` forwards the model's two strings
 * to their setters. The remark setter is the only one that resizes anything: it fits the remark
 * label, then shifts the tagged bottom hairline and the block's own frame by the same difference,
 * so anything laid out below this view must reread its height afterwards.
 */
#include "Classes/Flower/OrderFlowerOtherInfoView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {
constexpr const char* kTextColour = "#463417";
}

OrderFlowerOtherInfoView::OrderFlowerOtherInfoView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  addSubview(SettlementLooks::hairline({0, 0, w, 0.5}));
  auto title = SettlementLooks::label({10, 5, 200, 20}, 12, "#7f735a");
  title->setText("其他信息");
  addSubview(title);
  addSubview(SettlementLooks::hairline({10, 29.5, w - 10, 0.5}));
  auto timeCaption = SettlementLooks::label({10, 40, 100, 20}, 14, kTextColour);
  timeCaption->setText("预计送达时间:");
  addSubview(timeCaption);
  // Starts at the middle of the screen and is right-aligned, so a long time grows leftwards toward
  // the caption.
  deliveryTimeLabel_ = SettlementLooks::label({w / 2 - 10, 40, w / 2, 20}, 14, kTextColour, ui::TextAlignment::Right);
  addSubview(deliveryTimeLabel_);
  addSubview(SettlementLooks::hairline({10, 69.5, w - 10, 0.5}));
  auto remarkCaption = SettlementLooks::label({10, 80, 80, 20}, 14, kTextColour);
  remarkCaption->setText("订单备注:");
  addSubview(remarkCaption);
  // Starts 20 high, equal to the empty-remark height, so the first `setRemark` with a one-line or
  // empty remark moves nothing.
  remarkLabel_ = SettlementLooks::label({100, 80, w - 100, 20}, 14, kTextColour);
  remarkLabel_->setNumberOfLines(0);
  addSubview(remarkLabel_);
  auto bottomLine = SettlementLooks::hairline({10, 109.5, w - 10, 0.5});
  // The tag lets `setRemark` find this line again without keeping a member for it.
  bottomLine->tag = kBottomLineTag;
  addSubview(bottomLine);
}

void OrderFlowerOtherInfoView::setViewWithModel(const OrderInfoModel& model) {
  setDeliveryTime(model.deliveryTime);
  setRemark(model.remark);
}

void OrderFlowerOtherInfoView::setDeliveryTime(const std::string& text) {
  deliveryTime_ = text;
  deliveryTimeLabel_->setText(text);
}

void OrderFlowerOtherInfoView::setRemark(const std::string& text) {
  remark_ = text;
  // Growth is measured against the label's previous height, so repeated calls adjust by
  // differences rather than from the original 110.
  const double before = remarkLabel_->height();
  remarkLabel_->setText(text);
  ui::Rect frame = remarkLabel_->frame();
  // Fits the text to the label's width with an unbounded height; for example a remark fitting 51
  // high after a 20-high label gives a growth of 31.
  frame.size.height = text.empty()
                          ? kEmptyRemarkHeight
                          : ui::TextMetrics::boundingSize(text, remarkLabel_->font(), {frame.width(), 1e9}).height;
  remarkLabel_->setFrame(frame);
  const double growth = remarkLabel_->height() - before;
  // With a growth of 31 the bottom line moves from y 109.5 to 140.5; a shorter remark gives a
  // negative growth and moves it up.
  if (auto bottomLine = viewWithTag(kBottomLineTag)) {
    ui::Rect line = bottomLine->frame();
    line.origin.y += growth;
    bottomLine->setFrame(line);
  }
  ui::Rect block = this->frame();
  block.size.height += growth;
  // The same growth is added to the block, so 110 becomes 141 in the example above.
  setFrame(block);
}

}  // namespace mirevo
