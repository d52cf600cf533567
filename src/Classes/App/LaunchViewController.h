#pragma once

#include <filesystem>
#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/RTutorialView.h"

namespace mirevo {

// The first screen: the tutorial on the first run, remembered by an empty
// marker file "vb.txt" in the Documents folder; then, and on every later
// run at once, the tab bar (home, orders, mine) as the window's root.
class LaunchViewController : public BaseViewController, public RTutorial {
 public:
  static std::filesystem::path tutorialMarkerPath();

  void viewDidLoad() override;
  // Hides the navigation bar; neither passes the call on, so leaving this
  // screen records no page view.
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void makeStudyPage();
  void tutorialView(RTutorialView& view, unsigned pageIndex) override;
  void tutorialDidFinish(RTutorialView& view) override;
  void initRootViewControllerWithTabbar();

  std::shared_ptr<RTutorialView> tutorialView_;
};

}  // namespace mirevo
