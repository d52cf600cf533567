#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace mirevo::ui {

class GestureRecognizer;
class View;
class Window;

// Delivers one finger's touches inside a window. The touch goes to the view
// found by hit testing and, first, to the gesture recognisers of that view
// and its ancestors (innermost first) whose delegate lets them receive it.
// The first recogniser that recognises wins (unless its delegate allows
// simultaneous recognition); when it cancels touches in view, the view gets
// touchesCancelled instead of the rest. A single-tap recogniser does not
// recognise over an enabled control, whose own action takes the tap.
class TouchDispatcher {
 public:
  explicit TouchDispatcher(Window& window) : window_(window) {}

  std::shared_ptr<View> began(Point p);
  void moved(Point p);
  void ended(Point p, Point velocity);
  void cancelled();
  bool active() const { return touch_ != nullptr; }

 private:
  void update(Point p, TouchPhase phase);
  // Lets recognisers whose state moved on begin, change or end.
  void settleRecognizers();
  bool mayBegin(GestureRecognizer& gr);
  void cancelViewTouches();
  void finish();

  Window& window_;
  std::shared_ptr<Touch> touch_;
  std::shared_ptr<View> hitView_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  bool viewCancelled_ = false;
};

}  // namespace mirevo::ui
