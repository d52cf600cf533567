/*
 * The bind-phone overlay's rounded panel. make builds it and wires the form's delegate and cancel
 * button back to it, which needs a shared pointer the constructor cannot give out. The form's taps
 * go on to the panel's own weak delegate. Cancel flies the panel out, then removes the panel's
 * superview, the overlay.
 */
#include "Classes/Login/QZBackView.h"

#include <numbers>

#include "Classes/Login/LoginView/LoginFormParts.h"
#include "Classes/Login/LoginView/BackView.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

constexpr double kQzBackFlyDuration = 0.4;

}  // namespace

// Use make and not the bare constructor, or the form's delegate and cancel button stay unwired.
std::shared_ptr<QZBackView> QZBackView::make(const ui::Rect& frame) {
  auto panel = std::make_shared<QZBackView>(frame);
  const auto me = panel->self<QZBackView>();
  panel->phoneLoginView->delegate = std::static_pointer_cast<QZLoginViewDelegate>(me);
  panel->phoneLoginView->cancelBtn->addTarget(me, &QZBackView::cancelDown, ui::kControlEventTouchUpInside);
  return panel;
}

QZBackView::QZBackView(const ui::Rect& frame) : ui::View(frame) {
  layer().cornerRadius = 5;
  // Clips the subviews to the rounded corners.
  clipsToBounds = true;
  phoneLoginView = QZCheckView::make(bounds());
  phoneLoginView->setBackgroundColor(ui::Color::whiteColor());
  phoneLoginView->userInteractionEnabled = true;
  addSubview(phoneLoginView);
}

void QZBackView::placeTurned(const ui::Rect& frame, double angle) { login_form::placeTurned(*this, frame, angle); }

void QZBackView::leaveScreen(double restingX) {
  const double screenHeight = ui::Screen::main().bounds().height();
  const ui::Size size = BackView::panelSize();
  ui::View::animate(
      kQzBackFlyDuration,
      [&] {
        placeTurned({-size.width, screenHeight, size.width, size.height}, std::numbers::pi / 2);
      },
      [weak = weakSelf<QZBackView>(), restingX, size](bool) {
        const auto self = weak.lock();
        if (!self) return;
        self->placeTurned({restingX, -size.width, size.width, size.height}, 3 * std::numbers::pi / 2);
        // Removing the superview takes the whole overlay, with this panel, off the screen.
        if (const auto overlay = self->superview()) overlay->removeFromSuperview();
      });
}

void QZBackView::cancelDown() {
  // The resting x is the overlay's width, just past its right edge. Without a superview the tap
  // does nothing.
  if (const auto overlay = superview()) leaveScreen(overlay->width());
}

void QZBackView::loginDownWithType() {
  // The form's confirm becomes telLoginDown for the overlay.
  if (const auto d = delegate.lock()) d->telLoginDown();
}

void QZBackView::getCodeDown() {
  if (const auto d = delegate.lock()) d->getCodeDown();
}

}  // namespace mirevo
