#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Classes/Takeaway/TakewayModel.h"

namespace mirevo {

// One restaurant's menu. Opens bare for now, titled with the restaurant's
// name: its dishes come with the takeaway channel.
class TakeOrderVC : public BaseViewController {
 public:
  TakeOrderVC() = default;

  std::shared_ptr<TakewayModel> takewayModel;

  void viewDidLoad() override;
};

}  // namespace mirevo
