/*
 * Draws a cart picture filling the frame, a centered red 12-point count label, and a clear button
 * of the same size on top that catches taps. initWithFrame adds the button's target after
 * construction, since the target is the view's own shared pointer. The owner sets the count
 * through setShopCarProductNum and gets taps through the weak delegate.
 */
#include "Classes/Cart/ShopCarView.h"

#include "Common/CommonUtilityTable.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

std::shared_ptr<ShopCarView> ShopCarView::initWithFrame(const ui::Rect& frame) {
  auto view = std::make_shared<ShopCarView>(frame);
  // The constructor cannot hand out its own shared pointer, so the tap target is added here, once
  // the view is owned.
  view->button_->addTarget(view, &ShopCarView::shopCarClicked, ui::kControlEventTouchUpInside);
  return view;
}

ShopCarView::ShopCarView(const ui::Rect& frame) : ui::View(frame) {
  const double w = frame.width();
  const double h = frame.height();
  setBackgroundColor(ui::Color::clearColor());
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, w, h});
  picture->setBackgroundColor(ui::Color::clearColor());
  picture->setImage(ui::Image::named(kPicture));
  addSubview(picture);
  productNum_ = std::make_shared<ui::Label>(ui::Rect{0, (w - 12) / 2, w, 12});
  productNum_->setTextColor(ui::Color::redColor());
  productNum_->setBackgroundColor(ui::Color::clearColor());
  productNum_->setFont(ui::Font::systemFont(12));
  productNum_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(productNum_);
  button_ = std::make_shared<ui::Button>(ui::Rect{0, 0, w, h});
  button_->setBackgroundColor(ui::Color::clearColor());
  addSubview(button_);
}

void ShopCarView::setShopCarProductNum(const Json& number) { productNum_->setText(textOfValue(number)); }

void ShopCarView::shopCarClicked() {
  // With no live delegate the tap is dropped.
  if (auto owner = delegate.lock()) owner->clickedShopCar();
}

}  // namespace mirevo
