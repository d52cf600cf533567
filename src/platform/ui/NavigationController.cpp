/*
 * Manages a stack of child view controllers with a navigation bar above the top one, plus an
 * optional toolbar. Every stack change goes through transition. transition adjusts parent links
 * and the bar's items, then either swaps views at once when offscreen or unanimated, or runs
 * appearance callbacks and a slide animation. The finish step is stored in pendingFinish_ and run
 * by completePending, either when the animation ends or when the next change begins. A generation
 * counter keeps a stale animation completion from finishing a newer change. layoutContent and
 * contentFrameFor place the bar, the toolbar and the top view, and the container view calls
 * layoutContent on every layout.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Toolbar.h"

namespace mirevo::ui {
namespace {

// How far from the window's left edge, in points, an interactive pop may start.
constexpr double kEdgeWidth = 20;

// The container view; it lays out the bar and the top controller's view.
class NavigationControllerView : public View {
 public:
  using View::View;
  void layoutSubviews() override {
    // Layout is delegated so bar, toolbar and top view frames are computed in one place.
    if (auto* nav = dynamic_cast<NavigationController*>(owningController())) nav->layoutContent();
  }
  // While a screen slides in or out, the container takes the touches itself
  // and nothing in it answers them, as on a phone: a quick second tap on the
  // control that pushed a screen never reaches what that screen shows there.
  std::shared_ptr<View> hitTest(Point p, const Event* event) override {
    auto hit = View::hitTest(p, event);
    auto* nav = dynamic_cast<NavigationController*>(owningController());
    // Any hit inside the container is redirected to the container itself while a transition runs.
    if (hit && nav && nav->isTransitioning()) return shared_from_this();
    return hit;
  }
  bool gestureRecognizerShouldBegin(GestureRecognizer& gr) override {
    auto* nav = dynamic_cast<NavigationController*>(owningController());
    if (nav && nav->interactivePopGestureRecognizer().get() == &gr) {
      // Popping by edge pan needs something below the top controller and no change already under
      // way.
      return nav->viewControllers().size() > 1 && !nav->isTransitioning();
    }
    return View::gestureRecognizerShouldBegin(gr);
  }
};

// A pan that starts at the left edge and moves to the right.
class EdgePanGestureRecognizer : public PanGestureRecognizer {
 public:
  void touchesBegan(const Touch& touch) override {
    PanGestureRecognizer::touchesBegan(touch);
    // Measured in window coordinates, so the limit is the screen edge, not the container's edge.
    if (touch.locationInWindow.x > kEdgeWidth) fail();
  }
  void touchesMoved(const Touch& touch) override {
    PanGestureRecognizer::touchesMoved(touch);
    // On the first recognised movement the pan must be more horizontal than vertical; leftward
    // movement also fails since x is then negative.
    if (state() == GestureState::Began && initialMovement().x <= std::abs(initialMovement().y)) fail();
  }
};

}  // namespace

NavigationController::NavigationController(const std::shared_ptr<ViewController>& root) {
  if (root) {
    stack_.push_back(root);
    addChildViewController(root);
  }
}

std::shared_ptr<NavigationController> NavigationController::withRootViewController(
    const std::shared_ptr<ViewController>& root) {
  auto nav = std::make_shared<NavigationController>();
  // Going through setViewControllers once the controller is shared-owned lets syncBar and
  // transition get a valid weak_ptr.
  if (root) nav->setViewControllers({root}, false);
  return nav;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  // A presented controller counts as visible before the top of the stack.
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
  // Only the top controller receives appearance callbacks forwarded by this container.
  if (auto top = topViewController()) return {top};
  return {};
}

void NavigationController::loadView() {
  auto v = std::make_shared<NavigationControllerView>(Screen::main().bounds());
  v->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
  v->clipsToBounds = true;
  setView(v);
  bar_ = std::make_shared<NavigationBar>();
  bar_->setHidden(barHidden_);
  v->addSubview(bar_);
  // Called for its side effect: the edge pan is created if needed and attached to the new view.
  interactivePopGestureRecognizer();
  // A stack given before the view existed gets its parent links and its
  // top view now.
  for (auto& vc : stack_) {
    // Controllers given through the constructor already have this parent, so only the others are
    // added.
    if (vc->parentPtr() != this) addChildViewController(vc);
  }
  syncBar();
  if (auto top = topViewController()) v->insertSubviewBelow(top->view(), bar_.get());
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
  // Forces the view to load, since bar_ is created in loadView.
  view();
  return bar_;
}

std::shared_ptr<PanGestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
  if (!edgePan_) {
    edgePan_ = std::make_shared<EdgePanGestureRecognizer>();
    edgePan_->addAction([](GestureRecognizer& gr) {
      auto* v = gr.view();
      auto* nav = v ? dynamic_cast<NavigationController*>(v->owningController()) : nullptr;
      // The controller is found through the gesture's view, so the action captures no pointer to
      // it; it acts only when the pan ends.
      if (nav && gr.state() == GestureState::Ended) nav->handleEdgePan();
    });
  }
  if (isViewLoaded() && !edgePan_->view()) view()->addGestureRecognizer(edgePan_);
  return edgePan_;
}

void NavigationController::handleEdgePan() {
  const double moved = edgePan_->translationInView(view().get()).x;
  // The pan must travel more than half the width: on a 320-point container, over 160 points pops.
  if (moved > view()->bounds().width() / 2) popViewControllerAnimated(true);
}

void NavigationController::syncBar() {
  if (!bar_) return;
  std::vector<std::shared_ptr<NavigationItem>> items;
  // Items follow stack order, so the bar's top item is the top controller's item and its back item
  // the one below.
  for (auto& vc : stack_) items.push_back(vc->navigationItem());
  bar_->setItems(std::move(items));
  std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
  // The back closure holds the controller weakly so the bar does not keep it alive.
  bar_->onBack = [weak] {
    if (auto nav = weak.lock()) nav->popViewControllerAnimated(true);
  };
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  // Stored so loadView and layoutContent apply it when the bar does not yet exist.
  barHidden_ = hidden;
  if (bar_) bar_->setHidden(hidden);
  if (isViewLoaded()) view()->setNeedsLayout();
}

std::shared_ptr<Toolbar> NavigationController::toolbar() {
  if (!toolbar_) {
    toolbar_ = std::make_shared<Toolbar>();
    toolbar_->setHidden(toolbarHidden_);
    // Calling view() here loads the view if it was not loaded yet.
    view()->addSubview(toolbar_);
  }
  return toolbar_;
}

void NavigationController::setToolbarHidden(bool hidden, bool) {
  toolbarHidden_ = hidden;
  // Going through toolbar() creates the toolbar even when only hiding it.
  toolbar()->setHidden(hidden);
  view()->setNeedsLayout();
}

// ---------------------------------------------------------------- stack changes

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
  if (!controller) return;
  // A controller already on the stack is ignored rather than pushed twice.
  if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;  // already on the stack
  auto next = stack_;
  next.push_back(controller);
  transition(std::move(next), animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return nullptr;
  auto top = stack_.back();
  auto next = stack_;
  next.pop_back();
  transition(std::move(next), animated, false);
  // Returns the controller that was on top, even though its removal may finish only after the
  // animation.
  return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return {};
  // Popped controllers are returned bottom to top, in stack order.
  std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
  transition({stack_.front()}, animated, false);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* controller,
                                                                                       bool animated) {
  auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& vc) { return vc.get() == controller; });
  // The target is matched by pointer; a controller not on the stack, or already on top, leaves
  // everything unchanged.
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  transition(std::vector<std::shared_ptr<ViewController>>(stack_.begin(), it + 1), animated, false);
  return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  std::erase(controllers, nullptr);
  // The change animates as a push when the new top is not already on the stack, as a pop
  // otherwise.
  const bool push = controllers.empty() || std::find(stack_.begin(), stack_.end(), controllers.back()) == stack_.end();
  transition(std::move(controllers), animated, push);
}

void NavigationController::completePending() {
  if (!pendingFinish_) return;
  // The step is cleared before it runs, so a transition started from inside it does not run it
  // again.
  auto finish = std::move(pendingFinish_);
  pendingFinish_ = nullptr;
  finish();
}

void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> newStack, bool animated,
                                      bool push) {
  // Finishing the previous change first means its end-appearance calls come before the new begin
  // calls.
  completePending();
  // Bumping the generation makes an earlier animation's completion a no-op.
  ++generation_;
  // Holds the controller alive while callbacks below may drop the last outside reference.
  auto keep = weak_from_this().lock();
  auto oldTop = topViewController();
  std::vector<std::shared_ptr<ViewController>> removed;
  for (auto& vc : stack_) {
    if (std::find(newStack.begin(), newStack.end(), vc) == newStack.end()) removed.push_back(vc);
  }
  // Controllers leaving the stack are told before the stack changes; their views and parent links
  // go only in finalizeRemoved.
  for (auto& vc : removed) vc->willMoveToParentViewController(nullptr);
  for (auto& vc : newStack) {
    if (vc->parentPtr() != this) addChildViewController(vc);
  }
  stack_ = std::move(newStack);
  auto newTop = topViewController();
  syncBar();
  auto finalizeRemoved = [removed, newTop] {
    for (auto& vc : removed) {
      if (vc == newTop) continue;
      if (vc->isViewLoaded() && vc->view()->superviewPtr()) vc->view()->removeFromSuperview();
      vc->removeFromParentViewController();
    }
  };
  const bool onScreen = isViewLoaded() && (appearance() == Appearance::Appeared || appearance() == Appearance::Appearing);
  // Offscreen, or with the same top, views are swapped at once and no appearance or delegate calls
  // are made.
  if (!onScreen || oldTop == newTop) {
    if (isViewLoaded() && oldTop != newTop) {
      if (oldTop && oldTop->isViewLoaded()) oldTop->view()->removeFromSuperview();
      if (newTop) view()->insertSubviewBelow(newTop->view(), bar_.get());
    }
    finalizeRemoved();
    // Strips any other stack controller's view still in the container, leaving only the top view.
    for (auto& vc : stack_) {
      if (vc != newTop && vc->isViewLoaded() && vc->view()->superviewPtr() == view().get()) vc->view()->removeFromSuperview();
    }
    if (isViewLoaded()) view()->setNeedsLayout();
    if (auto tab = tabBarController()) tab->updateTabBarVisibility();
    return;
  }
  // The coming view is loaded before anyone hears of the change.
  if (newTop) newTop->view();
  if (auto d = delegate.lock(); d && newTop) d->willShowViewController(*this, *newTop, animated);
  if (oldTop) oldTop->beginAppearanceTransition(false, animated);
  if (newTop) newTop->beginAppearanceTransition(true, animated);
  auto container = view();
  if (newTop) {
    auto v = newTop->view();
    container->insertSubviewBelow(v, bar_.get());
    // Framed here as well: layoutContent below leaves the top view alone when
    // a callback above has started another animated change.
    v->setFrame(contentFrameFor(*newTop));
  }
  if (auto tab = tabBarController()) tab->updateTabBarVisibility();
  layoutContent();
  std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(keep);
  pendingFinish_ = [weak, oldTop, newTop, finalizeRemoved, animated] {
    auto nav = weak.lock();
    if (oldTop && oldTop != newTop && oldTop->isViewLoaded() && nav &&
        oldTop->view()->superviewPtr() == nav->view().get()) {
      oldTop->view()->removeFromSuperview();
    }
    if (oldTop) oldTop->endAppearanceTransition();
    if (newTop) newTop->endAppearanceTransition();
    finalizeRemoved();
    if (nav) {
      if (auto d = nav->delegate.lock(); d && newTop) d->didShowViewController(*nav, *newTop, animated);
    }
  };
  // Without animation the finish runs at once, so callers see the final state on return.
  if (!animated) {
    completePending();
    return;
  }
  // The new view slides in from the right on a push; the old one slides out
  // to the right on a pop.
  const double w = container->bounds().width();
  const uint64_t gen = generation_;
  // A completion whose generation is stale is ignored, since the next transition already ran
  // completePending.
  auto finishLater = [weak, gen](bool) {
    if (auto nav = weak.lock(); nav && nav->generation_ == gen) nav->completePending();
  };
  if (push && newTop) {
    auto v = newTop->view();
    const Rect target = v->frame();
    v->setFrame(target.offsetBy(w, 0));
    // Push: the new view starts one container width to the right and slides to its frame.
    View::animate(kTransitionDuration, [&] { v->setFrame(target); }, finishLater);
  } else if (oldTop && oldTop->isViewLoaded()) {
    auto v = oldTop->view();
    // Pop: the old view is raised above the new one, then the bar is raised back above it, before
    // it slides off to the right.
    container->bringSubviewToFront(v.get());
    container->bringSubviewToFront(bar_.get());
    const Rect from = v->frame();
    View::animate(kTransitionDuration, [&] { v->setFrame(from.offsetBy(w, 0)); }, finishLater);
  } else {
    // Nothing can slide, such as a pop whose old view never loaded, so the change finishes at
    // once.
    completePending();
  }
}

// ---------------------------------------------------------------- layout

Rect NavigationController::contentFrameFor(const ViewController& vc) const {
  const Rect b = loadedView() ? loadedView()->bounds() : Screen::main().bounds();
  const double status = Application::sharedApplication().statusBarHeight();
  double top = 0;
  if (!barHidden_ && bar_) {
    // Content extends under the bar only when the controller asks for the top edge and the bar is
    // translucent or opaque bars are included.
    const bool under = (vc.edgesForExtendedLayout & kRectEdgeTop) && (bar_->translucent || vc.extendedLayoutIncludesOpaqueBars);
    // Otherwise content starts below the status bar and the 44-point bar: with a 20-point status
    // bar, at y 64.
    if (!under) top = status + NavigationBar::kHeight;
  }
  const double bottomBars = bottomBarsHeight();
  double bottom = b.height();
  // Bottom bars shorten the content unless the controller extends under its bottom edge; the
  // height is clamped at zero.
  if (bottomBars > 0 && !(vc.edgesForExtendedLayout & kRectEdgeBottom)) bottom -= bottomBars;
  return {0, top, b.width(), std::max(0.0, bottom - top)};
}

double NavigationController::bottomBarsHeight() const {
  double height = (!toolbarHidden_ && toolbar_) ? Toolbar::kHeight : 0;
  // A visible toolbar and a shown tab bar of the enclosing tab controller add their heights.
  if (auto tab = tabBarController(); tab && tab->isTabBarShown()) height += TabBarController::kTabBarHeight;
  return height;
}

void NavigationController::layoutContent() {
  if (!loadedView() || !bar_) return;
  const Rect b = loadedView()->bounds();
  const double status = Application::sharedApplication().statusBarHeight();
  // The bar always sits just below the status bar, whether hidden or not.
  bar_->setFrame({0, status, b.width(), NavigationBar::kHeight});
  bar_->setHidden(barHidden_);
  if (toolbar_) {
    toolbar_->setFrame({0, b.height() - Toolbar::kHeight, b.width(), Toolbar::kHeight});
    toolbar_->setHidden(toolbarHidden_);
  }
  auto top = topViewController();
  if (!top || !top->isViewLoaded()) return;
  const Rect f = contentFrameFor(*top);
  // During a transition the top view's frame is left to the animation; transition sets it
  // beforehand.
  if (!isTransitioning()) top->view()->setFrame(f);
  // Content that starts at y 0 lies under the bar, so its scroll insets move past the status bar
  // and the bar.
  const double underTop = (!barHidden_ && f.minY() == 0) ? status + NavigationBar::kHeight : 0;
  const double underBottom = (top->edgesForExtendedLayout & kRectEdgeBottom) ? bottomBarsHeight() : 0;
  top->adjustScrollViewInsets(underTop, underBottom);
}

std::shared_ptr<TabBarItem> NavigationController::inheritedTabBarItem() {
  // The root controller's tab bar item stands for the whole stack.
  return stack_.empty() ? nullptr : stack_.front()->tabBarItem();
}

}  // namespace mirevo::ui
