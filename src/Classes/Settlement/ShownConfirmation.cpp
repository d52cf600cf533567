#include "Classes/Settlement/ShownConfirmation.h"

#include <utility>

#include "Common/WaitDialog.h"

namespace mirevo {

ShownConfirmation::Step ShownConfirmation::tapOnSubmit(bool busy, bool typeShown) {
  // A request under way may change the order, or holds the controller a
  // save would need: the tap waits for its end.
  if (busy) {
    endLoadingLook();
    auto& dialog = WaitDialog::sharedWaitDialog();
    dialog.startLoading(std::nullopt);
    loadingLook_ = dialog.currentLook();
    return Step::Wait;
  }
  if (shown_ != changes_) return Step::Reload;
  return typeShown ? Step::SaveShownType : Step::Submit;
}

std::optional<std::string> ShownConfirmation::requestEnded() {
  endLoadingLook();
  return std::exchange(typeToPlace_, std::nullopt);
}

void ShownConfirmation::endLoadingLook() {
  if (loadingLook_ == 0) return;
  WaitDialog::sharedWaitDialog().endLoadingLook(loadingLook_);
  loadingLook_ = 0;
}

}  // namespace mirevo
