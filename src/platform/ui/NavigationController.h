#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace mirevo::ui {

class NavigationController;
class PanGestureRecognizer;
class Toolbar;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShowViewController(NavigationController&, ViewController&, bool animated) { (void)animated; }
  virtual void didShowViewController(NavigationController&, ViewController&, bool animated) { (void)animated; }
};

// A stack of controllers with a navigation bar. The top controller's view
// fills the container below the status bar; it goes under the bar when its
// edges extend to the top and the bar is translucent (or it includes opaque
// bars), else it starts below the bar. Pushing or popping changes the top
// with the appearance order of ViewController; a new change while an
// animated one runs first completes the running one.
class NavigationController : public ViewController {
 public:
  static constexpr double kTransitionDuration = 0.35;

  NavigationController() = default;
  explicit NavigationController(const std::shared_ptr<ViewController>& root);
  static std::shared_ptr<NavigationController> withRootViewController(const std::shared_ptr<ViewController>& root);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);
  std::shared_ptr<ViewController> topViewController() const;
  // The presented controller on top of the stack, or the top controller.
  std::shared_ptr<ViewController> visibleViewController() const;

  std::shared_ptr<NavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  std::shared_ptr<Toolbar> toolbar();
  bool isToolbarHidden() const { return toolbarHidden_; }
  void setToolbarHidden(bool hidden, bool animated = false);
  // The swipe-back gesture from the left edge.
  std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer();

  std::weak_ptr<NavigationControllerDelegate> delegate;

  // True while an animated push or pop runs.
  bool isTransitioning() const { return static_cast<bool>(pendingFinish_); }

  void loadView() override;
  // Lays out the bar, the toolbar and the top controller's view.
  void layoutContent();

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
  // A tab shows its root screen's item, as the root sets it up.
  std::shared_ptr<TabBarItem> inheritedTabBarItem() override;

 private:
  void transition(std::vector<std::shared_ptr<ViewController>> newStack, bool animated, bool push);
  void completePending();
  void syncBar();
  Rect contentFrameFor(const ViewController& vc) const;
  // The toolbar and the tab bar below the content, where they show.
  double bottomBarsHeight() const;
  void handleEdgePan();

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<Toolbar> toolbar_;
  std::shared_ptr<PanGestureRecognizer> edgePan_;
  bool barHidden_ = false;
  bool toolbarHidden_ = true;
  std::function<void()> pendingFinish_;
  uint64_t generation_ = 0;
};

}  // namespace mirevo::ui
