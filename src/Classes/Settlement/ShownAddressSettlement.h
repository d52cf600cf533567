#pragma once

#include <cstdint>
#include <functional>

#include "Classes/Settlement/SettlementInfoModel.h"
#include "Classes/Settlement/SettlementRules.h"

namespace mirevo {

// A checkout's order after an address change: it goes only with a
// settlement made for the address now shown, never with the token of the
// settlement before. No tap on submit is lost meanwhile: while that
// settlement is out a tap shows the loading look and sends nothing; once it
// has failed, been refused or come for another address, the next tap asks
// for it again.
class ShownAddressSettlement {
 public:
  enum class Phase { Settled, Settling, Failed };

  Phase phase() const { return phase_; }
  // The address shown is now `addressId`; its settlement is going out.
  void addressChanged(int64_t addressId);
  // A tap on submit: true when the order must wait. The tap is answered
  // here then: the loading look shows and, after a failure, `settleAgain`
  // sends the settlement once more.
  bool holdsOrder(const std::function<void()>& settleAgain);
  // The reply to the newest settlement request and the settlement it
  // brought (none unless accepted). Gives the reply as the checkout is to
  // take it: a settlement for another address counts as a failed one.
  SettlementRules::SettlementReply judge(SettlementRules::SettlementReply reply,
                                         const SettlementInfoModel* settlement);
  // Whether the checkout took the settlement it judged last; only a taken
  // one lets the order go.
  void settlementTaken(bool taken);
  // The checkout has left the screen: its loading look goes with it.
  void checkoutHidden();

 private:
  void endLoading();

  Phase phase_ = Phase::Settled;
  int64_t shownId_ = 0;
  // A settlement for the address shown has come and waits to be taken.
  bool answered_ = false;
  // The number of the loading look a held tap showed; 0 for none. Only
  // that look is ended here, never one a screen shown since has started.
  uint64_t loadingLook_ = 0;
};

}  // namespace mirevo
