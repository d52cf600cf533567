/*
 * Builds the menu's bottom bar: a price line, a smaller count line under it, and a stretchable
 * checkout button on the right. Taps on the button go through btnClick to finishBlock, which the
 * owner sets.
 */
#include "Classes/Takeaway/TakeButtomView.h"

#include "Classes/Takeaway/TakeawayLooks.h"
#include "platform/ui/Screen.h"

namespace mirevo {

TakeButtomView::TakeButtomView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<TakeButtomView> TakeButtomView::initWithFrame(const ui::Rect& frame) {
  auto bar = std::make_shared<TakeButtomView>(frame);
  bar->build();
  return bar;
}

void TakeButtomView::build() {
  setBackgroundColor(ui::Color::rgb255(138, 58, 82));
  priceLabel = takeaway_looks::label({10, 8, 200, 20}, 15, "#ffffff");
  countLabel = takeaway_looks::label({11, 28, 200, 15}, 12, "#e3809e");
  const double width = ui::Screen::main().bounds().width();
  // The button is placed from the screen's width, not the bar's own. On a 375-wide screen it spans
  // x 285 to 365.
  checkoutButton = std::make_shared<ui::Button>(ui::Rect{width - 10 - 80, 10, 80, 30});
  const ui::EdgeInsets caps{6, 6, 6, 6};
  // The 6-point caps set the image edges kept unstretched as the image is resized to the button.
  checkoutButton->setBackgroundImage(ui::Image::named("supermarket_button").resizable(caps), ui::kControlStateNormal);
  checkoutButton->setBackgroundImage(ui::Image::named("supermarket_button-press").resizable(caps),
                                     ui::kControlStateHighlighted);
  checkoutButton->setTitle(kCheckoutTitle, ui::kControlStateNormal);
  checkoutButton->addTarget(self<TakeButtomView>(), &TakeButtomView::btnClick, ui::kControlEventTouchUpInside);
  addSubview(priceLabel);
  addSubview(countLabel);
  addSubview(checkoutButton);
}

void TakeButtomView::btnClick(ui::Button&) {
  // An unset finishBlock makes the tap do nothing.
  if (finishBlock) finishBlock();
}

}  // namespace mirevo
