#pragma once

#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample world's address book and places on the product gateway: the
// saved addresses of each signed-in pin (world key "addressBooks"; a pin
// seen for the first time starts with the two sample addresses), the maker
// account's addresses for the import, the regions, the geocoder and the
// place suggestions over the sample places, the store lookup and the
// takeaway range check.
void installAddressService(SamplePeers& peers);

// The saved addresses of `pin` in the world's data (under its lock), the two
// sample ones for a pin seen first.
Json& addressBookOf(Json& world, const std::string& pin);

}  // namespace mirevo::testing
