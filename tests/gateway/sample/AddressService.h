#pragma once

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample world's address book and places on the product gateway: the
// saved addresses of each signed-in pin (world key "addressBooks"; a pin
// seen for the first time starts with the two sample addresses), the maker
// account's addresses for the import, the regions, the geocoder and the
// place suggestions over the sample places, the store lookup and the
// takeaway range check.
void installAddressService(SamplePeers& peers);

}  // namespace mirevo::testing
