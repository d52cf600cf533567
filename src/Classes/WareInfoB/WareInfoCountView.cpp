/*
 * Builds the product header's add-to-cart button and keeps the product's in-cart count on the
 * shared cart manager, where the label and the minus button read it. A tap hands 1 to the
 * delegate, which does the adding, and then records a click. setWareCount stores an absolute count
 * and updateConutLabel steps the manager's count by one. Both end in updateSubView, which touches
 * the minus button and the label only when they exist.
 */
#include "Classes/WareInfoB/WareInfoCountView.h"

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Store/StoreClick.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

namespace mirevo {

std::shared_ptr<WareInfoCountView> WareInfoCountView::initWithFrame(const ui::Rect& frame) {
  auto bar = std::make_shared<WareInfoCountView>(frame);
  // The target is bound here, after make_shared, because the constructor builds the button before
  // any shared pointer to the view exists.
  bar->goCarBtn_->addTarget(bar, &WareInfoCountView::changeCount, ui::kControlEventTouchUpInside);
  return bar;
}

WareInfoCountView::WareInfoCountView(const ui::Rect& frame)
    : BaseUIView(frame), cartManager_(sys::Singleton<ShopCarDataManager>::pointer()) {
  setWareCount(0);
  const double screenWidth = ui::Screen::main().bounds().width();
  goCarBtn_ = std::make_shared<ui::Button>(ui::Rect{0, 0, screenWidth * 99 / 320, 35});
  goCarBtn_->setBackgroundColor(ui::Color::rgb255(234, 82, 84));
  goCarBtn_->layer().cornerRadius = 5;
  goCarBtn_->clipsToBounds = true;
  goCarBtn_->setTitle(std::string(kTitle));
  goCarBtn_->titleLabel()->setFont(ui::Font::named("Helvetica-Bold", 15));
  goCarBtn_->setTitleColor(ui::Color::whiteColor());
  addSubview(goCarBtn_);
}

void WareInfoCountView::changeCount() {
  if (auto listener = delegate.lock()) listener->updateCartNumAndPrice(1);
  uploadClick(storeClick(kClickEvent, std::nullopt));
}

void WareInfoCountView::setWareCount(int32_t count) {
  // An unchanged count skips the write, so a manager value already stepped by updateConutLabel is
  // left as it is.
  if (count != wareCount_) {
    wareCount_ = count;
    // The count is written to the cart manager, so updateSubView and every other reader of
    // skuIdCount see the same number.
    cartManager_->skuIdCount = count;
  }
  updateSubView();
}

void WareInfoCountView::updateConutLabel(int32_t change) {
  if (change == 0) {
    cartManager_->skuIdCount -= 1;
  } else if (change == 1) {
    cartManager_->skuIdCount += 1;
  }
  updateSubView();
}

void WareInfoCountView::updateSubView() {
  // Zero or below hides both; for example, a count of 0 stepped by 0 gives -1 and stays hidden.
  const bool none = cartManager_->skuIdCount < 1;
  if (jianBut_) jianBut_->setHidden(none);
  if (countLabel_) {
    countLabel_->setHidden(none);
    if (!none) countLabel_->setText(std::to_string(cartManager_->skuIdCount));
  }
}

}  // namespace mirevo
