#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirevo {

// Whether the order confirmation shows the order as the gateway holds it.
// "order/submit" names nothing of the order: the gateway places its order
// under confirmation as it stands then. So a change of that order (the
// one-hour option here or on the goods page, the assets page) leaves the
// screen behind until an order asked for after it has been shown, and a
// payment type shown is behind while it is not the type in force or its
// save has had no answer. Meanwhile a tap on submit sends no order: it
// waits for the request under way, or brings the screen up to the
// gateway's order, and a later tap places it.
class ShownConfirmation {
 public:
  // What a tap on submit does.
  enum class Step {
    Submit,       // the screen shows the gateway's order
    Wait,         // the loading look until the request under way ends
    SavePayment,  // the payment type shown is saved
    Reload,       // the order is asked for again
  };

  // The order changed on the gateway, or may have.
  void orderChanged() { ++changes_; }
  // An order request went out; `orderShown` takes the order its reply brought.
  void orderAsked() { asked_ = changes_; }
  void orderShown() { shown_ = asked_; }
  // A payment type was tapped; its save was answered, accepted or refused.
  void paymentTapped() { paymentInDoubt_ = true; }
  void paymentAnswered() { paymentInDoubt_ = false; }

  // A tap on submit. `busy`: a request of the order is under way;
  // `typeShown`: the payment type whose radio is checked, if any;
  // `typeInForce`: the type the gateway last accepted. A Wait shows the
  // loading look, which `requestEnded` ends.
  Step tapOnSubmit(bool busy, const std::optional<std::string>& typeShown, const std::string& typeInForce);
  // The request under way has ended, however, or the screen has left.
  void requestEnded();

 private:
  uint64_t changes_ = 0;
  uint64_t asked_ = 0;
  uint64_t shown_ = 0;
  bool paymentInDoubt_ = false;
  // The number of the loading look a waiting tap showed; 0 for none. Only
  // that look is ended here, never one a screen shown since has started.
  uint64_t loadingLook_ = 0;
};

}  // namespace mirevo
