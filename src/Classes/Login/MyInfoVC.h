#pragma once

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The Mine tab's root screen (tab 2).
class MyInfoVC : public BaseViewController {
 public:
  MyInfoVC();
};

}  // namespace mirevo
