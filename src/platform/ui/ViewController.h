#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class NavigationController;
class ScrollView;
class TabBarController;

enum RectEdge : unsigned {
  kRectEdgeNone = 0,
  kRectEdgeTop = 1,
  kRectEdgeLeft = 2,
  kRectEdgeBottom = 4,
  kRectEdgeRight = 8,
  kRectEdgeAll = 15,
};

// A screen: a root view loaded on first use (`loadView`, then `viewDidLoad`
// once), the appearance callbacks, its navigation and tab bar items, the
// controllers it contains and the one it presents.
//
// Appearance order, the same for every change of what is shown (push, pop,
// tab switch, present, dismiss, root swap): the coming controller's view is
// loaded (viewDidLoad, the first time), the controller going away gets
// viewWillDisappear, the one coming gets viewWillAppear, the views are
// swapped, then viewDidDisappear and viewDidAppear. Without animation all four run at once; with animation the
// "did" pair runs when the animation ends (push and pop 0.35 s, present and
// dismiss 0.4 s). A container's own callbacks come before its children's.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  template <class T = ViewController>
  std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T = ViewController>
  std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // --- the view
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);
  // Makes the root view: a plain view of the screen's size unless replaced.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool) {}
  virtual void viewDidAppear(bool) {}
  virtual void viewWillDisappear(bool) {}
  virtual void viewDidDisappear(bool) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  // --- title and bar items
  const std::string& title() const { return title_; }
  // Also the navigation item's and the tab bar item's title.
  void setTitle(std::string title);
  const std::shared_ptr<NavigationItem>& navigationItem() const { return navigationItem_; }
  // Its own item, else the one a container hands on (see inheritedTabBarItem).
  std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item);
  bool hidesBottomBarWhenPushed = false;
  unsigned edgesForExtendedLayout = kRectEdgeAll;
  bool extendedLayoutIncludesOpaqueBars = false;
  bool automaticallyAdjustsScrollViewInsets = true;

  // --- containment
  std::shared_ptr<ViewController> parentViewController() const;
  ViewController* parentPtr() const { return parent_; }
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  // Calls willMoveToParentViewController; the caller calls didMove… after
  // placing the child's view.
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  // Calls didMoveToParentViewController(nullptr); the caller calls
  // willMove… before.
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController*) {}
  virtual void didMoveToParentViewController(ViewController*) {}

  // --- presentation (full screen, over the window)
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = {});
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

  // --- appearance (called by containers and windows)
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  Appearance appearance() const { return appearance_; }
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

  std::string className() const;
  Responder* nextResponder() const override;

  // The height of bars above and below the content, as laid out for this
  // controller by its containers (for scroll views that go under bars).
  double topLayoutGuide() const { return topGuide_; }
  double bottomLayoutGuide() const { return bottomGuide_; }

 protected:
  // The root view if loaded, without loading it.
  const std::shared_ptr<View>& loadedView() const { return view_; }
  // The children whose appearance follows this controller's.
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
  // The item a container shows for a child that set none of its own.
  virtual std::shared_ptr<TabBarItem> inheritedTabBarItem() { return nullptr; }

 private:
  friend class NavigationController;
  friend class TabBarController;
  // Keeps the insets of a scroll view under the bars as large as the bars.
  void adjustScrollViewInsets(double top, double bottom);

  std::shared_ptr<View> view_;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_ = std::make_shared<NavigationItem>();
  std::shared_ptr<TabBarItem> tabBarItem_;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  Appearance appearance_ = Appearance::Disappeared;
  bool animatedTransition_ = false;
  // The first scroll view of the view, as last adjusted, and what the bars added to its insets.
  std::weak_ptr<ScrollView> adjustedScroll_;
  EdgeInsets insetsAdded_;
  double topGuide_ = 0;
  double bottomGuide_ = 0;
};

}  // namespace mirevo::ui
