#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirevo {

// Whether the order confirmation shows the order as the gateway holds it.
// "order/submit" names nothing of the order: the gateway places its order
// under confirmation as it stands then. So a change of that order (the
// one-hour option here or on the goods page, the assets page) leaves the
// screen behind until an order asked for after it has been shown; a tap on
// submit meanwhile sends no order: it waits for the request under way, or
// brings the screen up to the gateway's order, and a later tap places it.
// The payment type the gateway holds is never taken on trust (an earlier
// screen, before a restart too, may have saved another, and a save may
// have gone unanswered): a tap saves the type shown and the order goes
// once that save is accepted, within the same tap.
class ShownConfirmation {
 public:
  // What a tap on submit does.
  enum class Step {
    SaveShownType,  // the type shown is saved, and the order placed on its acceptance
    Submit,         // no type shows: the order goes as it stands
    Wait,           // the loading look until the request under way ends
    Reload,         // the order is asked for again
  };

  // The order changed on the gateway, or may have.
  void orderChanged() { ++changes_; }
  // An order request went out; `orderShown` takes the order its reply brought.
  void orderAsked() { asked_ = changes_; }
  void orderShown() { shown_ = asked_; }

  // A tap on submit. `busy`: a request of the order is under way;
  // `typeShown`: a payment type's radio is checked. A Wait shows the
  // loading look, which `requestEnded` ends.
  Step tapOnSubmit(bool busy, bool typeShown);
  // The save of a SaveShownType step went out with `typeId`.
  void savingToPlace(const std::string& typeId) { typeToPlace_ = typeId; }
  // The request under way has ended, however, or the screen has left. When
  // that request was a tap's save, the type it saved; its acceptance is
  // then handed to `placesAfterSave`, and no other end places anything.
  std::optional<std::string> requestEnded();
  // Whether the order goes now that the gateway accepted `typeSaved`: the
  // radio still shows that type and the screen the gateway's order.
  bool placesAfterSave(const std::optional<std::string>& typeSaved,
                       const std::optional<std::string>& typeShown) const {
    return typeSaved && typeShown == typeSaved && shown_ == changes_;
  }

 private:
  void endLoadingLook();

  uint64_t changes_ = 0;
  uint64_t asked_ = 0;
  uint64_t shown_ = 0;
  std::optional<std::string> typeToPlace_;
  // The number of the loading look a waiting tap showed; 0 for none. Only
  // that look is ended here, never one a screen shown since has started.
  uint64_t loadingLook_ = 0;
};

}  // namespace mirevo
