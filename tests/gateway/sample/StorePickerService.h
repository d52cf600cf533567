#pragma once

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The store picker's place suggestions on the product gateway, at the path
// of its own address (kStorePickerPath): for region "北京" the places
// around 望京 whose name holds the "key" field, as {"status": 0, "data":
// [places]}; any other region {"status": 1, "data": []}.
inline constexpr const char* kStorePickerPath = "/store/suggestion";
void installStorePickerService(SamplePeers& peers);

}  // namespace mirevo::testing
