#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace mirevo::ui {

// Recognises a touch that moves more than 10 points; reports the
// translation since it began and, at the end, the release velocity.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kSlop = 10;

  // Translation in `view`'s coordinate system (window points when null).
  Point translationInView(const View* view) const;
  void setTranslation(Point t, const View* view);
  // Points per second; zero while the finger moves, the release velocity at
  // the end.
  Point velocityInView(const View* view) const;
  // The first movement, for recognisers that care about direction.
  Point initialMovement() const { return initialMovement_; }

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  bool isDiscrete() const override { return false; }

 protected:
  Point origin_;  // where translation counts from, in window coordinates
  Point velocity_;
  Point initialMovement_;
};

}  // namespace mirevo::ui
