#pragma once

#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample supermarket on the product gateway: its store record, banners,
// goods types and category tree, the goods searches by category and by
// keyword (sorted, paged, marked "incart" from the caller's cart), and the
// server cart per "cartUuid" (world key "carts"): every cart operation over
// real lines, new lines checked. Every picture the store names is served as
// a small PNG.
void installStoreService(SamplePeers& peers);

// Puts into a cart what the goods list cannot add: a second vendor's line
// and a pack line of each kind ("1" and "2"; the second one out of stock).
void seedSampleCart(SamplePeers& peers, const std::string& cartUuid);

// The supermarket's goods as records, in shelf order: {"skuId", "name",
// "price" (a number), "venderId", "storeId", "inStock", "picture" (its
// path on the product gateway)}.
Json sampleStoreGoods();

}  // namespace mirevo::testing
