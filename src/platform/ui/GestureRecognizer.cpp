/*
 * Keeps the touch's start and latest position in window coordinates for subclasses and converts
 * the latest one into a view on request; a cancel ends an active gesture as cancelled and any
 * other as failed, and reset readies the recogniser for the next touch.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {

Point GestureRecognizer::locationInView(const View* v) const {
  auto w = window_.lock();
  // With no view, or once the window has gone, the raw window point is returned.
  if (!v || !w) return lastInWindow_;
  return v->convertPointFrom(lastInWindow_, w.get());
}

void GestureRecognizer::touchesBegan(const Touch& touch) {
  startInWindow_ = lastInWindow_ = touch.locationInWindow;
  window_ = touch.window;
}

void GestureRecognizer::touchesMoved(const Touch& touch) { lastInWindow_ = touch.locationInWindow; }

void GestureRecognizer::touchesEnded(const Touch& touch) { lastInWindow_ = touch.locationInWindow; }

void GestureRecognizer::touchesCancelled(const Touch&) {
  if (state_ == GestureState::Began || state_ == GestureState::Changed) {
    state_ = GestureState::Cancelled;
  } else {
    state_ = GestureState::Failed;
  }
}

void GestureRecognizer::reset() {
  state_ = GestureState::Possible;
  started = false;
}

}  // namespace mirevo::ui
