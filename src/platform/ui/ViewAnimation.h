#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mirevo::ui {

// The engine of block animations. While an animation block runs, every
// animatable change of a view (position, bounds, transform, opacity,
// background) is recorded; at the end of the block the new values stay (as
// the platform's model values do) and one layer animation per change is
// added to the view's layer under the property's key. The completion runs
// once all of them have stopped, with finished = false when any was removed
// early (by a newer animation of the same property or removeAllAnimations).
class ViewAnimation {
 public:
  struct Params {
    double duration = 0.2;
    double delay = 0;
    AnimationOptions options = 0;
    float repeatCount = 0;
    std::string name;
    std::function<void(const std::string& name, bool finished)> didStop;
    AnimationCompletion completion;
  };

  static void begin(Params params);
  static void commit();
  static Params* top();
  // Call before changing `key` of `view`: remembers its value before the
  // change when an animation block is open.
  static void recordChange(View& view, const char* key);

  static void setEnabled(bool enabled);
  static bool enabled();

  static void transition(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                         AnimationOptions options, AnimationCompletion completion);
  static void transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                         const std::function<void()>& animations, AnimationCompletion completion);
};

}  // namespace mirevo::ui
