/*
 * Builds the delivery block of the order confirmation and keeps it in step with a settlement
 * model. `initWithFrame` constructs the view and then runs `build`, which lays out the title, the
 * goods-list link, the hidden one-hour area and the amount area. `setData` fills the three amounts
 * and, going by `displayOneHour`, shows or hides the one-hour area. It then moves the amount area
 * under that area and sets the block's height to 140 or 220. The link pushes the goods list page,
 * and a check-box change is forwarded through `shipDelegate`.
 */
#include "Classes/Settlement/ShipmentTypeView.h"

#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderWareListVC.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

std::shared_ptr<ShipmentTypeView> ShipmentTypeView::initWithFrame(const ui::Rect& frame) {
  // The inherited constructors are private, so only this function can construct the view, using
  // `new` rather than `make_shared`.
  auto view = std::shared_ptr<ShipmentTypeView>(new ShipmentTypeView(frame));
  // `build` runs only once the view is held by the shared pointer, which the `weakSelf` captures
  // inside it rely on.
  view->build();
  return view;
}

void ShipmentTypeView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  addSubview(OrderConfirmLooks::greyLabel({9, 13, 180, 20}, 14, "配送方式"));
  auto link = ui::Button::buttonWithType(ui::ButtonType::Custom);
  link->setFrame({200, 13, 120, 24});
  link->setTitle(std::string(kLinkTitle));
  link->titleLabel()->setFont(ui::Font::systemFont(12));
  link->setTitleColor(ui::Color::rgb255(60, 137, 217));
  link->setTitleColor(ui::Color::grayColor(), ui::kControlStateHighlighted);
  // The action holds the block weakly, so it does not keep the block alive. After the block is
  // gone, a tap does nothing.
  link->addAction(
      [weak = weakSelf<ShipmentTypeView>()](ui::Control&) {
        if (auto block = weak.lock()) block->toWareListAction();
      },
      ui::kControlEventTouchUpInside);
  addSubview(link);
  addSubview(OrderConfirmLooks::line({10, 46, 300, 0.5}));
  buildOneHourArea();
  buildAmountArea();
}

void ShipmentTypeView::buildOneHourArea() {
  // The area sits just under the hairline at 46 and stays hidden until `setData` sees
  // `displayOneHour`.
  oneHourView_ = std::make_shared<ui::View>(ui::Rect{0, 46.5, OrderConfirmLooks::kWidth, 82});
  oneHourView_->setHidden(true);
  chkOneHour_ = QZCheckBox::initWithTitle(kOneHourTitle);
  chkOneHour_->setFrame({6, 6, 200, 32});
  chkOneHour_->titleLabel()->setFont(ui::Font::systemFont(14));
  chkOneHour_->titleLabel()->setTextColor(OrderConfirmLooks::grey(102));
  // The block keeps the listener alive in `boxListener_`; the check box is only handed it as its
  // delegate.
  boxListener_ = std::make_shared<QZCheckBoxDelegate>();
  boxListener_->checkView = [weak = weakSelf<ShipmentTypeView>()](QZCheckBox&, bool checked) {
    if (auto block = weak.lock()) block->oneHourTapped(checked);
  };
  chkOneHour_->delegate = boxListener_;
  oneHourView_->addSubview(chkOneHour_);
  auto note = OrderConfirmLooks::greyLabel({35, 40, 259, 34}, 12, "仅支持1小时达的商品会在1小时内送达当前地址");
  note->setNumberOfLines(0);
  oneHourView_->addSubview(note);
  oneHourView_->addSubview(OrderConfirmLooks::line({10, 80, 300, 0.5}));
  addSubview(oneHourView_);
}

