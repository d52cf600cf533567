#pragma once

#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

class SamplePeers;

// The main gateway's synchronous-facade operations on the sample world:
// goods and store searches over the catalogue (sorted by the "sortType"
// sent), the supermarket's record and goods types, vender and user coupons, a transport cost and a product
// sample, a server cart per "cartUuid" (world key "facadeCarts"), places,
// the address book the address service keeps, regions, the order book,
// the user's figures, feedback and the version check. Each request is
// checked first: sent by the facade, the pin only in the query (the
// feedback's "createPin" aside, and none for "cart/query" and "cart/sum"'s
// body), item lists as JSON lists; a request that fails a check is answered
// {"code":"-1","msg": what was wrong}.
void installFacadeService(SamplePeers& peers);

namespace sample {
// The coupon the supermarket hands out, and the version the check
// announces as newer than any the client runs.
inline constexpr const char* kFacadeCouponKey = "MRVQ8";
inline constexpr const char* kFacadeCouponRuleId = "7701";
// Where the client's version check goes by default, served in place of an
// operation.
inline constexpr const char* kUpdateVersionAddress = "https://update.mirevo.com/app/version";
}  // namespace sample

}  // namespace mirevo::testing
