#pragma once

#include <string>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The secret the payment signature and the web cashier share.
extern const sys::Setting kWebCashierSignSecret;

// The sample flower shops (industry 6) on the product gateway: the flower
// vender's banners (two at the first load, three others at every later one,
// each with its activity page), kinds of flowers, recommended list
// ("name_花语" titles) and category lists over the catalogue's flowers,
// delivery slots for today and the two days after it by the servers' clock
// (none of today's that has begun, and no today once all have), and
// "webpay/pay/sign" for the caller's orders of the order book that await
// their online payment (a refusal with the reason for any other). Installed
// after the store service, whose answers it passes on for every other store.
void installFlowerService(SamplePeers& peers);

// The signature of the payment fields: lower-case hexadecimal HMAC-SHA256
// under the shared secret of "key=value" pairs in the fields' order, joined
// by "&" ("sign" itself left out).
std::string webCashierSign(const Json& fields);

// How the next answer of "promise/getPromiseTime" goes, once.
enum class PromiseScript {
  DuplicateDay,  // the second day carries the first day's text, with its own slots
  CodeOne,       // "code" "1" and no plan
  NoReply,       // the connection closes before any body
};
void scriptPromise(SamplePeers& peers, PromiseScript script);

}  // namespace mirevo::testing
