/*
 * Builds the consignee block on a light grey background: an icon and three labels for name, phone
 * and address. initWithFrame runs build() straight after construction, so the labels exist before
 * setData or setAddressLabelTexts is called. setData only fills texts. setAddressLabelTexts also
 * measures the address and changes both the address label's frame and the block's own frame, so
 * views laid out below must read the frame after calling it.
 */
#include "Classes/Settlement/PersonalInfoView.h"

#include <cmath>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

std::shared_ptr<PersonalInfoView> PersonalInfoView::initWithFrame(const ui::Rect& frame) {
  auto view = std::shared_ptr<PersonalInfoView>(new PersonalInfoView(frame));
  view->build();
  return view;
}

void PersonalInfoView::build() {
  setBackgroundColor(hexColor("#f6f6f6"));
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{12, 28, 42, 48});
  icon->setImage(ui::Image::named("settlement_address_icon"));
  addSubview(icon);
  lblName_ = SettlementLooks::label({69, 20, 60, 20}, 14, "#262626");
  lblMoble_ = SettlementLooks::label({130, 20, 100, 20}, 14, "#262626");
  lblAdddress_ = SettlementLooks::label({69, 45, 230, 40}, 12, "#262626");
  // The high line count lets a long address wrap; the label's frame height, set by
  // setAddressLabelTexts, is what bounds it.
  lblAdddress_->setNumberOfLines(1000);
  lblAdddress_->adjustsFontSizeToFitWidth = true;
  for (const auto& label : {lblName_, lblMoble_, lblAdddress_}) addSubview(label);
}

// A null address empties all three labels rather than leaving earlier texts in place.
void PersonalInfoView::setData(const std::shared_ptr<SettlAddressModel>& address) {
  lblName_->setText(address ? address->name : "");
  lblMoble_->setText(address ? address->mobile : "");
  lblAdddress_->setText(address ? address->fullAddress : "");
}

int PersonalInfoView::addressLines(double textWidth, double labelWidth) {
  // Forty points of the label width are kept back, and with no room left the address counts as one
  // line. Example: text 400 wide in a 230 label gives room 190, 400 / 190 ≈ 2.105, plus 0.5 is
  // 2.605, rounded to 3 lines; a text exactly 190 wide gives 1.5, which rounds to 2.
  const double room = labelWidth - 40;
  if (room <= 0) return 1;
  return static_cast<int>(std::round(textWidth / room + 0.5));
}

void PersonalInfoView::setAddressLabelTexts(const std::string& text) {
  lblAdddress_->setText(text);
  // Text without content keeps the label and the block at their current heights.
  if (!commonUtilityTable.hasContent(Json(text))) return;
  const auto& font = lblAdddress_->font();
  const int lines = addressLines(ui::TextMetrics::width(text, font), lblAdddress_->width());
  // The height is the line count times the text's one-line height, plus 10 points; e.g. 3 lines of
  // 17 points give 61.
  const double labelHeight = lines * ui::TextMetrics::size(text, font).height + 10;
  auto frame = lblAdddress_->frame();
  frame.size.height = labelHeight;
  lblAdddress_->setFrame(frame);
  auto mine = this->frame();
  // The label starts at y 45, so 60 extra points leave 15 below it.
  mine.size.height = labelHeight + 60;
  setFrame(mine);
}

}  // namespace mirevo
