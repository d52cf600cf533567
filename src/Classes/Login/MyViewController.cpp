/*
 * A Mine-tab root screen with its tab title and images set at construction, which hides the
 * navigation bar without animation each time it is about to appear.
 */
#include "Classes/Login/MyViewController.h"

#include "Classes/App/TabRoot.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

MyViewController::MyViewController() {
  setUpTabRoot(*this, "我的", "tabbar_mine.png", "tabbar_mine_selected.png");
}

void MyViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (const auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

}  // namespace mirevo
