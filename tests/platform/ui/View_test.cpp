/*
 * Exercises View's tree and geometry: tag search order, subview order and reparenting, the
 * lifetime of the superview link, frames of transformed views, and rect and point conversion
 * through a scroll offset and a scale. It also covers autoresizing. The fixture-based cases then
 * follow the responder chain from a controller's root view and count when layout passes run. Each
 * case builds its views by hand and reads results back through View's getters.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

using testing::UiTest;

TEST(View, ViewWithTagLooksAtItselfFirstThenDepthFirst) {
  auto top = std::make_shared<View>();
  auto a = std::make_shared<View>();
  auto a1 = std::make_shared<View>();
  auto b = std::make_shared<View>();
  top->addSubview(a);
  a->addSubview(a1);
  top->addSubview(b);
  a1->tag = 7;
  b->tag = 7;
  EXPECT_EQ(top->viewWithTag(7), a1);  // a's whole tree before b
  top->tag = 7;
  EXPECT_EQ(top->viewWithTag(7), top);
  EXPECT_EQ(top->viewWithTag(99), nullptr);
}

TEST(View, SubviewOrderFollowsAddInsertAndBringToFront) {
  auto top = std::make_shared<View>();
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  top->addSubview(a);
  top->addSubview(b);
  // Index 0 puts c first in subviews, behind a and b.
  top->insertSubview(c, 0);
  EXPECT_EQ(top->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
  top->bringSubviewToFront(c.get());
  EXPECT_EQ(top->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
  // Adding a view to another superview takes it out of the first.
  auto other = std::make_shared<View>();
  other->addSubview(a);
  EXPECT_EQ(top->subviews(), (std::vector<std::shared_ptr<View>>{b, c}));
  EXPECT_EQ(a->superview(), other);
  // A view cannot become a subview of its own subview.
  other->addSubview(top);
  top->addSubview(other);
  EXPECT_EQ(other->superview(), nullptr);
}

TEST(View, SuperviewLinkIsClearedWhenTheSuperviewGoesAway) {
  auto child = std::make_shared<View>();
  {
    auto parent = std::make_shared<View>();
    parent->addSubview(child);
    EXPECT_EQ(child->superviewPtr(), parent.get());
  }
  // The child does not keep its parent alive: once the block's only handle to parent goes,
  // superviewPtr reads null.
  EXPECT_EQ(child->superviewPtr(), nullptr);
}

TEST(View, FrameOfATransformedViewIsItsBoundingBox) {
  auto v = std::make_shared<View>(Rect{10, 20, 100, 50});
  v->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
  // A quarter turn swaps the sides, so 100 by 50 bounds give a 50 by 100 box, while the center
  // stays at 10+50, 20+25 = 60, 45.
  const Rect f = v->frame();
  EXPECT_NEAR(f.width(), 50, 1e-9);
  EXPECT_NEAR(f.height(), 100, 1e-9);
  EXPECT_EQ(v->center(), (Point{60, 45}));
  // Setting the frame keeps the rotation and solves the bounds.
  v->setFrame({0, 0, 60, 200});
  EXPECT_NEAR(v->bounds().width(), 200, 1e-9);
  EXPECT_NEAR(v->bounds().height(), 60, 1e-9);
  v->setTransform(AffineTransform::scale(0.001, 0.001));
  // The bounds are 200 by 60 after the frame set above, so a 0.001 scale gives a frame about 0.2
  // wide.
  EXPECT_NEAR(v->frame().width(), 0.2, 1e-9);
}

TEST(View, ConvertRectGoesThroughScrollOffsetsAndTransforms) {
  auto top = std::make_shared<View>(Rect{0, 0, 320, 568});
  auto scroll = std::make_shared<View>(Rect{0, 100, 320, 200});
  auto inner = std::make_shared<View>(Rect{10, 300, 50, 50});
  top->addSubview(scroll);
  scroll->addSubview(inner);
  scroll->setBounds({0, 250, 320, 200});  // scrolled down by 250
  // inner's y of 300 in scroll, less the 250 offset, plus scroll's own y of 100, gives 150 in top.
  EXPECT_EQ(inner->convertRectTo(inner->bounds(), top.get()), (Rect{10, 150, 50, 50}));
  EXPECT_EQ(top->convertPointTo({10, 150}, inner.get()), (Point{0, 0}));
  inner->setTransform(AffineTransform::scale(2, 2));
  // A 2x scale about inner's center (35, 325) moves its local origin from 25 to 50 points up and
  // left of that center. That gives (-15, 275) in scroll, then 275-250+100 = 125 in top.
  EXPECT_EQ(inner->convertPointTo({0, 0}, top.get()), (Point{-15, 125}));
}

TEST(View, AutoresizingFollowsTheFlexibleParts) {
  auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
  auto fill = std::make_shared<View>(Rect{10, 10, 80, 80});
  fill->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
  auto pinnedRight = std::make_shared<View>(Rect{70, 0, 20, 20});
  pinnedRight->autoresizingMask = kFlexibleLeftMargin;
  parent->addSubview(fill);
  parent->addSubview(pinnedRight);
  parent->setFrame({0, 0, 200, 150});
  // The parent grows by 100 and 50; fill keeps its 10-point margins and takes all of the growth,
  // 80+100 by 80+50.
  EXPECT_EQ(fill->frame(), (Rect{10, 10, 180, 130}));
  // Only the left margin flexes, so all 100 of the extra width moves the view from x 70 to 170.
  EXPECT_EQ(pinnedRight->frame(), (Rect{170, 0, 20, 20}));
}

class ResponderChainTest : public UiTest {};

TEST_F(ResponderChainTest, ControllersRootViewAnswersWithItsController) {
  auto label = std::make_shared<Label>();
  rootView()->addSubview(label);
  EXPECT_EQ(label->nextResponder(), rootView().get());
  EXPECT_EQ(rootView()->nextResponder(), root.get());
  EXPECT_EQ(label->viewController(), root);
  // The search starts at the superview: a root view placed in a window
  // finds no controller above it.
  EXPECT_EQ(rootView()->viewController(), nullptr);
}

TEST_F(ResponderChainTest, LayoutRunsOnceInTheNextPassAndAtOnceWhenForced) {
  struct Counting : View {
    int passes = 0;
    void layoutSubviews() override { ++passes; }
  };
  auto v = std::make_shared<Counting>();
  rootView()->addSubview(v);
  driver.settle();
  EXPECT_EQ(v->passes, 1);
  v->setNeedsLayout();
  v->setNeedsLayout();
  // Requests made before the next pass coalesce: none runs yet, and the next settle adds just one.
  EXPECT_EQ(v->passes, 1);
  driver.settle();
  EXPECT_EQ(v->passes, 2);
  v->setNeedsLayout();
  v->layoutIfNeeded();
  EXPECT_EQ(v->passes, 3);
}

}  // namespace
}  // namespace mirevo::ui
