/*
 * Runs a controller's root view, its parent and child controllers, and the presented/presenting
 * pair. Children are owned by shared_ptr and point back to their parent by raw pointer. Appearance
 * is a small state machine: beginAppearanceTransition, then endAppearanceTransition, each passed
 * on to children whose views lie inside this view. Presenting adds the presented view to the
 * window and runs the will-callbacks; when the slide ends, it removes the presenter's view and
 * runs the did-callbacks. Dismissing does the reverse. adjustScrollViewInsets adds bar heights to
 * a scroll view's content inset and remembers what it added.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/ClassName.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// Seconds for the slide in on present and the slide out on dismiss.
constexpr double kPresentDuration = 0.4;

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // The back-pointer is cleared only if the view still points here, since another controller may
  // have taken the view.
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
  // The children outlive this controller only through their own owners, and their raw parent
  // pointers would otherwise dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

std::string ViewController::className() const { return demangledClassName(typeid(*this)); }

std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    // If an overriding loadView sets no view, a plain screen-sized view is used. viewDidLoad runs
    // once, after view_ is set.
    loadView();
    if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view is detached only if it still points at this controller.
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
  view_ = std::move(view);
  if (view_) view_->controller_ = this;
}

void ViewController::loadView() {
  auto v = std::make_shared<View>(Screen::main().bounds());
  // The root view follows its superview's width and height.
  v->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
  setView(v);
}

void ViewController::setTitle(std::string title) {
  title_ = std::move(title);
  navigationItem_->setTitle(title_);
  // A title of its own makes the item its own too.
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, std::nullopt, std::nullopt);
  tabBarItem_->setTitle(title_);
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (tabBarItem_) return tabBarItem_;
  // A controller without an item of its own uses an inherited one before making one from its
  // title.
  if (auto inherited = inheritedTabBarItem()) return inherited;
  tabBarItem_ = std::make_shared<TabBarItem>(title_, std::nullopt, std::nullopt);
  return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
  tabBarItem_ = std::move(item);
  // Tells the enclosing tab bar controller to redraw so the new item shows.
  if (auto tab = tabBarController()) tab->refreshTabBar();
}

// ---------------------------------------------------------------- containment

std::shared_ptr<ViewController> ViewController::parentViewController() const {
  // A parent not owned by a shared_ptr gives null here.
  return parent_ ? parent_->weak_from_this().lock() : nullptr;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // Walks up the raw parent chain and returns the nearest navigation controller.
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* nav = dynamic_cast<NavigationController*>(p)) {
      return std::static_pointer_cast<NavigationController>(nav->weak_from_this().lock());
    }
  }
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* tab = dynamic_cast<TabBarController*>(p)) {
      return std::static_pointer_cast<TabBarController>(tab->weak_from_this().lock());
    }
  }
  return nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  // Null, self and the current parent are ignored. Otherwise the child leaves its old parent's
  // list first, so it is in only one list.
  if (!child || child.get() == this) return;
  if (child->parent_ == this) return;
  child->willMoveToParentViewController(this);
  if (child->parent_) {
    auto& siblings = child->parent_->children_;
    std::erase(siblings, child);
  }
  children_.push_back(child);
  child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
  if (!parent_) return;
  // Holds this controller alive while the parent drops its shared_ptr to it; without this, the
  // erase could destroy the object mid-call.
  auto keep = weak_from_this().lock();
  std::erase_if(parent_->children_, [this](const auto& c) { return c.get() == this; });
  parent_ = nullptr;
  didMoveToParentViewController(nullptr);
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
  std::vector<std::shared_ptr<ViewController>> out;
  if (!view_) return out;
  for (const auto& c : children_) {
    // Only loaded children whose views lie inside this view take part in appearance calls.
    if (c->isViewLoaded() && c->view_->isDescendantOf(view_.get())) out.push_back(c);
  }
  return out;
}

Responder* ViewController::nextResponder() const {
  // Responder chain: the root view's superview, else the parent, else the presenter.
  if (view_ && view_->superviewPtr()) return view_->superviewPtr();
  if (parent_) return parent_;
  return presenting_.lock().get();
}

// ---------------------------------------------------------------- appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Keeps this controller alive through callbacks that may release it.
  auto keep = weak_from_this().lock();
  if (appearing) {
    // A repeated begin in the same direction is ignored. For example, two begin(true) calls give
    // one viewWillAppear.
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
    appearance_ = Appearance::Appearing;
    animatedTransition_ = animated;
    view();
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
    appearance_ = Appearance::Disappearing;
    animatedTransition_ = animated;
    viewWillDisappear(animated);
  }
  for (auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = weak_from_this().lock();
  // The children are captured before the did-callbacks, so changes made in viewDidAppear do not
  // alter which children get an end.
  const auto children = childrenForAppearance();
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(animatedTransition_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(animatedTransition_);
  } else {
    // An end without a matching begin does nothing and is not passed on to children.
    return;
  }
  for (auto& child : children) child->endAppearanceTransition();
}

// ---------------------------------------------------------------- presentation

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
  if (!controller) return;
  // The controller at the top of the containment chain presents.
  ViewController* top = this;
  while (top->parent_) top = top->parent_;
  auto presenter = top->weak_from_this().lock();
  if (!presenter) return;
  // Only one presentation at a time; a second one is logged and dropped.
  if (presenter->presented_) {
    sys::Log::error("ui", "present: " + presenter->className() + " is already presenting " +
                              presenter->presented_->className());
    return;
  }
  // The presenter's view must be loaded and in a window, which gives the bounds and the host for
  // the new view.
  Window* window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
  if (!window) {
    sys::Log::error("ui", "present: the view of " + presenter->className() + " is in no window");
    return;
  }
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  controller->view();
  presenter->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  auto v = controller->view();
  const Rect full = window->bounds();
  // The animated case starts one window height lower. For a 320×480 window, the frame starts at y
  // = 480 and slides to 0.
  v->setFrame(animated ? full.offsetBy(0, full.height()) : full);
  window->addSubview(v);
  // Captures shared_ptrs so both controllers stay alive until the slide ends.
  auto finish = [presenter, controller, completion] {
    // A full-screen presentation takes the presenter's view off the screen.
    if (presenter->presented_ == controller && presenter->view_) presenter->view_->removeFromSuperview();
    presenter->endAppearanceTransition();
    controller->endAppearanceTransition();
    if (completion) completion();
  };
  if (animated) {
    // The finished flag is ignored; finish runs either way.
    View::animate(kPresentDuration, [&] { v->setFrame(full); }, [finish](bool) { finish(); });
  } else {
    finish();
  }
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  // Called on a presenter, this dismisses what it presented. Called on the presented controller,
  // it dismisses itself through its presenter.
  std::shared_ptr<ViewController> target = presented_ ? weak_from_this().lock() : presenting_.lock();
  if (!target || !target->presented_) return;
  auto presented = target->presented_;
  // Whatever the presented controller presents goes with it.
  if (presented->presented_) presented->dismissViewControllerAnimated(false);
  Window* window = presented->view_ ? presented->view_->window() : nullptr;
  presented->beginAppearanceTransition(false, animated);
  // The presenter's view, taken off at present, goes back at the bottom of the window, full size,
  // before it appears.
  if (window && target->view_ && !target->view_->superviewPtr()) {
    target->view_->setFrame(window->bounds());
    window->insertSubview(target->view_, 0);
  }
  target->beginAppearanceTransition(true, animated);
  auto finish = [target, presented, completion] {
    if (presented->view_) presented->view_->removeFromSuperview();
    if (target->presented_ == presented) target->presented_.reset();
    presented->presenting_.reset();
    presented->endAppearanceTransition();
    target->endAppearanceTransition();
    if (completion) completion();
  };
  if (animated && presented->view_) {
    auto v = presented->view_;
    const Rect f = v->frame();
    // Slides down by the view's own height.
    View::animate(kPresentDuration, [&] { v->setFrame(f.offsetBy(0, f.height())); }, [finish](bool) { finish(); });
  } else {
    finish();
  }
}

void ViewController::adjustScrollViewInsets(double top, double bottom) {
  topGuide_ = top;
  bottomGuide_ = bottom;
  // The guide values are stored even when no adjustment follows.
  if (!automaticallyAdjustsScrollViewInsets || !view_) return;
  auto scroll = std::dynamic_pointer_cast<ScrollView>(view_);
  // The scroll view is the root view itself or its first subview.
  if (!scroll && !view_->subviews().empty()) scroll = std::dynamic_pointer_cast<ScrollView>(view_->subviews().front());
  if (!scroll) return;
  // What the bars add follows them as they hide and show (an overlay hides
  // the bar for a while); what the screen set itself stays.
  const bool first = adjustedScroll_.lock() != scroll;
  const double addedTop = first ? 0 : insetsAdded_.top;
  const double addedBottom = first ? 0 : insetsAdded_.bottom;
  // Unchanged bar heights leave the inset as it is.
  if (top == addedTop && bottom == addedBottom) return;
  EdgeInsets insets = scroll->contentInset();
  // Content resting at its top stays at the top; the first time, the content
  // starts there.
  const bool atTop = first || scroll->contentOffset().y == -insets.top;
  insets.top += top - addedTop;
  insets.bottom += bottom - addedBottom;
  adjustedScroll_ = scroll;
  // Only what this method added is remembered, so the next call can take it back out and leave the
  // screen's own inset.
  insetsAdded_ = {top, 0, bottom, 0};
  scroll->setContentInset(insets);
  if (atTop) scroll->setContentOffset({scroll->contentOffset().x, -insets.top}, false);
}

}  // namespace mirevo::ui
