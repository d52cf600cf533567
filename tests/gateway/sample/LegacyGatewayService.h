#pragma once

#include "platform/sys/Json.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

class SamplePeers;

// The main gateway's older operations on the sample world: the synchronous
// facade's popular-goods search of a store ("search/searchPopularGoods", its
// list kept under "recommendations"; "count" is the store's whole list), the
// legacy area lookup "lbs" (北京市 / 东城区 for a position in Beijing, code
// "1" without one) and the affiliate lookup "cps" (the marketing id for a
// verifying link's context).
void installLegacyGatewayService(SamplePeers& peers);

// The sample recommendations of a store: popular-goods objects of catalogue
// goods, their pictures as paths on the picture host (the search answers
// them as addresses).
Json sampleRecommendations();

}  // namespace mirevo::testing
