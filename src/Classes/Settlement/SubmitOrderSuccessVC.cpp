/*
 * Shows the success image centred on the screen width, with the success text beneath it. On
 * appearing, it clears the delegate of the navigation stack's interactive pop gesture. Its back
 * button pops to the root of the stack instead of the previous page.
 */
#include "Classes/Settlement/SubmitOrderSuccessVC.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo {

void SubmitOrderSuccessVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(kTitle);
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  const double w = screenWidth();
  successImgView_ = std::make_shared<ui::ImageView>(ui::Rect{w / 2 - 45, 140, 90, 90});
  successImgView_->setImage(ui::Image::named("order_submit_succeed.png"));
  view()->addSubview(successImgView_);
  // The label starts 20 below the image's bottom, at y = 250, and spans the full width.
  contentLabel_ = SettlementLooks::label({0, successImgView_->bottom() + 20, w, 30}, 18, "#8b3952",
                                         ui::TextAlignment::Center);
  contentLabel_->setText(kText);
  view()->addSubview(contentLabel_);
}

void SubmitOrderSuccessVC::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (auto stack = navigationController()) {
    if (auto pop = stack->interactivePopGestureRecognizer()) pop->delegate.reset();
  }
}

void SubmitOrderSuccessVC::backButtonTouchEvents() {
  // Without a navigation stack, the back button does nothing.
  if (auto stack = navigationController()) stack->popToRootViewControllerAnimated(true);
}

}  // namespace mirevo
