/*
 * Tests the view, button, label, text-field, drawing and resource helpers against the platform's
 * test UI layer. Drawing tests push a fresh graphics context, run the helper, pop the context and
 * inspect the recorded draw operations, so each result depends only on what the helper drew. Tests
 * that need a window use the ViewExtensionsTest fixture, which gives root, rootView(), window and
 * a touch driver; the rest build free-standing views. The shared image bundle and main screen are
 * set up inside the tests that read them.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "Common/CommonFunction.h"
#include "Common/CommonUtilityTable.h"
#include "Common/CustomActivityIndicatorView.h"
#include "Common/Resources.h"
#include "Common/UIButtonEnlargeTouchArea.h"
#include "Common/UIButtonOrder.h"
#include "Common/UIButtonQZCategory.h"
#include "Common/UILabelQZCategory.h"
#include "Common/UITextFieldQZCategory.h"
#include "Common/UITools.h"
#include "Common/UIViewQZCategory.h"
#include "Common/UIViewViewController.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/ImageBundle.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ui::Rect;

// Adds nothing to UiTest. Window-backed tests use it to get the root controller, its view, the
// window and the driver.
class ViewExtensionsTest : public ui::testing::UiTest {};

// Draws `draw` into a fresh context and returns what was recorded.
std::vector<ui::DrawOp> recorded(const std::function<void()>& draw) {
  // The canvas is 320 by 568, and pushing it makes it the context the helpers look up.
  ui::GraphicsContext ctx({320, 568});
  ui::GraphicsContext::push(&ctx);
  draw();
  // The context is popped before its ops are copied out, which leaves no current context behind;
  // DrawingWithoutAContextDoesNothing checks for exactly that.
  ui::GraphicsContext::pop();
  return ctx.drawing().ops;
}

// ---------------------------------------------------------------- geometry

TEST(UIViewQZCategory, EdgeSettersMoveOrResizeAndKeepTheRest) {
  struct Case {
    const char* name;
    void (*set)(ui::View&, double);
    double value;
    Rect expected;
  };
  // The right and bottom setters move the origin and keep the size: right 100 with width 30 gives
  // x 70. The centre setters work the same way: centerX 100 gives x 100 - 15 = 85, and centerY 100
  // with height 40 gives y 80.
  const Case cases[] = {
      {"left", UIViewQZCategory::setLeft, 5, {5, 20, 30, 40}},
      {"top", UIViewQZCategory::setTop, 5, {10, 5, 30, 40}},
      {"right", UIViewQZCategory::setRight, 100, {70, 20, 30, 40}},
      {"bottom", UIViewQZCategory::setBottom, 100, {10, 60, 30, 40}},
      {"width", UIViewQZCategory::setWidth, 50, {10, 20, 50, 40}},
      {"height", UIViewQZCategory::setHeight, 50, {10, 20, 30, 50}},
      {"centerX", UIViewQZCategory::setCenterX, 100, {85, 20, 30, 40}},
      {"centerY", UIViewQZCategory::setCenterY, 100, {10, 80, 30, 40}},
      {"originX", UIViewQZCategory::setOriginX, 5, {5, 20, 30, 40}},
      {"originY", UIViewQZCategory::setOriginY, 5, {10, 5, 30, 40}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh view, so every expected rect is measured from {10, 20, 30, 40}.
    auto v = std::make_shared<ui::View>(Rect{10, 20, 30, 40});
    c.set(*v, c.value);
    EXPECT_EQ(v->frame(), c.expected) << c.name;
  }
  auto v = std::make_shared<ui::View>(Rect{10, 20, 30, 40});
  // right is x + width = 10 + 30 = 40, bottom is 20 + 40 = 60, and centerX is 10 + 30/2 = 25.
  EXPECT_EQ(UIViewQZCategory::right(*v), 40);
  EXPECT_EQ(UIViewQZCategory::bottom(*v), 60);
  EXPECT_EQ(UIViewQZCategory::centerX(*v), 25);
  UIViewQZCategory::setOrigin(*v, {1, 2});
  UIViewQZCategory::setSize(*v, {3, 4});
  EXPECT_EQ(v->frame(), (Rect{1, 2, 3, 4}));
}

TEST_F(ViewExtensionsTest, ViewControllerIsFoundFromTheSuperviewUp) {
  auto inner = std::make_shared<ui::View>(Rect{0, 0, 10, 10});
  auto child = std::make_shared<ui::View>(Rect{0, 0, 20, 20});
  child->addSubview(inner);
  rootView()->addSubview(child);
  // The chain is inner, then child, then the root view owned by root, and both entry points return
  // the same controller.
  EXPECT_EQ(UIViewViewController::viewController(*inner), root);
  EXPECT_EQ(UIViewQZCategory::viewController(*child), root);
  // The search starts at the superview: a root view placed in a window has none.
  EXPECT_EQ(UIViewViewController::viewController(*rootView()), nullptr);
  // A detached view has no superview to start from, so the result is null.
  EXPECT_EQ(UIViewViewController::viewController(*std::make_shared<ui::View>()), nullptr);
}

// Writes down which subview leaves first.
class RemovalLog : public ui::View {
 public:
  std::vector<int> removed;
  // Records tags in the order the parent is told about each removal.
  void willRemoveSubview(ui::View* v) override { removed.push_back(v->tag); }
};

TEST(UIViewQZCategory, RemovalOfAllSubviewsInBothOrders) {
  for (bool topmostFirst : {true, false}) {
    auto parent = std::make_shared<RemovalLog>();
    for (int tag : {1, 2, 3}) {
      auto v = std::make_shared<ui::View>();
      v->tag = tag;
      parent->addSubview(v);
    }
    // removeAllSubviews (lower-case v) removes from the last-added, topmost view downward, while
    // removeAllSubViews removes in the order the views were added. Both leave the parent empty.
    if (topmostFirst) {
      UIViewQZCategory::removeAllSubviews(*parent);
      EXPECT_EQ(parent->removed, (std::vector<int>{3, 2, 1}));
    } else {
      UIViewQZCategory::removeAllSubViews(*parent);
      EXPECT_EQ(parent->removed, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_TRUE(parent->subviews().empty());
  }
}

TEST(UIViewQZCategory, SearchesFindTheViewItselfThenDepthFirstOrUpwards) {
  auto top = std::make_shared<ui::View>();
  auto first = std::make_shared<ui::View>();
  auto deep = std::make_shared<ui::Label>();
  deep->tag = 1;
  auto second = std::make_shared<ui::Label>();
  second->tag = 2;
  first->addSubview(deep);
  top->addSubview(first);
  top->addSubview(second);
  // The view itself is tested first, so asking for View returns top. For Label the search is
  // depth-first, so deep (under first) is found before second, even though second is a direct
  // child.
  EXPECT_EQ(UIViewQZCategory::descendantOrSelfWithClass<ui::View>(*top), top);
  EXPECT_EQ(UIViewQZCategory::descendantOrSelfWithClass<ui::Label>(*top), deep);
  EXPECT_EQ(UIViewQZCategory::descendantOrSelfWithClass<ui::Button>(*top), nullptr);
  // The upward search also starts at the view itself, so deep answers for both Label and View.
  EXPECT_EQ(UIViewQZCategory::ancestorOrSelfWithClass<ui::Label>(*deep), deep);
  EXPECT_EQ(UIViewQZCategory::ancestorOrSelfWithClass<ui::View>(*deep), deep);
  EXPECT_EQ(UIViewQZCategory::ancestorOrSelfWithClass<ui::Button>(*deep), nullptr);
}

TEST(UIViewQZCategory, SpinnersArePlacedInFrontAndNotStarted) {
  auto host = std::make_shared<ui::View>(Rect{0, 0, 100, 60});
  host->addSubview(std::make_shared<ui::View>());
  // A zero size falls back to the spinner's 19 by 19, centred at ((100 - 19)/2, (60 - 19)/2) =
  // (40.5, 20.5). The spinner is appended last, so it sits in front of the existing subview.
  auto centred = UIViewQZCategory::activityAtCenterWithSize(*host, {0, 0});
  EXPECT_EQ(centred->frame(), (Rect{40.5, 20.5, 19, 19}));
  EXPECT_EQ(host->subviews().back(), centred);
  EXPECT_TRUE(centred->isHidden());
  EXPECT_FALSE(centred->isAnimating());
  // A given size is used as it is and centred: (100 - 40)/2 = 30 and (60 - 20)/2 = 20.
  EXPECT_EQ(UIViewQZCategory::activityAtCenterWithSize(*host, {40, 20})->frame(), (Rect{30, 20, 40, 20}));
  EXPECT_EQ(UIViewQZCategory::activityAtCenter(*host)->frame(), (Rect{40.5, 20.5, 19, 19}));
  EXPECT_EQ(UIViewQZCategory::activityWithOrigin(*host, {5, 6})->frame(), (Rect{5, 6, 19, 19}));
}

// ---------------------------------------------------------------- spinner

TEST(CustomActivityIndicatorView, TurnsOnceEveryHalfSecondWhileAnimating) {
  // Both images are registered before the spinner is made, so its two layers have named contents
  // to load.
  ui::ImageBundle::shared().registerImage(CustomActivityIndicatorView::kIconImage, {19, 19}, 2);
  ui::ImageBundle::shared().registerImage(CustomActivityIndicatorView::kRingImage, {19, 19}, 2);
  auto spinner = CustomActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
  EXPECT_EQ(spinner->frame(), (Rect{0, 0, 19, 19}));
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_TRUE(spinner->hidesWhenStopped());
  ASSERT_EQ(spinner->layer().sublayers().size(), 2u);
  EXPECT_EQ(spinner->layer().sublayers()[0], spinner->iconLayer());  // the ring turns above the icon
  EXPECT_EQ(spinner->layer().sublayers()[1], spinner->circleLayer());
  EXPECT_EQ(spinner->iconLayer()->contents->name(), ui::Image::named("wait_dialog_icon.png").name());
  EXPECT_EQ(spinner->circleLayer()->contents->name(), ui::Image::named("wait_dialog_circle.png").name());
  EXPECT_EQ(spinner->circleLayer()->frame(), (Rect{0, 0, 19, 19}));

  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  // The turn is stored under the key "rotateAnimation". It has no fromValue, so it starts from the
  // current angle. Its target is a full turn held as a float and compared after widening to
  // double.
  const auto* turn = dynamic_cast<const ui::BasicAnimation*>(spinner->circleLayer()->animationForKey("rotateAnimation"));
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->keyPath, "transform.rotation.z");
  EXPECT_FALSE(turn->fromValue);
  EXPECT_EQ(std::get<double>(*turn->toValue), static_cast<double>(6.2831855f));
  EXPECT_EQ(turn->duration, 0.5);
  EXPECT_TRUE(turn->isEndless());

  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
  // With hidesWhenStopped off, stopping halts the turn but leaves the spinner visible.
  spinner->setHidesWhenStopped(false);
  spinner->startAnimating();
  spinner->stopAnimating();
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
}

// ---------------------------------------------------------------- drawing

TEST(UIViewQZCategory, FilledRectanglesNeedAColourAndRoundOnlyWithARadius) {
  // Both overloads, the ColorComponents one and the ui::Color one, draw nothing when no colour is
  // given, whatever the radius.
  EXPECT_TRUE(recorded([] { UIViewQZCategory::drawRect({0, 0, 10, 10}, std::optional<ColorComponents>{}, 4); }).empty());
  EXPECT_TRUE(recorded([] { UIViewQZCategory::drawRect({0, 0, 10, 10}, std::optional<ui::Color>{}, 4); }).empty());

  // A radius of 0 gives a plain FillRect, and components {1, 0, 0, 1} compare equal to redColor.
  const auto square = recorded([] { UIViewQZCategory::drawRect({1, 2, 10, 20}, ColorComponents{1, 0, 0, 1}, 0); });
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0].kind, ui::DrawOp::Kind::FillRect);
  EXPECT_EQ(square[0].rect, (Rect{1, 2, 10, 20}));
  EXPECT_EQ(square[0].color, ui::Color::redColor());

  // A radius of 5 gives a filled path instead. It starts at the middle of the left edge, (0,
  // 20/2), closes, and keeps the rect as its bounds.
  const auto round =
      recorded([] { UIViewQZCategory::drawRect({0, 0, 40, 20}, std::optional<ui::Color>{ui::Color::blueColor()}, 5); });
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].kind, ui::DrawOp::Kind::FillPath);
  EXPECT_EQ(round[0].color, ui::Color::blueColor());
  const auto& elements = round[0].path.elements();
  EXPECT_EQ(elements.front().to, (ui::Point{0, 10}));  // from the middle of the left edge
  EXPECT_EQ(elements.back().kind, ui::BezierPath::Kind::Close);
  EXPECT_EQ(round[0].path.bounds(), (Rect{0, 0, 40, 20}));
}

TEST(UIViewQZCategory, LinesAndGradientsGoWhereTheRoutinesSay) {
  // The rect has zero height, so the 1-wide, butt-capped blue line runs from (x, y) to (x + width,
  // y) = (110, 20).
  const auto line = recorded([] { UIViewQZCategory::drawLineInRect({10, 20, 100, 0}, 0, 0, 1, 1); });
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].kind, ui::DrawOp::Kind::StrokePath);
  EXPECT_EQ(line[0].lineWidth, 1);
  EXPECT_EQ(line[0].lineCap, ui::LineCap::Butt);
  EXPECT_EQ(line[0].color, ui::Color::blueColor());
  EXPECT_EQ(line[0].path.elements().front().to, (ui::Point{10, 20}));
  EXPECT_EQ(line[0].path.elements().back().to, (ui::Point{110, 20}));

  // One path carries four segments: top, bottom, right edge, then left edge. The rows sit half a
  // point off the edges: the top at 10 - 0.5 = 9.5, the bottom at 10 + 30 - 0.5 = 39.5 and the
  // right column at 10 + 20 - 0.5 = 29.5.
  const auto frame = recorded([] { UIViewQZCategory::strokeLines({10, 10, 20, 30}, {0, 0, 0, 1}); });
  ASSERT_EQ(frame.size(), 1u);
  std::vector<ui::Point> points;
  for (const auto& e : frame[0].path.elements()) points.push_back(e.to);
  EXPECT_EQ(points, (std::vector<ui::Point>{{10.5, 9.5}, {30, 9.5}, {10.5, 39.5}, {29.5, 39.5},
                                            {29.5, 10}, {29.5, 40}, {10.5, 10}, {10.5, 40}}));

  // The eight numbers are two RGBA stops. The gradient runs from a quarter to three quarters of
  // the way down: 100 + 40/4 = 110 and 100 + 3*40/4 = 130. It is clipped to the rect.
  const auto linear = recorded([] {
    UIViewQZCategory::drawLinearGradientInRect({0, 100, 50, 40}, {1, 1, 1, 1, 0, 0, 0, 1});
  });
  ASSERT_EQ(linear.size(), 1u);
  EXPECT_EQ(linear[0].start, (ui::Point{0, 110}));
  EXPECT_EQ(linear[0].end, (ui::Point{0, 130}));
  EXPECT_EQ(linear[0].clip, (Rect{0, 100, 50, 40}));

  // Unlike the linear helper, this one measures from y 0 to the rect's height (40), ignoring its y
  // of 100. An empty colour list draws nothing.
  const auto gradient = recorded([] {
    UIViewQZCategory::drawGradientInRect({0, 100, 50, 40}, {ui::Color::redColor(), ui::Color::blueColor()});
  });
  ASSERT_EQ(gradient.size(), 1u);
  EXPECT_EQ(gradient[0].start, (ui::Point{0, 0}));  // from the context's top, not the rectangle's
  EXPECT_EQ(gradient[0].end, (ui::Point{0, 40}));
  EXPECT_TRUE(recorded([] { UIViewQZCategory::drawGradientInRect({0, 0, 5, 5}, {}); }).empty());
}

TEST(UIViewQZCategory, DrawingWithoutAContextDoesNothing) {
  // No context has been pushed, so both helpers return without drawing and without leaving a
  // context current.
  UIViewQZCategory::drawRoundRectangleInRect({0, 0, 10, 10}, 3);
  UIViewQZCategory::strokeLines({0, 0, 10, 10}, {0, 0, 0, 1});
  EXPECT_EQ(ui::GraphicsContext::current(), nullptr);
}

TEST(UITools, ImagesMadeInCode) {
  // With no size the image is 1 by 1 at scale 1 and filled with the colour; a size argument
  // replaces that.
  const auto dot = UITools::createImageWithColor(ui::Color::redColor());
  EXPECT_EQ(dot.size(), (ui::Size{1, 1}));
  EXPECT_EQ(dot.scale(), 1);
  EXPECT_EQ(dot.fillColor(), ui::Color::redColor());
  EXPECT_EQ(UITools::createImageWithColor(ui::Color::whiteColor(), {49, 3}).size(), (ui::Size{49, 3}));

  // The screen scale is set to 2 so the test can see that clipsImage takes the screen's scale
  // rather than 1.
  ui::Screen::main().setForTesting({320, 568}, 2);
  const auto picture = ui::Image::withColor(ui::Color::greenColor(), {40, 30});
  // The result keeps the picture's full size and draws the whole picture once, offset to (x, -y) =
  // (5, -7).
  const auto moved = UITools::clipsImage(picture, {5, 7, 10, 10});
  EXPECT_EQ(moved.size(), (ui::Size{40, 30}));
  EXPECT_EQ(moved.scale(), 2);
  ASSERT_TRUE(moved.drawing());
  ASSERT_EQ(moved.drawing()->ops.size(), 1u);
  EXPECT_EQ(moved.drawing()->ops[0].rect, (Rect{5, -7, 40, 30}));  // right by x, up by y, whole
}

TEST_F(ViewExtensionsTest, ScreenshotIsTheViewAtScaleOne) {
  auto v = std::make_shared<ui::View>(Rect{0, 0, 60, 40});
  v->setBackgroundColor(ui::Color::whiteColor());
  auto inner = std::make_shared<ui::View>(Rect{10, 10, 5, 5});
  inner->setBackgroundColor(ui::Color::redColor());
  v->addSubview(inner);
  rootView()->addSubview(v);
  // The shot has the view's size at scale 1 whatever the screen scale is. Its last op is the
  // subview's red fill at its frame in the view's coordinates.
  const auto shot = UIViewQZCategory::screenshot(*v);
  EXPECT_EQ(shot.size(), (ui::Size{60, 40}));
  EXPECT_EQ(shot.scale(), 1);
  ASSERT_TRUE(shot.drawing());
  const auto& ops = shot.drawing()->ops;
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back().rect, (Rect{10, 10, 5, 5}));
  EXPECT_EQ(ops.back().color, ui::Color::redColor());
}

// ---------------------------------------------------------------- buttons

TEST_F(ViewExtensionsTest, EnlargedButtonAnswersTouchesAroundItself) {
  int taps = 0;
  auto button = UIButtonEnlargeTouchArea::buttonWithType(ui::ButtonType::Custom);
  button->setFrame({100, 100, 20, 20});
  button->addAction([&](ui::Control&) { ++taps; }, ui::kControlEventTouchUpInside);
  rootView()->addSubview(button);
  // enlargedRect is in the button's own coordinates: with no margins it is its bounds, and 10 on
  // each side gives {-10, -10, 40, 40}.
  EXPECT_EQ(button->enlargedRect(), (Rect{0, 0, 20, 20}));
  button->setEnlargeEdgeWithTop(10, 10, 10, 10);
  EXPECT_EQ(button->enlargedRect(), (Rect{-10, -10, 40, 40}));

  struct Probe {
    ui::Point at;
    bool hits;
  };
  // The enlarged area spans 90 to 130 on both axes, so 91 and 129 hit, while y 89 and x 131 fall
  // just outside.
  for (const auto& p : {Probe{{91, 91}, true}, Probe{{129, 129}, true}, Probe{{110, 89}, false},
                        Probe{{131, 110}, false}}) {
    const auto hit = window->hitTest(p.at, nullptr);
    EXPECT_EQ(hit == button, p.hits) << ui::toString(p.at);
  }
  ASSERT_TRUE(driver.tapAt({92, 128}));
  EXPECT_EQ(taps, 1);
  // A hidden button no longer claims touches, not even in its enlarged area.
  button->setHidden(true);
  EXPECT_NE(window->hitTest({92, 128}, nullptr), button);
}

TEST_F(ViewExtensionsTest, ButtonWithoutMarginsHitTestsAsAnyButton) {
  auto button = UIButtonEnlargeTouchArea::buttonWithType(ui::ButtonType::Custom);
  button->setFrame({100, 100, 20, 20});
  auto badge = std::make_shared<ui::View>(Rect{0, 0, 5, 5});
  button->addSubview(badge);
  rootView()->addSubview(button);
  // With no margins the button hit-tests like any view: the badge wins inside its 5 by 5 at
  // 100–105, the button takes the rest of its frame, and the button is not returned outside it.
  EXPECT_EQ(window->hitTest({102, 102}, nullptr), badge);
  EXPECT_EQ(window->hitTest({115, 115}, nullptr), button);
  EXPECT_NE(window->hitTest({95, 95}, nullptr), button);
}

TEST(UIButtonOrder, RemembersTheOrderOfEachLiveButton) {
  auto price = std::make_shared<ui::Button>();
  auto sales = std::make_shared<ui::Button>();
  // A button has no order until one is set. Setting again replaces the value, and nullopt clears
  // it, each button keeping its own.
  EXPECT_EQ(UIButtonOrder::getButtonOrderType(*price), std::nullopt);
  UIButtonOrder::setButtonOrderType(*price, "ASCENDING");
  UIButtonOrder::setButtonOrderType(*sales, "DEFAULT");
  UIButtonOrder::setButtonOrderType(*price, "DESCENDING");
  EXPECT_EQ(UIButtonOrder::getButtonOrderType(*price), "DESCENDING");
  EXPECT_EQ(UIButtonOrder::getButtonOrderType(*sales), "DEFAULT");
  UIButtonOrder::setButtonOrderType(*sales, std::nullopt);
  EXPECT_EQ(UIButtonOrder::getButtonOrderType(*sales), std::nullopt);
  // A new button never inherits what a gone one held.
  price.reset();
  auto fresh = std::make_shared<ui::Button>();
  EXPECT_EQ(UIButtonOrder::getButtonOrderType(*fresh), std::nullopt);
}

// Tap target whose member function the button factory binds, counting each call.
class Tapped {
 public:
  int count = 0;
  void tapped() { ++count; }
};

TEST_F(ViewExtensionsTest, ButtonFactoriesSetTitleImagesTagAndAction) {
  auto target = std::make_shared<Tapped>();
  const auto normal = ui::Image::withColor(ui::Color::redColor(), {10, 10});
  const auto tapped = ui::Image::withColor(ui::Color::blueColor(), {10, 10});
  // The image overload sets the title in a bold 15-point font and the tag. It sets both images as
  // stretchable(0, 0) backgrounds for normal and highlighted, sets no foreground image, and binds
  // the tap to target.
  auto button = UIButtonQZCategory::buttonWithType(ui::ButtonType::Custom, "OK", {10, 10, 80, 30}, normal, tapped,
                                                   target, &Tapped::tapped, 7);
  rootView()->addSubview(button);
  EXPECT_EQ(button->frame(), (Rect{10, 10, 80, 30}));
  EXPECT_EQ(button->titleForState(ui::kControlStateNormal), "OK");
  EXPECT_EQ(button->titleLabel()->font(), ui::Font::boldSystemFont(15));
  EXPECT_EQ(button->tag, 7);
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateNormal), normal.stretchable(0, 0));
  EXPECT_TRUE(button->backgroundImageForState(ui::kControlStateNormal)->isResizable());
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateHighlighted), tapped.stretchable(0, 0));
  EXPECT_FALSE(button->imageForState(ui::kControlStateNormal));
  ASSERT_TRUE(driver.tap(button));
  EXPECT_EQ(target->count, 1);

  const auto content = ui::Image::withColor(ui::Color::greenColor(), {8, 8});
  // The single-image overload puts the image in the foreground. An empty title sets no title, and
  // no background is set.
  auto iconButton = UIButtonQZCategory::buttonWithType(ui::ButtonType::System, "", {0, 0, 20, 20}, content,
                                                       std::nullopt, std::nullopt, target, &Tapped::tapped, 0);
  EXPECT_EQ(iconButton->imageForState(ui::kControlStateNormal), content.stretchable(0, 0));
  EXPECT_FALSE(iconButton->titleForState(ui::kControlStateNormal));
  EXPECT_FALSE(iconButton->backgroundImageForState(ui::kControlStateNormal));
}

// ---------------------------------------------------------------- labels, fields, resources

TEST(UILabelQZCategory, FactoriesSizeAndStyleTheirLabels) {
  const auto font = ui::Font::systemFont(14);
  // labelWithFrame gives a clear, non-opaque, left-aligned label. Its last argument true adds a
  // black shadow offset by (0, 1); false leaves no shadow.
  auto framed = UILabelQZCategory::labelWithFrame({1, 2, 100, 20}, "GW:", ui::Color::redColor(), font, 5, true);
  EXPECT_EQ(framed->frame(), (Rect{1, 2, 100, 20}));
  EXPECT_EQ(framed->text(), "GW:");
  EXPECT_EQ(framed->textColor(), ui::Color::redColor());
  EXPECT_EQ(framed->tag, 5);
  EXPECT_EQ(framed->backgroundColor(), ui::Color::clearColor());
  EXPECT_FALSE(framed->opaque);
  EXPECT_EQ(framed->textAlignment(), ui::TextAlignment::Left);
  EXPECT_EQ(framed->shadowColor(), ui::Color::blackColor());
  EXPECT_EQ(framed->shadowOffset(), (ui::Size{0, 1}));
  EXPECT_FALSE(UILabelQZCategory::labelWithFrame({}, "", ui::Color::redColor(), font, 0, false)->shadowColor());

  // labelWithText places the label at the given origin and sizes it to the measured text. The text
  // is black unless the overload with a colour is used.
  auto sized = UILabelQZCategory::labelWithText("优惠券", font, 10, 20);
  EXPECT_EQ(sized->frame(), (Rect{{10, 20}, ui::TextMetrics::size("优惠券", font)}));
  EXPECT_EQ(sized->textColor(), ui::Color::blackColor());
  auto grey = UILabelQZCategory::labelWithText("x", ui::Color::grayColor(), font, 0, 0);
  EXPECT_EQ(grey->textColor(), ui::Color::grayColor());

  // Setting new text re-measures the frame and keeps the origin.
  UILabelQZCategory::setLableText(*sized, "礼品卡余额");
  EXPECT_EQ(sized->text(), "礼品卡余额");
  EXPECT_EQ(sized->frame(), (Rect{{10, 20}, ui::TextMetrics::size("礼品卡余额", font)}));
}

TEST(UITextFieldQZCategory, FieldTakesWhatIsGivenAndFixedEditingSettings) {
  auto delegate = std::make_shared<ui::TextFieldDelegate>();
  // Given values are applied as they are, and autocorrection off, a clear button while editing, a
  // left view unless editing and vertical centring are always set. The delegate is held weakly and
  // read back with lock().
  auto field = UITextFieldQZCategory::textFieldWithFrame(
      {0, 0, 200, 30}, ui::TextBorderStyle::RoundedRect, ui::Color::redColor(), std::nullopt, ui::Font::systemFont(12),
      ui::KeyboardType::URL, ui::ReturnKeyType::Done, "服务器", 3, delegate);
  EXPECT_EQ(field->borderStyle(), ui::TextBorderStyle::RoundedRect);
  EXPECT_EQ(field->textColor(), ui::Color::redColor());
  EXPECT_FALSE(field->backgroundColor());
  EXPECT_EQ(field->font(), ui::Font::systemFont(12));
  EXPECT_EQ(field->traits.keyboardType, ui::KeyboardType::URL);
  EXPECT_EQ(field->traits.returnKeyType, ui::ReturnKeyType::Done);
  EXPECT_EQ(field->traits.autocorrectionType, ui::AutocorrectionType::No);
  EXPECT_EQ(field->placeholder(), "服务器");
  EXPECT_EQ(field->tag, 3);
  EXPECT_EQ(field->delegate.lock(), delegate);
  EXPECT_EQ(field->clearButtonMode, ui::TextFieldViewMode::WhileEditing);
  EXPECT_EQ(field->leftViewMode, ui::TextFieldViewMode::UnlessEditing);
  EXPECT_EQ(field->contentVerticalAlignment, ui::ContentVerticalAlignment::Center);

  // nullopt arguments leave the platform defaults: the usual text colour and an empty placeholder.
  auto plain = UITextFieldQZCategory::textFieldWithFrame({}, ui::TextBorderStyle::None, std::nullopt, std::nullopt,
                                                         std::nullopt, ui::KeyboardType::Default,
                                                         ui::ReturnKeyType::Default, std::nullopt, 0);
  EXPECT_EQ(plain->textColor(), ui::TextField().textColor());
  EXPECT_EQ(plain->placeholder(), "");
}

TEST(Resources, ImagesComeFromTheBundleByName) {
  ui::ImageBundle::shared().registerImage("nav_back.png", {12, 20}, 2);
  // The image comes straight from the bundle by name.
  EXPECT_EQ(Resources::getImageWithImageName("nav_back.png"), ui::Image::named("nav_back.png"));
  EXPECT_EQ(Resources::getImageWithImageName("nav_back.png").size(), (ui::Size{12, 20}));
  Resources::removeAllOfImages();
  // Even after removeAllOfImages, loading still works, and a name without ".png" resolves to the
  // same registered image.
  EXPECT_EQ(Resources::getImageWithImageName("nav_back").size(), (ui::Size{12, 20}));
}

// ---------------------------------------------------------------- common helpers

TEST(CommonFunction, LabelAndButtonFactories) {
  // The two-argument label uses a system 14-point font, red text and a clear background.
  auto label = CommonFunction::labelWithFrame({0, 0, 50, 20}, "提示");
  EXPECT_EQ(label->text(), "提示");
  EXPECT_EQ(label->font(), ui::Font::systemFont(14));
  EXPECT_EQ(label->textColor(), ui::Color::redColor());
  EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor());

  auto& images = ui::ImageBundle::shared();
  images.registerImage("tab_n.png", {30, 30}, 2);
  images.registerImage("tab_h.png", {30, 30}, 2);
  images.registerImage("tab_s.png", {30, 30}, 2);
  // The three names become the normal, highlighted and selected backgrounds, unstretched, on a
  // custom button with a clear background.
  auto button = CommonFunction::buttonWithFrame({1, 2, 30, 30}, "tab_n.png", "tab_h.png", "tab_s.png");
  EXPECT_EQ(button->frame(), (Rect{1, 2, 30, 30}));
  EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
  EXPECT_EQ(button->backgroundColor(), ui::Color::clearColor());
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateNormal), ui::Image::named("tab_n.png"));
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateHighlighted), ui::Image::named("tab_h.png"));
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateSelected), ui::Image::named("tab_s.png"));
}

TEST_F(ViewExtensionsTest, PromptAlertIsThePlatformsAlertWithOneButton) {
  // settle lets the pending presentation run before the alert is read. Tapping its single button
  // dismisses it.
  commonUtilityTable.showPromptAlert("优惠券不可用");
  driver.settle();
  const auto alert = driver.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "提示");
  EXPECT_EQ(alert->message, "优惠券不可用");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_FALSE(driver.alert());
}

}  // namespace
}  // namespace mirevo
