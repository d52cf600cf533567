#pragma once

#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample stores on the product gateway: each store's record, the
// supermarket's banners and goods types, every vender's category tree, the
// goods searches by category and by keyword over the one catalogue
// (sorted, paged, marked "incart" from the caller's cart), and the server
// cart per "cartUuid" (world key "carts"): every cart operation over real
// lines of catalogue goods, new lines checked, each line at its catalogue
// price with its promotion; an operation that names a store acts on and
// answers with the lines of the goods that store sells. Pictures and
// activity pages are on the picture host.
void installStoreService(SamplePeers& peers);

// Puts into a cart what the goods list cannot add: a second vendor's line
// and a pack line of each kind ("1" and "2"; the second one out of stock).
void seedSampleCart(SamplePeers& peers, const std::string& cartUuid);

// The supermarket's goods as records, in shelf order: {"skuId", "name",
// "price" (a number), "venderId", "storeId", "inStock", "picture" (its
// path on the picture host)}.
Json sampleStoreGoods();

}  // namespace mirevo::testing
