#pragma once

#include <optional>
#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The order operations of the product gateway over the order book that the
// checkout fills (world key "orders", by pin): "order/listn" pages newest
// first, "order/infon" answers one order, "order/orderCancel" cancels one
// that the server allows to be cancelled. The sample account starts with
// sampleOrders() in its book.
void installOrderService(SamplePeers& peers);

// A fault the next answer of an order operation (or of the pay sign,
// "webpay/pay/sign") shows, once.
enum class OrderFault {
  Drop,     // the connection closes before any body
  Delay,    // the real answer, two seconds late
  CodeOne,  // "code" "1" with a message
};
void injectOrderFault(SamplePeers& peers, const std::string& operation, OrderFault fault);

namespace sample {
// Why an order of the order book cannot be paid online now, in the payment
// service's words; none while it awaits its online payment (paid online and
// still at its first step).
std::optional<std::string> paymentRefusal(const Json& order);
// Marks an order paid online: it moves to its step "已付款", which an
// order kept from a world whose orders had none gets after its first step,
// and can no longer be cancelled.
void markPaid(Json& order);

// The sample account's orders, oldest first (the list shows them reversed):
// every channel tag and an unknown one, tracks -3 to 3, three- and
// four-step track lists, both payment types, payable orders with and
// without goods lines (each with a step for its payment). Ids lie above
// 2^31.
Json sampleOrders();
// Ids of a few of them, for the roads.
inline constexpr long long kPayableOrderId = 3000000014LL;  // 超市, online, not paid, goods lines
inline constexpr long long kPayableNoLinesId =
    3000000013LL;  // 生鲜, online, not paid, no goods lines
inline constexpr long long kCancellableOrderId =
    3000000005LL;  // 超市, cash on delivery, cancellable
inline constexpr long long kUndialableOrderId =
    3000000009LL;  // 便利店, service phone in words only
inline constexpr const char* kOrderServicePhone = "400-898-6666";
}  // namespace sample

}  // namespace mirevo::testing
