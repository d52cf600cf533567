#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirevo {

// What a checkout's settlement was asked for from: the current store and
// the cart as its client had changed it. The server orders the checked
// lines of the store the order names as they stand then, so an order goes
// only with a settlement that is not behind either: another store made
// current, or a change of the cart sent or ended since it was asked for,
// means its goods and amounts are not those the order would take.
class SettlementBasis {
 public:
  // A settlement request goes out now.
  void asked();
  // The settlement of the newest request is the one shown now.
  void taken();
  // Whether the settlement shown is behind the store or the cart; false
  // while none is shown.
  bool shownIsBehind() const;

 private:
  struct Basis {
    std::string storeId;
    uint64_t cartChanges = 0;
    bool operator==(const Basis&) const = default;
  };
  static Basis now();

  Basis asked_;
  std::optional<Basis> shown_;
};

}  // namespace mirevo