void ShipmentTypeView::buildAmountArea() {
  bottomView_ = std::make_shared<ui::View>(ui::Rect{0, 46, OrderConfirmLooks::kWidth, 120});
  struct Row {
    const char* name;
    const char* sign;
    // `amount` points at the member that receives the row's price label, so one loop builds all
    // three rows.
    std::shared_ptr<QZPriceLabel>* amount;
  };
  // Rows sit 30 apart from y = 10 (at 10, 40 and 70). Each has its name at x 9, its sign at 180
  // and a right-aligned amount from 226 to 306.
  const Row rows[] = {{"商品金额：", "", &lblPrimitivePrice_}, {"返现：", "-", &lblCashBack_}, {"运费：", "+", &lblFreight_}};
  double y = 10;
  for (const auto& row : rows) {
    auto name = SettlementLooks::label({9, y, 80, 20}, 12, "#666666");
    name->setShadowColor(ui::Color::whiteColor());
    name->setShadowOffset({0, 1});
    name->setText(row.name);
    bottomView_->addSubview(name);
    auto sign = SettlementLooks::label({180, y, 30, 20}, 13, "#666666");
    sign->setText(row.sign);
    bottomView_->addSubview(sign);
    *row.amount = std::make_shared<QZPriceLabel>(ui::Rect{226, y, 80, 20});
    (*row.amount)->setTextAlignment(ui::TextAlignment::Right);
    (*row.amount)->setFont(ui::Font::named("Helvetica Neue", 14));
    (*row.amount)->setTextColor(hexColor("#f43d40"));
    bottomView_->addSubview(*row.amount);
    y += 30;
  }
  addSubview(bottomView_);
}

// A null model is still kept, but the labels and layout stay as they were.
void ShipmentTypeView::setData(const std::shared_ptr<SettlementModel>& model, const std::string& paymentType) {
  settlementModel_ = model;
  paymentTypeNow_ = paymentType;
  if (!model) return;
  // Only the goods amount is formatted through `twoDecimals`; cash back and freight are shown as
  // the model holds them.
  OrderConfirmLooks::showAmount(*lblPrimitivePrice_, OrderConfirmLooks::twoDecimals(model->goodsAmount()));
  OrderConfirmLooks::showAmount(*lblCashBack_, model->orderCashBack);
  OrderConfirmLooks::showAmount(*lblFreight_, model->orderTotalFee);
  auto bottom = bottomView_->frame();
  auto mine = frame();
  // With the option shown, the amount area moves to y 120 and the block is 220 high. Without it,
  // the area returns to 46 and the block is 140 high.
  if (model->displayOneHour) {
    chkOneHour_->setChecked(model->selectOneHour);
    oneHourView_->setHidden(false);
    bottom.origin.y = 120;
    mine.size.height = kHeightWithOneHour;
  } else {
    oneHourView_->setHidden(true);
    bottom.origin.y = 46;
    mine.size.height = kHeight;
  }
  bottomView_->setFrame(bottom);
  setFrame(mine);
}

void ShipmentTypeView::setViewWithChecked(bool checked, double freight) {
  chkOneHour_->setChecked(checked);
  // For example, a freight of 5 shows as "￥5.00".
  lblFreight_->setText("￥" + OrderConfirmLooks::twoDecimals(freight));
}

void ShipmentTypeView::toWareListAction() {
  const auto screen = viewController();
  // Nothing happens unless the block is inside a screen that sits in a navigation stack.
  if (!screen || !screen->navigationController()) return;
  auto page = OrderWareListVC::initWithSettlementModel(settlementModel_, paymentTypeNow_);
  // The cast leaves `delegate` null when the screen is not an `OrderWareListDelegate`.
  page->delegate = std::dynamic_pointer_cast<OrderWareListDelegate>(screen);
  screen->navigationController()->pushViewController(page, true);
}

void ShipmentTypeView::oneHourTapped(bool checked) {
  // A listener that is gone, or an empty `oneHourChanged` slot, means the change is not reported.
  const auto listener = shipDelegate.lock();
  if (listener && listener->oneHourChanged) listener->oneHourChanged(checked);
}

}  // namespace mirevo
