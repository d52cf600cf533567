#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift.
class Touch {
 public:
  Point locationInWindow;
  Point previousLocationInWindow;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
  // The finger's speed in points per second when it lifts (set by whoever
  // plays the touch: the driver's release velocity).
  Point velocity;
  double timestamp = 0;
  std::weak_ptr<View> view;      // the view the touch began in
  std::weak_ptr<Window> window;

  // The location in `view`'s coordinates (the window's when none).
  Point locationInView(const View* inView) const;
  Point previousLocationInView(const View* inView) const;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Tells a tap from a touch that wandered more than 10 points off where it
// began (cells of tables and collection views use it).
class TapTracker {
 public:
  void began(const TouchSet& touches);
  // True once: when the touch has just wandered off.
  bool wanderedOff(const TouchSet& touches);
  // Whether the touch that ends is still a tap; resets the tracker.
  bool endedAsTap();

 private:
  Point start_;
  bool away_ = false;
};

// The touches of one delivery.
struct Event {
  TouchSet touches;
  double timestamp = 0;
};

}  // namespace mirevo::ui
