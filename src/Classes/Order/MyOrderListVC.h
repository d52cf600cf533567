#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Common/NetworkCommon/BrisaNetWork.h"

namespace mirevo {

// The orders tab's root screen (tab 1), with its own gateway client.
class MyOrderListVC : public BaseViewController {
 public:
  MyOrderListVC();

 protected:
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo
