#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// What the address checks show when the current store does not serve an address.
inline constexpr const char* kStoreOutOfRangeMessage = "选择地址不在配送范围内，请重新选择地址!";

// Whether the stores serving a delivery address include the current store:
// the first entry of `entries` (the store lookup's list, one entry per
// industry) whose "openXWIndustry", read as a 32-bit integer, equals
// `storeType` decides, by its "storeId" being `storeId` as text. No such
// entry, an empty or malformed list, or an empty `storeId` refuses.
bool storeServesAddress(const Json& entries, const std::string& storeId, int64_t storeType);

// The store the user shops in, kept in memory for the run. The screens that
// lead into a store write it just before they open the store; checkout,
// the flower pages and the address checks read it. Used on the main thread.
class StoreManager {
 public:
  static StoreManager& shareInstance();

  std::string venderId;
  // Empty until a store is entered.
  std::string storeId;
  // The store's industry code: 1 supermarket, 6 flowers; 0 before any store.
  int64_t storeType = 0;

  // The range check of a delivery address against the current store.
  bool servesAddressWithStores(const Json& entries) const {
    return storeServesAddress(entries, storeId, storeType);
  }
};

}  // namespace mirevo
