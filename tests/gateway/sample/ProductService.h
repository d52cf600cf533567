#pragma once

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample world's product pages on the product gateway: "product/info"
// for every goods of the supermarket's shelf and of the shared catalogue,
// asked with its own store (pictures on the picture host, prices, ad words,
// service, stock, freight; one goods out of stock, one with an empty ad
// words text and a numeric price, one with sizes and colours, some with
// one-hour delivery) and "searchmrv/getRecommendSkus" (up to "pagesize"
// goods of the store, the one on show included). Both check their body
// and refuse what is malformed with a "msg".
void installProductService(SamplePeers& peers);

namespace sample {
// The goods whose page shows sizes and colours, the one sold out, the one
// without ad words (and with a numeric price), and one with one-hour delivery.
inline constexpr const char* kGoodsWithOptions = "100002";
inline constexpr const char* kSoldOutGoods = "100007";
inline constexpr const char* kGoodsWithoutAdWords = "100003";
inline constexpr const char* kOneHourGoods = "100001";
}  // namespace sample

}  // namespace mirevo::testing
