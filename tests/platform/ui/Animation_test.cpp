/*
 * Tests view and layer animations on the driver's simulated clock. Model values take their final
 * value at once, while presentation values follow the clock. Completions report finished, or not
 * finished when replaced or removed. The tests also cover delay and repeat options, the
 * begin/commit form, basic and keyframe layer animations, and flip transitions. box() gives each
 * test a fresh 50 × 50 view at (0, 100) in the root view.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/KeyframeAnimation.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class AnimationTest : public testing::UiTest {
 protected:
  std::shared_ptr<View> box() {
    auto v = std::make_shared<View>(Rect{0, 100, 50, 50});
    rootView()->addSubview(v);
    return v;
  }
};

TEST_F(AnimationTest, PropertiesTakeTheirFinalValuesAtOnceAndCompletionWaitsForTheClock) {
  auto v = box();
  std::optional<bool> finished;
  View::animate(0.4, [&] {
    v->setFrame({30, 480, 0, 0});
    v->setAlpha(0.5);
  }, [&](bool f) { finished = f; });
  EXPECT_EQ(v->frame(), (Rect{30, 480, 0, 0}));
  EXPECT_EQ(v->alpha(), 0.5);
  // Setting the frame adds position and bounds animations, and setting alpha adds opacity.
  EXPECT_EQ(v->layer().animationKeys(), (std::vector<std::string>{"position", "bounds", "opacity"}));
  // Half way through, the screen shows a value between the two.
  driver.advance(0.2);
  // Half of 0.4 seconds has passed and opacity reads midway from 1 to 0.5: 1 + (0.5 − 1) × 0.5 =
  // 0.75.
  EXPECT_DOUBLE_EQ(std::get<double>(*v->layer().presentationValue("opacity")), 0.75);
  // At 0.39 seconds the completion has not run. The next 0.01 seconds reaches 0.4, where it runs
  // with true and the keys are cleared.
  driver.advance(0.19);
  EXPECT_FALSE(finished);
  driver.advance(0.01);
  EXPECT_EQ(finished, true);
  EXPECT_TRUE(v->layer().animationKeys().empty());
}

TEST_F(AnimationTest, AnInterruptedAnimationCompletesWithFinishedFalse) {
  auto v = box();
  std::vector<std::string> log;
  View::animate(1.0, [&] { v->setAlpha(0); }, [&](bool f) { log.push_back(f ? "first:finished" : "first:interrupted"); });
  driver.advance(0.3);
  // A newer animation of the same property replaces the running one.
  View::animate(0.5, [&] { v->setAlpha(1); }, [&](bool f) { log.push_back(f ? "second:finished" : "second:interrupted"); });
  // A zero advance is enough for the replaced animation's completion to arrive; its report is not
  // synchronous with the replacement.
  driver.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first:interrupted"}));
  driver.advance(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"first:interrupted", "second:finished"}));

  // Removing the layer's animations interrupts too.
  View::animate(1.0, [&] { v->setCenter({200, 200}); }, [&](bool f) { log.push_back(f ? "third:finished" : "third:interrupted"); });
  // Removal marks the completion as interrupted, and it is delivered on the next clock turn.
  v->layer().removeAllAnimations();
  driver.advance(2);
  EXPECT_EQ(log.back(), "third:interrupted");
}

TEST_F(AnimationTest, ABlockWithoutChangesCompletesOnTheNextTurnAsFinished) {
  auto v = box();
  std::optional<bool> finished;
  // Setting alpha to its own value adds no animation. The completion still comes later, not inside
  // animate, and reports finished despite the 5-second duration.
  View::animate(5.0, [&] { v->setAlpha(v->alpha()); }, [&](bool f) { finished = f; });
  EXPECT_FALSE(finished);
  driver.settle();
  EXPECT_EQ(finished, true);
}

TEST_F(AnimationTest, DelayAndRepeatFollowTheOptions) {
  auto v = box();
  std::optional<bool> finished;
  // The arguments are duration 0.2, delay 0.3 and no options, so completion falls at 0.5 seconds:
  // not at 0.45, then yes after 0.05 more.
  View::animate(0.2, 0.3, 0, [&] { v->setAlpha(0.2); }, [&](bool f) { finished = f; });
  driver.advance(0.45);
  EXPECT_FALSE(finished);
  driver.advance(0.05);
  EXPECT_EQ(finished, true);

  std::optional<bool> repeating;
  View::animate(0.2, 0, kAnimationRepeat | kAnimationAutoreverse, [&] { v->setAlpha(1); },
                [&](bool f) { repeating = f; });
  // Repeat with autoreverse never ends by itself, even after 100 seconds. Only removing the
  // "opacity" key ends it, reporting false.
  driver.advance(100);
  EXPECT_FALSE(repeating);
  v->layer().removeAnimation("opacity");
  driver.settle();
  EXPECT_EQ(repeating, false);
}

TEST_F(AnimationTest, BeginCommitFormReportsItsNameWhenItStops) {
  auto v = box();
  std::string stopped;
  View::beginAnimations("advancedAnimations");
  View::setAnimationDuration(0.4);
  // The callback receives the name given to beginAnimations and the finished flag.
  View::setAnimationDidStop([&](const std::string& name, bool finished) { stopped = name + (finished ? " done" : " cut"); });
  v->setFrame({30, 480, 0, 0});
  View::commitAnimations();
  driver.advance(0.4);
  EXPECT_EQ(stopped, "advancedAnimations done");
}

TEST_F(AnimationTest, EndlessLayerAnimationRunsUntilRemovedAndLeavesTheModelAlone) {
  auto ring = Layer::make();
  auto v = box();
  v->layer().addSublayer(ring);
  auto spin = BasicAnimation::withKeyPath("transform.rotation.z");
  spin.toValue = 2 * std::numbers::pi;
  spin.duration = 0.5;
  spin.repeatCount = LayerAnimation::kRepeatForever;
  std::optional<bool> stopped;
  spin.didStop = [&](const LayerAnimation&, bool f) { stopped = f; };
  ring->addAnimation(spin, "rotateAnimation");
  // A quarter of the 0.5-second cycle has passed, so the angle is a quarter of 2π, which is π/2.
  driver.advance(0.125);
  const auto angle = ring->presentationValue("transform.rotation.z");
  ASSERT_TRUE(angle);
  EXPECT_NEAR(std::get<double>(*angle), std::numbers::pi / 2, 1e-9);
  // The presentation value rotates, but the layer's own transform stays identity.
  EXPECT_TRUE(ring->transform().isIdentity());
  driver.advance(1000);
  EXPECT_FALSE(stopped);
  ring->removeAnimation("rotateAnimation");
  driver.settle();
  EXPECT_EQ(stopped, false);
  // Removal also drops the animation from the layer's key lookup.
  EXPECT_EQ(ring->animationForKey("rotateAnimation"), nullptr);
}

TEST_F(AnimationTest, FiniteLayerAnimationStopsFinishedAfterItsRepeats) {
  auto v = box();
  auto pulse = BasicAnimation::withKeyPath("opacity");
  pulse.toValue = 0.0;
  pulse.duration = 0.25;
  pulse.repeatCount = 3;
  std::optional<bool> stopped;
  pulse.didStop = [&](const LayerAnimation&, bool f) { stopped = f; };
  v->layer().addAnimation(pulse, "pulse");
  // Three 0.25-second repeats last 0.75 seconds, so at 0.7 seconds the animation is still running.
  driver.advance(0.7);
  EXPECT_FALSE(stopped);
  driver.advance(0.05);
  EXPECT_EQ(stopped, true);
  // Animating opacity on the layer leaves the view's model alpha at 1.
  EXPECT_EQ(v->alpha(), 1.0);
}

TEST_F(AnimationTest, KeyframeAnimationFollowsItsPathByDistance) {
  auto v = box();
  BezierPath path;
  path.moveTo({0, 0});
  path.addLineTo({100, 0});
  path.addLineTo({100, 100});
  auto fly = KeyframeAnimation::withKeyPath("position");
  fly.path = path;
  fly.duration = 1;
  fly.calculationMode = KeyframeAnimation::CalculationMode::Paced;
  bool done = false;
  fly.didStop = [&](const LayerAnimation&, bool f) { done = f; };
  v->layer().addAnimation(fly, "position");
  // The paced path is 100 + 100 = 200 long. At 0.75 seconds it has covered 150: the whole first
  // leg plus 50 down the second, giving (100, 50).
  driver.advance(0.75);
  const auto p = v->layer().presentationValue("position");
  ASSERT_TRUE(p);
  EXPECT_NEAR(std::get<Point>(*p).x, 100, 1e-6);
  EXPECT_NEAR(std::get<Point>(*p).y, 50, 1e-6);
  driver.advance(0.25);
  EXPECT_TRUE(done);
}

TEST_F(AnimationTest, FlipTransitionSwapsTheViewsAndCompletesAfterItsDuration) {
  auto panel = box();
  auto front = std::make_shared<View>(Rect{0, 0, 50, 50});
  auto back = std::make_shared<View>(Rect{0, 0, 50, 50});
  panel->addSubview(front);
  std::optional<bool> finished;
  View::transition(front, back, 0.4, kTransitionFlipFromLeft, [&](bool f) { finished = f; });
  // The swap is immediate: back takes front's place in panel and front is detached before any time
  // passes.
  EXPECT_EQ(panel->subviews(), (std::vector<std::shared_ptr<View>>{back}));
  EXPECT_EQ(front->superview(), nullptr);
  driver.advance(0.4);
  EXPECT_EQ(finished, true);
  // A zero-length flip completes on the next turn.
  std::optional<bool> instant;
  // Zero duration still reports through the completion, on the next settle rather than inside
  // transition.
  View::transition(back, front, 0, kTransitionFlipFromLeft, [&](bool f) { instant = f; });
  driver.settle();
  EXPECT_EQ(instant, true);
}

}  // namespace
}  // namespace mirevo::ui
