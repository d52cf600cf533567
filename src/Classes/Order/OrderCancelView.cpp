/*
 * Builds the detail's cancel bar: one outlined button centred across the screen width. Its tap
 * calls cancelAction, which runs cancelActionBlock only when one has been set.
 */
#include "Classes/Order/OrderCancelView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {

OrderCancelView::OrderCancelView(const ui::Rect& frame) : ui::View(frame) {
  userInteractionEnabled = true;
  const double w = screenWidth();
  // Sizes scale with screen width from a 320-point design: on 320 points the button is 100 x 30
  // and the heightForWidth bar 40; on 375 the button is about 117 x 35 and the bar about 47.
  _cancelBtn = std::make_shared<ui::Button>(ui::Rect{0, 5, w * 100 / 320, w * 30 / 320});
  // The centre is set after the frame, keeping the frame's y and moving x to mid-screen.
  _cancelBtn->setCenter({w / 2, _cancelBtn->center().y});
  _cancelBtn->layer().cornerRadius = 5;
  _cancelBtn->layer().setMasksToBounds(true);
  _cancelBtn->layer().borderWidth = 1;
  _cancelBtn->layer().borderColor = ui::Color::rgba(0.63, 0.63, 0.63);
  _cancelBtn->setTitle("取消订单");
  _cancelBtn->setTitleColor(hexColor("#8B3952"));
  _cancelBtn->titleLabel()->setFont(ui::Font::systemFont(16));
  // The button lives inside this bar, so the bar outlives its taps.
  _cancelBtn->addAction([this](ui::Control&) { cancelAction(); }, ui::kControlEventTouchUpInside);
  addSubview(_cancelBtn);
}

void OrderCancelView::cancelAction() {
  if (cancelActionBlock) cancelActionBlock();
}

}  // namespace mirevo
