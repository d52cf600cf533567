#pragma once

#include <cstddef>
#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample checkout on the product gateway: "order/getCurrentSettlement"
// over the caller's real cart (the checked lines of the store it names, of
// every store when it names none) and address book, with a fresh "unique"
// per reply and the coupon code kCouponCode; and "order/submitOrder", which
// places an order of the checked lines of its store in the caller's order
// book (world key "orders", by pin) and takes those lines out of the cart,
// the other stores' lines staying (a flower order only while its delivery
// slot has not begun). Its own bookkeeping (issued tokens, order ids) lives
// under "checkout".
void installCheckoutService(SamplePeers& peers);

namespace sample {
// How many of the latest settlement tokens stay usable; an older one is
// forgotten and refused, as a real server lets it expire.
inline constexpr size_t kKeptSettlementTokens = 50;
}  // namespace sample

// A fault the next answer of a checkout operation shows, once.
enum class CheckoutFault {
  Drop,            // the connection closes before any body
  Delay,           // the real answer, two seconds late
  CodeOne,         // "code" "1" with a message
  ListBody,        // a JSON list instead of the envelope
  SuccessFalse,    // "code" "0" with "success" false (orders)
  SuccessMissing,  // "code" "0" without "success" (orders)
  NoUnique,        // a settlement without its "unique"
};
void injectCheckoutFault(SamplePeers& peers, const std::string& operation, CheckoutFault fault);

}  // namespace mirevo::testing
