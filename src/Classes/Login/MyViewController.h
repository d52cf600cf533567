#pragma once

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// An earlier Mine screen that nothing creates: titled "我的", with the Mine
// tab's images, its navigation bar hidden whenever it is about to show.
class MyViewController : public BaseViewController {
 public:
  MyViewController();
  void viewWillAppear(bool animated) override;
};

}  // namespace mirevo
