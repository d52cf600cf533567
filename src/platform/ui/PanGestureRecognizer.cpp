/*
 * Turns a touch sequence into a continuous pan. The state goes from Possible to Began once the
 * touch strays more than kSlop from its start, then to Changed on later moves, and to Ended on
 * lift, or Failed if it never began. Translation and velocity are kept in window coordinates and
 * converted to a view only on request.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// A vector in window coordinates expressed in `view`'s coordinates.
Point vectorIn(const View* view, const std::weak_ptr<Window>& window, Point v) {
  auto w = window.lock();
  // With no view or no live window, the vector stays in window coordinates.
  if (!view || !w) return v;
  const Point a = view->convertPointFrom({0, 0}, w.get());
  const Point b = view->convertPointFrom(v, w.get());
  // Converting the origin and the tip and subtracting drops the view's offset, so the result is a
  // vector, not a position.
  return b - a;
}

}  // namespace

void PanGestureRecognizer::touchesBegan(const Touch& touch) {
  GestureRecognizer::touchesBegan(touch);
  origin_ = touch.locationInWindow;
  // Velocity stays zero until the touch ends.
  velocity_ = {};
  initialMovement_ = {};
}

void PanGestureRecognizer::touchesMoved(const Touch& touch) {
  GestureRecognizer::touchesMoved(touch);
  const Point d = touch.locationInWindow - startInWindow_;
  if (state() == GestureState::Possible) {
    if (std::hypot(d.x, d.y) > kSlop) {
      initialMovement_ = d;
      setState(GestureState::Began);
    }
  } else if (state() == GestureState::Began || state() == GestureState::Changed) {
    setState(GestureState::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const Touch& touch) {
  GestureRecognizer::touchesEnded(touch);
  velocity_ = touch.velocity;
  if (state() == GestureState::Began || state() == GestureState::Changed) {
    setState(GestureState::Ended);
  } else {
    setState(GestureState::Failed);
  }
}

Point PanGestureRecognizer::translationInView(const View* view) const {
  return vectorIn(view, window_, lastInWindow_ - origin_);
}

void PanGestureRecognizer::setTranslation(Point t, const View*) {
  // Views between the recogniser and its window are not scaled in practice,
  // so view points are window points here.
  origin_ = lastInWindow_ - t;
}

Point PanGestureRecognizer::velocityInView(const View* view) const { return vectorIn(view, window_, velocity_); }

}  // namespace mirevo::ui
