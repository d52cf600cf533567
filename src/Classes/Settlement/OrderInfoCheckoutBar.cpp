/*
 * Builds the fixed bottom bar: a caption and a price label at the left, and a submit button at the
 * right whose tap goes to the delegate's checkoutOrder. initUI creates the bar at screen width and
 * kHeight and builds its subviews at once, so priceLabel and checkoutButton are set on every bar
 * it returns.
 */
#include "Classes/Settlement/OrderInfoCheckoutBar.h"

#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Screen.h"

namespace mirevo {

std::shared_ptr<OrderInfoCheckoutBar> OrderInfoCheckoutBar::initUI() {
  // The constructor is private, which is why the bar is made with new here rather than
  // make_shared.
  auto bar = std::shared_ptr<OrderInfoCheckoutBar>(
      new OrderInfoCheckoutBar(ui::Rect{0, 0, ui::Screen::main().bounds().width(), kHeight}));
  bar->build();
  return bar;
}

void OrderInfoCheckoutBar::build() {
  setBackgroundColor(ui::Color::withPatternImage(ui::Image::named("com_fixedbar_bg")));
  auto caption = SettlementLooks::label({10, 20, 90, 20}, 15, "#555555");
  caption->setFont(ui::Font::boldSystemFont(15));
  caption->setShadowColor(hexColor("#ffffff"));
  caption->setShadowOffset({0, 1});
  caption->setText("应付总金额");
  addSubview(caption);
  lblPrice_ = std::make_shared<QZPriceLabel>(ui::Rect{94, 20, 100, 20});
  lblPrice_->setFont(ui::Font::boldSystemFont(15));
  lblPrice_->setTextColor(hexColor("#db2929"));
  lblPrice_->setShadowColor(hexColor("#ffffff"));
  lblPrice_->setShadowOffset({0, 1});
  lblPrice_->setBackgroundColor(ui::Color::clearColor());
  addSubview(lblPrice_);
  btnCheckout_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  btnCheckout_->setFrame({190, 8, 124, 36});
  btnCheckout_->setBackgroundImage(ui::Image::named("settlement_fixedbar_button_submit_default"));
  btnCheckout_->setBackgroundImage(ui::Image::named("settlement_fixedbar_button_submit_pressed"), ui::kControlStateHighlighted);
  btnCheckout_->setTitle(std::string(kSubmitTitle));
  btnCheckout_->setTitleColor(ui::Color::whiteColor());
  btnCheckout_->titleLabel()->setFont(ui::Font::boldSystemFont(15));
  btnCheckout_->setTitleShadowColor(hexColor("#4f0808"));
  btnCheckout_->titleLabel()->setShadowOffset({0, 1});
  btnCheckout_->addAction(
      [weak = weakSelf<OrderInfoCheckoutBar>()](ui::Control&) {
        if (auto bar = weak.lock()) bar->checkoutAction();
      },
      ui::kControlEventTouchUpInside);
  addSubview(btnCheckout_);
}

void OrderInfoCheckoutBar::setCheckoutPrice(const std::optional<std::string>& price) {
  // Formatting, including what a missing price shows, is left to OrderConfirmLooks.
  OrderConfirmLooks::showAmount(*lblPrice_, price);
}

void OrderInfoCheckoutBar::checkoutAction() {
  // The delegate is weak: with none set, or with it already gone, the tap is dropped.
  if (auto listener = delegate.lock()) listener->checkoutOrder();
}

}  // namespace mirevo
