/*
 * Owns the child controllers and the index of the selected one. The tab bar, created in loadView,
 * is refreshed from the children's tab items whenever the list or the selection changes. Only the
 * selected child's view sits in the container, inserted below the bar; switching tabs removes the
 * old view and, when the container is on screen, wraps the swap in appearance transitions. Layout
 * runs from the container's layoutSubviews into layoutContent. With an empty list selected_ is 0
 * and selectedViewController returns null.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo::ui {
namespace {

class TabBarControllerView : public View {
 public:
  using View::View;
  // Hands layout to the owning tab bar controller; does nothing when the owner is another kind of
  // controller.
  void layoutSubviews() override {
    if (auto* tab = dynamic_cast<TabBarController*>(owningController())) tab->layoutContent();
  }
};

}  // namespace

void TabBarController::loadView() {
  auto v = std::make_shared<TabBarControllerView>(Screen::main().bounds());
  v->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
  setView(v);
  bar_ = std::make_shared<TabBar>();
  // Null when the controller is not shared-owned, and taps are then dropped. Otherwise taps go
  // through userSelectedTab, so the delegate is asked.
  std::weak_ptr<TabBarController> weak = std::static_pointer_cast<TabBarController>(weak_from_this().lock());
  bar_->onTap = [weak](size_t i) {
    if (auto tab = weak.lock()) tab->userSelectedTab(i);
  };
  v->addSubview(bar_);
  refreshTabBar();
  // The selected child's view goes below the bar so the bar stays on top.
  if (auto sel = selectedViewController()) v->insertSubviewBelow(sel->view(), bar_.get());
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
  // Forces the view to load so bar_ exists before it is returned.
  view();
  return bar_;
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selected_ < controllers_.size() ? controllers_[selected_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
  if (auto sel = selectedViewController()) return {sel};
  return {};
}

// Does nothing before the view loads. Items are read fresh from each child, and the selection is
// nullopt when there are no children.
void TabBarController::refreshTabBar() {
  if (!bar_) return;
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& vc : controllers_) items.push_back(vc->tabBarItem());
  bar_->setItems(std::move(items));
  bar_->setSelectedIndex(controllers_.empty() ? std::nullopt : std::optional<size_t>(selected_));
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
  // onScreen is taken before anything changes. A removed child that was the visible selection gets
  // a disappearing transition, while other removed children only lose their view if it sits in
  // this container. Every removed child is detached from this parent.
  std::erase(controllers, nullptr);
  auto oldSelected = selectedViewController();
  const bool onScreen = isViewLoaded() && (appearance() == Appearance::Appeared || appearance() == Appearance::Appearing);
  for (auto& vc : controllers_) {
    if (std::find(controllers.begin(), controllers.end(), vc) != controllers.end()) continue;
    if (vc == oldSelected && onScreen) {
      vc->beginAppearanceTransition(false, false);
      if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
      vc->endAppearanceTransition();
    } else if (vc->isViewLoaded() && vc->view()->superviewPtr() == loadedView().get()) {
      vc->view()->removeFromSuperview();
    }
    vc->willMoveToParentViewController(nullptr);
    vc->removeFromParentViewController();
  }
  controllers_ = std::move(controllers);
  for (auto& vc : controllers_) {
    // Only children not already parented here are added, so kept children are not added twice.
    if (vc->parentPtr() != this) addChildViewController(vc);
  }
  // The selection keeps its controller when it stays, else goes to 0.
  auto it = std::find(controllers_.begin(), controllers_.end(), oldSelected);
  // For old list [A, B, C] with B selected, new list [C, B] gives index 1, and new list [C] gives
  // 0.
  const size_t index = it != controllers_.end() ? static_cast<size_t>(it - controllers_.begin()) : 0;
  selected_ = controllers_.empty() ? 0 : index;
  refreshTabBar();
  if (isViewLoaded()) {
    auto sel = selectedViewController();
    // A view is inserted only when the selected controller actually changed, with transitions only
    // while on screen.
    if (sel && sel != oldSelected) {
      if (onScreen) sel->beginAppearanceTransition(true, false);
      view()->insertSubviewBelow(sel->view(), bar_.get());
      if (onScreen) sel->endAppearanceTransition();
    }
    updateTabBarVisibility();
    view()->setNeedsLayout();
  }
}

void TabBarController::setSelectedIndex(size_t index) {
  // Out-of-range or current indices are ignored, and the delegate is not consulted.
  if (index >= controllers_.size() || index == selected_) return;
  show(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  auto it = std::find(controllers_.begin(), controllers_.end(), controller);
  if (it != controllers_.end()) setSelectedIndex(static_cast<size_t>(it - controllers_.begin()));
}

void TabBarController::show(size_t index) {
  // Holds this controller alive while child callbacks run during the swap.
  auto keep = weak_from_this().lock();
  auto oldVc = selectedViewController();
  selected_ = index;
  auto newVc = selectedViewController();
  refreshTabBar();
  if (!isViewLoaded()) return;
  const bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
  // Loads the new view before any transition begins. Both begin calls precede the view swap and
  // layout, and the old child's end call precedes the new one's.
  if (newVc) newVc->view();
  if (onScreen && oldVc) oldVc->beginAppearanceTransition(false, false);
  if (onScreen && newVc) newVc->beginAppearanceTransition(true, false);
  if (oldVc && oldVc->isViewLoaded()) oldVc->view()->removeFromSuperview();
  if (newVc) view()->insertSubviewBelow(newVc->view(), bar_.get());
  updateTabBarVisibility();
  layoutContent();
  if (onScreen && oldVc) oldVc->endAppearanceTransition();
  if (onScreen && newVc) newVc->endAppearanceTransition();
}

void TabBarController::userSelectedTab(size_t index) {
  if (index >= controllers_.size()) return;
  auto vc = controllers_[index];
  // A veto skips both the selection and the did-select call.
  if (auto d = delegate.lock(); d && !d->shouldSelectViewController(*this, *vc)) return;
  if (index == selected_) {
    // A second tap on the current tab returns its navigation stack to the root.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) nav->popToRootViewControllerAnimated(true);
  } else {
    setSelectedIndex(index);
  }
  // Sent also for a second tap on the current tab.
  if (auto d = delegate.lock()) d->didSelectViewController(*this, *vc);
}

bool TabBarController::isTabBarShown() const {
  auto sel = selectedViewController();
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(sel)) {
    const auto& stack = nav->viewControllers();
    // Starts at 1, so only pushed controllers count and the root's hidesBottomBarWhenPushed has no
    // effect. Children that are not navigation controllers always show the bar.
    for (size_t i = 1; i < stack.size(); ++i) {
      if (stack[i]->hidesBottomBarWhenPushed) return false;
    }
  }
  return true;
}

void TabBarController::updateTabBarVisibility() {
  if (!bar_) return;
  bar_->setHidden(!isTabBarShown());
  // Marks both the child and the container for layout so layoutContent applies the new visibility.
  if (auto sel = selectedViewController(); sel && sel->isViewLoaded()) sel->view()->setNeedsLayout();
  if (isViewLoaded()) view()->setNeedsLayout();
}

void TabBarController::layoutContent() {
  if (!loadedView() || !bar_) return;
  const Rect b = loadedView()->bounds();
  // A 320 x 568 container puts the bar at y 519, 49 high.
  bar_->setFrame({0, b.height() - kTabBarHeight, b.width(), kTabBarHeight});
  bar_->setHidden(!isTabBarShown());
  auto sel = selectedViewController();
  if (!sel || !sel->isViewLoaded()) return;
  // A navigation controller lays its content out around the bar itself; a
  // plain controller stops above the bar unless it extends under it.
  Rect f = b;
  // In that container a plain child gets 519 points of height, or the full 568 when the bar is
  // hidden or the child extends under the bottom edge.
  if (!std::dynamic_pointer_cast<NavigationController>(sel) && isTabBarShown() &&
      !(sel->edgesForExtendedLayout & kRectEdgeBottom)) {
    f.size.height -= kTabBarHeight;
  }
  sel->view()->setFrame(f);
}

}  // namespace mirevo::ui
