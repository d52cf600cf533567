#pragma once

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The flower store's list; the store comes from StoreManager. Opens bare
// for now: its banners and flowers come with the flower channel.
class FlowerListViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "鲜花Ovra";
  FlowerListViewController();
};

}  // namespace mirevo
