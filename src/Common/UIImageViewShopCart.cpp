/*
 * Flies a small copy of an image from a touch point to the screen's bottom-right corner, fading it
 * as it goes. The view is added to the key window, or else to the first window. It follows a
 * quadratic curve at paced speed and is removed when the position animation stops.
 */
#include "Common/UIImageViewShopCart.h"

#include "platform/ui/Application.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirevo {

void UIImageViewShopCart::startAnimationWithImage(const ui::Image& image, ui::Point origin) {
  auto& application = ui::Application::sharedApplication();
  auto window = application.keyWindow();
  // Without a key window, the first of the application's windows is used; with no window at all,
  // nothing happens.
  if (!window && !application.windows().empty()) window = application.windows().front();
  if (!window) return;
  auto view = std::make_shared<ui::ImageView>(image);
  // The view starts off screen, 30 by 30; the position animation places it.
  view->setFrame({0, -100, 30, 30});
  window->addSubview(view);
  animateFromOrigin(*view, origin);
}

ui::Point UIImageViewShopCart::getEndPoint() {
  const ui::Rect screen = ui::Screen::main().bounds();
  return {screen.width() - 32, screen.height() - 32};
}

void UIImageViewShopCart::animateFromOrigin(ui::ImageView& view, ui::Point origin) {
  const ui::Rect screen = ui::Screen::main().bounds();
  ui::BezierPath path;
  path.moveTo(origin);
  // On a 375-by-667 screen from (100, 500), the path ends at (343, 635) through control point
  // (323, 200).
  path.addQuadCurveTo(getEndPoint(), {screen.width() - 52, origin.y - 300});
  auto position = ui::KeyframeAnimation::withKeyPath("position");
  position.path = path;
  position.calculationMode = ui::KeyframeAnimation::CalculationMode::Paced;
  position.duration = kDuration;
  // A weak reference, so the pending animation does not keep the view alive.
  std::weak_ptr<ui::ImageView> weak = view.weakSelf<ui::ImageView>();
  position.didStop = [weak](const ui::LayerAnimation&, bool finished) {
    if (auto flying = weak.lock()) animationDidStop(*flying, finished);
  };
  view.layer().addAnimation(position, "position");
  auto opacity = ui::BasicAnimation::withKeyPath("opacity");
  // Opacity falls to 0.4 over the same duration as the flight.
  opacity.toValue = 0.4;
  opacity.duration = kDuration;
  view.layer().addAnimation(opacity, "opacity");
}

// The view is removed whether the animation finished or was cut short.
void UIImageViewShopCart::animationDidStop(ui::ImageView& view, bool) { view.removeFromSuperview(); }

}  // namespace mirevo
