#pragma once

#include <string>
#include <string_view>

#include "platform/sys/Json.h"

namespace mirevo::testing {

// One store of the sample world: the supermarket, the two flower shops of
// the flower vender and the convenience store of the prototype home's
// sample product. Each store record the gateways answer is made from here.
struct SampleStore {
  const char* storeId;
  const char* venderId;
  const char* storeName;
  const char* shopId;  // empty for a store without one
  const char* phone;
  int industry;  // 1 supermarket, 6 flowers
  // The store whose shelf this one sells from (both flower shops sell the
  // flower vender's flowers).
  const char* shelfStoreId;
};

// The store of that id, or nothing.
const SampleStore* sampleStore(std::string_view storeId);
// The first store of a vender, or nothing.
const SampleStore* storeOfVender(std::string_view venderId);
// The name the cart and the sellers' lists give a vender.
std::string venderName(std::string_view venderId);

// The store record of "zone/getStore": ids, names, address, coordinates,
// telephone and industries.
Json storeRecord(const SampleStore& store);

}  // namespace mirevo::testing
