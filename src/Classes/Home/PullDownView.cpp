/*
 * Lays out a back picture, two swinging pins and a turning clock pin near the bottom of the
 * screen, scaled to a 320-point width. startAnimate attaches endless animations to the pins'
 * layers under fixed keys, and stopAnimate removes them.
 */
#include "Classes/Home/PullDownView.h"

#include <numbers>

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

std::shared_ptr<ui::ImageView> picture(const char* name, const ui::Rect& frame) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(ui::Image::named(name));
  return view;
}

ui::BasicAnimation swing(double from, double to) {
  auto animation = ui::BasicAnimation::withKeyPath(PullDownView::kRotation);
  animation.fromValue = from;
  animation.toValue = to;
  animation.duration = 1.0;
  animation.timingFunction = ui::TimingFunction::EaseInEaseOut;
  animation.autoreverses = true;
  animation.repeatCount = ui::LayerAnimation::kRepeatForever;
  return animation;
}

}  // namespace

PullDownView::PullDownView(const ui::Rect& frame) : BaseUIView(frame) {
  const auto screen = ui::Screen::main().bounds();
  const double w = screen.width();
  const double h = screen.height();
  // The scale is rounded to single precision before use.
  const double s = static_cast<float>(w / 320);
  setBackgroundColor(ui::Color::whiteColor());

  back_ = picture("Main_pullBack.png", {(w - 127.5 * s) / 2, h - 85 * s, 127.5 * s, 48.5 * s});
  // The pins are placed from the back picture's centre and bottom, so they follow it.
  const double centreX = back_->frame().midX();
  const double bottom = back_->frame().maxY();
  addSubview(back_);
  _yellow = picture("Main_yellowPin.png", {centreX - 3.5 * s, bottom - 35.75 * s, 7 * s, 66.5 * s});
  addSubview(_yellow);
  _blue = picture("Main_bluePin.png", {centreX - 3.5 * s, bottom - 26.5 * s, 7 * s, 48 * s});
  addSubview(_blue);
  // Raised above the two coloured pins; the clock pin, added later, stays above it.
  bringSubviewToFront(back_.get());
  _pin = picture("Main_clockPin.png", {centreX - 9.5 * s, h - 65 * s, 18 * s, 18 * s});
  addSubview(_pin);
}

void PullDownView::startAnimate() {
  auto turn = ui::BasicAnimation::withKeyPath(kRotation);
  // One full turn every 0.7 seconds; being cumulative, each repeat starts where the last one ended
  // instead of snapping back.
  turn.toValue = static_cast<double>(static_cast<float>(2 * std::numbers::pi));
  turn.duration = 0.7;
  turn.timingFunction = ui::TimingFunction::Linear;
  turn.cumulative = true;
  turn.repeatCount = ui::LayerAnimation::kRepeatForever;
  _pin->layer().addAnimation(turn, kClockKey);
  // Swings between -0.8 and 0.8 radians, reversed for the blue pin, so the two pins move in
  // opposite directions.
  _yellow->layer().addAnimation(swing(-0.8, 0.8), kYellowKey);
  _blue->layer().addAnimation(swing(0.8, -0.8), kBlueKey);
}

void PullDownView::stopAnimate() {
  _blue->layer().removeAllAnimations();
  _yellow->layer().removeAllAnimations();
  _pin->layer().removeAllAnimations();
}

}  // namespace mirevo
