#pragma once

#include <memory>

#include "Classes/App/BaseUIView.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

// The picture above the home table's content while it is pulled down: a
// back picture, two coloured pins that swing in opposite directions and a
// clock pin that turns, while the owner has the motion running.
class PullDownView : public BaseUIView {
 public:
  static constexpr const char* kClockKey = "animateLayer";
  static constexpr const char* kYellowKey = "animateLayer1";
  static constexpr const char* kBlueKey = "animateLayer2";
  static constexpr const char* kRotation = "transform.rotation.z";

  explicit PullDownView(const ui::Rect& frame);

  // Adds the three rotations, replacing running ones.
  void startAnimate();
  // Removes every animation of the blue, yellow and clock pins.
  void stopAnimate();

  std::shared_ptr<ui::ImageView> _yellow;
  std::shared_ptr<ui::ImageView> _blue;
  std::shared_ptr<ui::ImageView> _pin;
  const std::shared_ptr<ui::ImageView>& back() const { return back_; }

 private:
  std::shared_ptr<ui::ImageView> back_;
};

}  // namespace mirevo
