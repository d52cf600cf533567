/*
 * Shows the payment choices as a column of radio boxes under a title, and reports a newly chosen
 * type to changeDelegate. build sets the title and one listener shared by all radios. setData
 * rebuilds the rows and resizes the view to fit them. Each radio's tag is kFirstRadioTag plus its
 * index in paymentList_. That tag is how radioWithTag, checkedPaymentType, setPaymentType and
 * radioTapped map radios back to payment types.
 */
#include "Classes/Settlement/PaymentTypeView.h"

#include "Classes/Settlement/OrderConfirmLooks.h"

namespace mirevo {

std::shared_ptr<PaymentTypeView> PaymentTypeView::initWithFrame(const ui::Rect& frame) {
  auto view = std::shared_ptr<PaymentTypeView>(new PaymentTypeView(frame));
  view->build();
  return view;
}

void PaymentTypeView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  addSubview(OrderConfirmLooks::greyLabel({9, 13, 180, 20}, 14, "支付方式"));
  auto mine = frame();
  // Until setData runs, the view is only as tall as its title.
  mine.size.height = kTitleHeight;
  setFrame(mine);
  radioListener_ = std::make_shared<QZCheckBoxDelegate>();
  // Captures a weak reference so the radios' listener does not keep this view alive.
  radioListener_->checkView = [weak = weakSelf<PaymentTypeView>()](QZCheckBox& radio, bool) {
    if (auto block = weak.lock()) block->radioTapped(radio);
  };
}

void PaymentTypeView::setData(const std::shared_ptr<SettlementModel>& model, const std::string& usedPaymentType) {
  // A null model or a missing list gives an empty list, so the loop only reads model->enabledCod
  // when the model exists.
  paymentList_ = model && model->paymentList ? *model->paymentList : OrderPayTypeList{};
  if (payTypeView_) {
    // Iterates over a copy, since removing rows changes the subview list.
    for (const auto& row : std::vector(payTypeView_->subviews())) row->removeFromSuperview();
  } else {
    payTypeView_ = std::make_shared<ui::View>();
    payTypeView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(payTypeView_);
  }
  double y = 0;
  for (size_t i = 0; i < paymentList_.size(); ++i) {
    const auto& type = *paymentList_[i];
    // A skipped cash-on-delivery row adds no height, but the indexes after it keep their tags.
    // E.g. three types with the second skipped give tags kFirstRadioTag+0 and +2 and a height of 2
    // × kRowHeight.
    if (type.id == OrderPayTypeMode::kCashOnDelivery && !model->enabledCod) continue;
    payTypeView_->addSubview(OrderConfirmLooks::line({10, y, 300, 0.5}));
    auto radio = QZCheckBox::initWithTitle(type.name);
    radio->transToRadio();
    radio->setFrame({6, y + 4, 200, 32});
    radio->titleLabel()->setFont(ui::Font::systemFont(14));
    radio->titleLabel()->setTextColor(OrderConfirmLooks::grey(102));
    radio->delegate = radioListener_;
    radio->tag = kFirstRadioTag + static_cast<int>(i);
    radio->setChecked(type.id == usedPaymentType);
    payTypeView_->addSubview(radio);
    y += kRowHeight;
  }
  // The rows' area, then the whole view, grow to the summed row height.
  payTypeView_->setFrame({0, kTitleHeight, OrderConfirmLooks::kWidth, y});
  auto mine = frame();
  mine.size.height = kTitleHeight + y;
  setFrame(mine);
}

std::shared_ptr<QZCheckBox> PaymentTypeView::radioWithTag(int tag) const {
  if (!payTypeView_) return nullptr;
  for (const auto& view : payTypeView_->subviews()) {
    if (view->tag == tag) return std::dynamic_pointer_cast<QZCheckBox>(view);
  }
  return nullptr;
}

std::vector<std::shared_ptr<QZCheckBox>> PaymentTypeView::radios() const {
  std::vector<std::shared_ptr<QZCheckBox>> found;
  for (size_t i = 0; i < paymentList_.size(); ++i) {
    if (auto radio = radioWithTag(kFirstRadioTag + static_cast<int>(i))) found.push_back(radio);
  }
  return found;
}

// Gives the first checked radio in list order, or none when no radio is checked.
std::optional<std::string> PaymentTypeView::checkedPaymentType() const {
  for (size_t i = 0; i < paymentList_.size(); ++i) {
    const auto radio = radioWithTag(kFirstRadioTag + static_cast<int>(i));
    if (radio && radio->checked()) return paymentList_[i]->id;
  }
  return std::nullopt;
}

// Checks radios directly: it neither updates seledPayTypeMode_ nor tells the listener.
void PaymentTypeView::setPaymentType(const std::string& typeId) {
  for (size_t i = 0; i < paymentList_.size(); ++i) {
    if (auto radio = radioWithTag(kFirstRadioTag + static_cast<int>(i))) radio->setChecked(paymentList_[i]->id == typeId);
  }
}

void PaymentTypeView::radioTapped(QZCheckBox& radio) {
  for (const auto& other : radios()) other->setChecked(false);
  radio.setChecked(true);
  const int index = radio.tag - kFirstRadioTag;
  if (index < 0 || static_cast<size_t>(index) >= paymentList_.size()) return;
  const auto& tapped = paymentList_[static_cast<size_t>(index)];
  // A tap on the entry chosen last notifies nobody; only a change of entry is reported.
  if (tapped == seledPayTypeMode_) return;
  seledPayTypeMode_ = tapped;
  const auto listener = changeDelegate.lock();
  if (listener && listener->paymentTypeChanged) listener->paymentTypeChanged(tapped->id);
}

}  // namespace mirevo
