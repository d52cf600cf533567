#include "Classes/Takeaway/TakeOrderVC.h"

namespace mirevo {

void TakeOrderVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (takewayModel) setTitle(takewayModel->nameText());
}

}  // namespace mirevo
