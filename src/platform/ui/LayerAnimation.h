#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace mirevo::ui {

// A value an animation moves: a number (opacity, "transform.rotation.z"), a
// point (position), a size, a rectangle (bounds), a colour or a transform.
using AnimValue = std::variant<double, Point, Size, Rect, Color, AffineTransform>;

// Interpolates between two values of the same kind; `b` when they differ.
AnimValue interpolate(const AnimValue& a, const AnimValue& b, double t);
std::string toString(const AnimValue& v);

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };
enum class FillMode { Removed, Forwards, Backwards, Both };

// An animation added to a layer under a key. It runs on the main run loop's
// clock and never changes the layer's model values: when it ends it is
// removed (unless `removedOnCompletion` is off) and `didStop` is told
// whether it ran to its end. Removed early, it reports finished = false.
class LayerAnimation {
 public:
  // The repeat count meaning "for ever" (the largest single-precision value).
  static constexpr float kRepeatForever = 3.40282347e+38F;

  virtual ~LayerAnimation() = default;
  virtual std::unique_ptr<LayerAnimation> clone() const = 0;

  std::string keyPath;
  double duration = 0.25;
  double beginTime = 0;  // delay after adding
  float repeatCount = 0;
  bool autoreverses = false;
  bool removedOnCompletion = true;
  bool cumulative = false;
  bool additive = false;
  FillMode fillMode = FillMode::Removed;
  TimingFunction timingFunction = TimingFunction::Default;

  std::function<void(const LayerAnimation&)> didStart;
  std::function<void(const LayerAnimation&, bool finished)> didStop;

  bool isEndless() const;
  // Delay not included.
  double activeDuration() const;

  // The animated value at `elapsed` seconds after the start (delay
  // included); `model` is the layer's model value for the key path. None
  // while the animation has no effect.
  virtual std::optional<AnimValue> valueAt(double elapsed, const std::optional<AnimValue>& model) const = 0;

  // "rotateAnimation: transform.rotation.z 0.5s x forever"
  virtual std::string description() const;

 protected:
  // Progress 0..1 through one cycle at `elapsed`, repeats and reversal
  // applied; none before the start or after the end (without fill).
  std::optional<double> progressAt(double elapsed, int* cycle = nullptr) const;
};

// The animation that accompanies a view transition (flip, cross dissolve).
class TransitionAnimation : public LayerAnimation {
 public:
  std::string type = "fade";
  std::string subtype;
  std::unique_ptr<LayerAnimation> clone() const override { return std::make_unique<TransitionAnimation>(*this); }
  std::optional<AnimValue> valueAt(double, const std::optional<AnimValue>&) const override { return std::nullopt; }
};

}  // namespace mirevo::ui
