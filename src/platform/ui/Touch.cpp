/*
 * Converts a touch's window location into any view's coordinates. TapTracker remembers where a
 * touch began and, once it has moved more than 10 points away, stops counting its release as a
 * tap.
 */
#include "platform/ui/Touch.h"

#include <cmath>

#include "platform/ui/Window.h"

namespace mirevo::ui {

Point Touch::locationInView(const View* inView) const {
  auto w = window.lock();
  // With no view or no live window, the window coordinates come back unchanged.
  if (!inView || !w) return locationInWindow;
  return inView->convertPointFrom(locationInWindow, w.get());
}

Point Touch::previousLocationInView(const View* inView) const {
  auto w = window.lock();
  if (!inView || !w) return previousLocationInWindow;
  return inView->convertPointFrom(previousLocationInWindow, w.get());
}

void TapTracker::began(const TouchSet& touches) {
  away_ = false;
  if (!touches.empty()) start_ = touches.front()->locationInWindow;
}

bool TapTracker::wanderedOff(const TouchSet& touches) {
  if (away_ || touches.empty()) return false;
  const Point d = touches.front()->locationInWindow - start_;
  // The distance is straight-line: a move of (6, 8) is exactly 10 and still a tap, while (6, 9) is
  // about 10.8 and wanders off.
  away_ = std::hypot(d.x, d.y) > 10;
  return away_;
}

bool TapTracker::endedAsTap() {
  const bool tap = !away_;
  away_ = false;
  return tap;
}

}  // namespace mirevo::ui
