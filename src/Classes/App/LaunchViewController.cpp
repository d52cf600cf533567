/*
 * Chooses the first screen at launch from whether a marker file exists. With the marker, the tab
 * bar is installed at once; without it, a full-screen tutorial view is shown with this controller
 * as its delegate. When the tutorial finishes, the tab bar replaces this screen as the window's
 * root and the empty marker is written, so later launches skip the tutorial. The tab bar hangs off
 * the application delegate, which also becomes the tab bar's delegate.
 */
#include "Classes/App/LaunchViewController.h"

#include "Classes/App/AppDelegate.h"
#include "Classes/Home/HomePageViewController.h"
#include "Classes/Login/MyInfoVC.h"
#include "Classes/Order/MyOrderListVC.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"
#include "platform/ui/Application.h"

namespace mirevo {
namespace {

constexpr const char* kLaunchViewControllerComponent = "LaunchViewController";

}  // namespace

std::filesystem::path LaunchViewController::tutorialMarkerPath() {
  return sys::AppPaths::documentsDirectory() / "vb.txt";
}

void LaunchViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::error_code ignored;
  // An error while checking counts as absent, so the tutorial shows.
  if (std::filesystem::exists(tutorialMarkerPath(), ignored)) {
    initRootViewControllerWithTabbar();
    return;
  }
  // The status bar is hidden for the tutorial; initRootViewControllerWithTabbar shows it again.
  ui::Application::sharedApplication().setStatusBarHidden(true);
  view()->setBackgroundColor(ui::Color::clearColor());
  makeStudyPage();
}

void LaunchViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void LaunchViewController::viewWillDisappear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void LaunchViewController::makeStudyPage() {
  // The view is made once; a second call only sets the images on the existing view again.
  if (!tutorialView_) {
    tutorialView_ = RTutorialView::make(view()->bounds());
    view()->addSubview(tutorialView_);
    // The delegate is this controller seen as RTutorial, so page and finish events come back here.
    tutorialView_->tutorialDelegate =
        std::static_pointer_cast<RTutorial>(self<LaunchViewController>());
  }
  tutorialView_->setBackgroundImage(ui::Image::named("learn_bg"));
  tutorialView_->setLearningImageNames({"learn_1", "learn_2", "learn_3"});
}

void LaunchViewController::tutorialView(RTutorialView&, unsigned pageIndex) {
  sys::Log::debug(kLaunchViewControllerComponent, "tutorial page " + std::to_string(pageIndex));
}

void LaunchViewController::tutorialDidFinish(RTutorialView&) {
  // Replacing the window's root can drop the last owner of this controller; the local reference
  // keeps it alive until the method ends.
  const auto keep = self<LaunchViewController>();  // the window lets go of this screen
  initRootViewControllerWithTabbar();
  // An empty marker; when it cannot be made, the tutorial shows again next time.
  if (!sys::AppPaths::writeFileAtomically(tutorialMarkerPath(), "")) {
    sys::Log::error(kLaunchViewControllerComponent, "the tutorial marker cannot be written");
  }
}

void LaunchViewController::initRootViewControllerWithTabbar() {
  const auto app = AppDelegate::shared();
  // Without a window nothing changes, and the current screen stays.
  if (!app || !app->window) {
    sys::Log::error(kLaunchViewControllerComponent, "no application window for the tab bar");
    return;
  }
  ui::Application::sharedApplication().setStatusBarHidden(false);
  auto tabs = std::make_shared<ui::TabBarController>();
  app->tabbarController = tabs;
  // static_pointer_cast needs AppDelegate to derive from TabBarControllerDelegate; the application
  // delegate answers the tab bar's events.
  tabs->delegate = std::static_pointer_cast<ui::TabBarControllerDelegate>(app);
  tabs->setViewControllers(
      {ui::NavigationController::withRootViewController(std::make_shared<HomePageViewController>()),
       ui::NavigationController::withRootViewController(std::make_shared<MyOrderListVC>()),
       ui::NavigationController::withRootViewController(std::make_shared<MyInfoVC>())});
  // Index 0 is the home stack, the first of the three.
  tabs->setSelectedIndex(0);
  app->window->setRootViewController(tabs);
}

}  // namespace mirevo
