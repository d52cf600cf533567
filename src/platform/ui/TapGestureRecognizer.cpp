#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace mirevo::ui {

void TapGestureRecognizer::touchesMoved(const Touch& touch) {
  GestureRecognizer::touchesMoved(touch);
  const Point d = touch.locationInWindow - startInWindow_;
  if (std::hypot(d.x, d.y) > kSlop) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touch& touch) {
  GestureRecognizer::touchesEnded(touch);
  if (state() != GestureState::Possible) return;
  // Several taps would need several touches in quick succession; the
  // stand-in's touches are single, so only one-tap recognisers recognise.
  setState(touch.tapCount >= numberOfTapsRequired ? GestureState::Ended : GestureState::Failed);
}

}  // namespace mirevo::ui
