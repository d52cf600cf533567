#include "Classes/Settlement/ShownConfirmation.h"

#include "Common/WaitDialog.h"

namespace mirevo {

ShownConfirmation::Step ShownConfirmation::tapOnSubmit(bool busy, const std::optional<std::string>& typeShown,
                                                       const std::string& typeInForce) {
  const bool paymentBehind = typeShown && (paymentInDoubt_ || *typeShown != typeInForce);
  if (!paymentBehind && shown_ == changes_) return Step::Submit;
  if (busy) {
    requestEnded();
    auto& dialog = WaitDialog::sharedWaitDialog();
    dialog.startLoading(std::nullopt);
    loadingLook_ = dialog.currentLook();
    return Step::Wait;
  }
  return paymentBehind ? Step::SavePayment : Step::Reload;
}

void ShownConfirmation::requestEnded() {
  if (loadingLook_ == 0) return;
  WaitDialog::sharedWaitDialog().endLoadingLook(loadingLook_);
  loadingLook_ = 0;
}

}  // namespace mirevo
