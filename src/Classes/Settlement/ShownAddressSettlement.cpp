/*
 * Gates order submission on a settlement made for the address now shown. `addressChanged` enters
 * Settling. `judge` either keeps Settling with `answered_` set or moves to Failed.
 * `settlementTaken` then turns an answered settlement into Settled or Failed. `holdsOrder` lets a
 * tap through only in Settled. A held tap's loading look is ended by the next judged reply or by
 * `checkoutHidden`.
 */
#include "Classes/Settlement/ShownAddressSettlement.h"

#include "Common/WaitDialog.h"

namespace mirevo {

void ShownAddressSettlement::addressChanged(int64_t addressId) {
  phase_ = Phase::Settling;
  shownId_ = addressId;
  answered_ = false;
}

bool ShownAddressSettlement::holdsOrder(const std::function<void()>& settleAgain) {
  if (phase_ == Phase::Settled) return false;
  if (phase_ == Phase::Failed) {
    phase_ = Phase::Settling;
    // The phase returns to Settling before the resend, so further taps only show the loading look
    // and do not resend.
    if (settleAgain) settleAgain();
  }
  auto& dialog = WaitDialog::sharedWaitDialog();
  dialog.startLoading(std::nullopt);
  loadingLook_ = dialog.currentLook();
  return true;
}

void ShownAddressSettlement::endLoading() {
  if (loadingLook_ == 0) return;
  WaitDialog::sharedWaitDialog().endLoadingLook(loadingLook_);
  loadingLook_ = 0;
}

void ShownAddressSettlement::checkoutHidden() { endLoading(); }

SettlementRules::SettlementReply ShownAddressSettlement::judge(SettlementRules::SettlementReply reply,
                                                              const SettlementInfoModel* settlement) {
  using SettlementRules::ReplyKind;
  // While Settled, replies pass through untouched and the phase does not change.
  if (phase_ == Phase::Settled) return reply;
  // The wait ends with the reply, whatever it says.
  endLoading();
  // With no settlement or no address, the id is 0, which matches only when the shown address is 0.
  const int64_t settledId = settlement && settlement->addressModel ? settlement->addressModel->addressID : 0;
  answered_ = reply.kind == ReplyKind::Accepted && settledId == shownId_;
  phase_ = answered_ ? Phase::Settling : Phase::Failed;
  // Its amounts and token belong to an address the user does not see.
  if (reply.kind == ReplyKind::Accepted && !answered_) return {};
  return reply;
}

void ShownAddressSettlement::settlementTaken(bool taken) {
  // Calls that do not follow an answered judgement are ignored.
  if (!answered_) return;
  answered_ = false;
  phase_ = taken ? Phase::Settled : Phase::Failed;
}

}  // namespace mirevo
