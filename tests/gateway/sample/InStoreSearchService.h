#pragma once

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The search results screen's in-store searches on the product gateway:
// "search/searchByKeyInShop4O2O" (the keyword "key" in the vender
// "filtType") and "search/searchByCatInShop4O2O" (the vender "key", the
// category "filtType", every goods of the store without one), over the
// goods of the vender's store in the one catalogue. Each answers {"code",
// "msg", "count", "result"}: one page of hits, sorted as asked (by price up
// or down, by sales), whose names mark the keyword in a <font> tag, and the
// whole count. A search naming a
// "storeId" (the flower list's form) goes on to the service installed
// before this one.
void installInStoreSearchService(SamplePeers& peers);

}  // namespace mirevo::testing
