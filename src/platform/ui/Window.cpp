/*
 * Manages a window's root controller, its visibility and its touches. Setting a root loads the
 * incoming root's view, sends the old and new roots their appearance transitions when the window
 * is visible, and makes the new view fill the window. `rootSwaps_` counts swaps so that a swap
 * made during a callback can be detected and wins over the one in progress. `rootShown_` records
 * whether the current root has completed its appearance, so showing and hiding the window send
 * only balanced transitions. Touch calls go straight to the dispatcher created in the constructor.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewController.h"

namespace mirevo::ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame), touches_(std::make_unique<TouchDispatcher>(*this)) {
  // The qualified call skips this class's override, so a new window neither registers with the
  // application nor sends any transitions.
  View::setHidden(true);
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  // Setting the same controller again sends no transitions.
  if (controller == root_) return;
  auto old = root_;
  const bool visible = !isHidden();
  // Loading or showing the incoming root may swap the root again (a launch
  // screen that goes straight on to the application's root): that later
  // swap wins and this one stops where it is.
  const uint64_t swap = ++rootSwaps_;
  // Loading the view here can set the root again from inside the load; the counter check on the
  // next line detects that.
  if (controller) controller->view();
  if (swap != rootSwaps_) return;
  // The old root disappears only if it completed its appearance, so a root set while the window
  // was hidden never receives an unmatched disappearance.
  if (old && visible && rootShown_) old->beginAppearanceTransition(false, false);
  if (controller && visible) controller->beginAppearanceTransition(true, false);
  // A swap made while the new root began appearing wins, so the new root is sent a disappearance
  // to balance the appearance it has already begun.
  if (swap != rootSwaps_) {
    if (controller) {
      controller->beginAppearanceTransition(false, false);
      controller->endAppearanceTransition();
    }
    return;
  }
  // An old root whose view never loaded is not loaded just to be removed.
  if (old && old->isViewLoaded()) {
    old->view()->removeFromSuperview();
  }
  root_ = controller;
  // This stays false when the window is hidden, so `appearRoot` gives the root its appearance once
  // the window is shown.
  rootShown_ = false;
  if (controller) {
    auto v = controller->view();
    v->setFrame(bounds());
    v->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
    addSubview(v);
  }
  if (old && visible) old->endAppearanceTransition();
  if (controller && visible) {
    controller->endAppearanceTransition();
    rootShown_ = true;
  }
  setNeedsLayout();
}

void Window::appearRoot() {
  if (!root_ || rootShown_) return;
  // Set before the transition starts, so a re-entrant show during the callback does not begin a
  // second appearance.
  rootShown_ = true;
  const uint64_t swap = rootSwaps_;
  root_->beginAppearanceTransition(true, false);
  // A root swapped while it came on screen has shown the new one already.
  if (swap == rootSwaps_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  // Both steps register the window with the application.
  makeKeyWindow();
  setHidden(false);
}

void Window::makeKeyWindow() {
  // The window must be owned by a shared_ptr; otherwise shared_from_this throws.
  Application::sharedApplication().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::sharedApplication().keyWindow().get() == this; }

void Window::setHidden(bool hidden) {
  const bool was = isHidden();
  View::setHidden(hidden);
  // Before shared ownership exists, for example during construction, only the view's hidden flag
  // changes.
  if (weak_from_this().expired()) return;
  if (!hidden) Application::sharedApplication().registerWindow(std::static_pointer_cast<Window>(shared_from_this()));
  // Hidden to visible shows the root; visible to hidden makes a shown root disappear. Setting the
  // same state again sends no transitions.
  if (was && !hidden) {
    appearRoot();
  } else if (!was && hidden && root_ && rootShown_) {
    rootShown_ = false;
    root_->beginAppearanceTransition(false, false);
    root_->endAppearanceTransition();
  }
}

Responder* Window::nextResponder() const { return &Application::sharedApplication(); }

void Window::layoutSubviews() {
  // Only a loaded root's view is resized, which keeps it filling the window when the bounds
  // change.
  if (root_ && root_->isViewLoaded()) root_->view()->setFrame(bounds());
}

void Window::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (isKeyWindow()) out.push_back("key");
  // A window at the normal level lists no level in the dump.
  if (windowLevel != kWindowLevelNormal) out.push_back("level=" + formatNumber(windowLevel));
}

std::shared_ptr<View> Window::touchBegan(Point p) { return touches_->began(p); }
void Window::touchMoved(Point p) { touches_->moved(p); }
void Window::touchEnded(Point p, Point velocity) { touches_->ended(p, velocity); }
void Window::touchCancelled() { touches_->cancelled(); }
bool Window::isTouching() const { return touches_->active(); }

}  // namespace mirevo::ui
