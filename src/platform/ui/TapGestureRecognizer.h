#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace mirevo::ui {

// Recognises a touch that lifts within 10 points of where it began.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kSlop = 10;

  int numberOfTapsRequired = 1;
  int numberOfTouchesRequired = 1;

  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  bool isSingleTap() const override { return numberOfTapsRequired == 1 && numberOfTouchesRequired == 1; }
};

}  // namespace mirevo::ui
