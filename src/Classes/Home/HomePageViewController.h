#pragma once

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The home tab's root screen (tab 0).
class HomePageViewController : public BaseViewController {
 public:
  HomePageViewController();
};

}  // namespace mirevo
