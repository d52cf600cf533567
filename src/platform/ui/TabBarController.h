#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace mirevo::ui {

class TabBarController;

class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Tabs of controllers. The selected one's view fills the container; the
// tab bar (49 points) stands at the bottom unless the selected tab's
// navigation stack holds, above its root, a controller that hides the
// bottom bar. A tap on a tab asks the delegate first; choosing a tab in code
// does not. Switching tabs follows the appearance order of ViewController.
class TabBarController : public ViewController {
 public:
  static constexpr double kTabBarHeight = 49;

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
  std::shared_ptr<TabBar> tabBar();
  std::weak_ptr<TabBarControllerDelegate> delegate;

  // A user's tap on tab `index`: asks the delegate, selects, tells it.
  void userSelectedTab(size_t index);
  bool isTabBarShown() const;
  void updateTabBarVisibility();
  void refreshTabBar();

  void loadView() override;
  void layoutContent();

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

 private:
  void show(size_t index);
  std::vector<std::shared_ptr<ViewController>> controllers_;
  size_t selected_ = 0;
  std::shared_ptr<TabBar> bar_;
};

}  // namespace mirevo::ui
