/*
 * Holds the address range check against the current store and the accessor for the one shared
 * StoreManager.
 */
#include "Classes/Store/StoreManager.h"

#include "Common/CommonUtilityTable.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

bool storeServesAddress(const Json& entries, const std::string& storeId, int64_t storeType) {
  if (storeId.empty() || !entries.is_array()) return false;
  for (const Json& entry : entries) {
    const auto industry =
        static_cast<int32_t>(integerOfValue(valueForKey(entry, "openXWIndustry")));
    // Only the first entry whose industry matches decides. For entries {1, "9"} and {1, "7"} with
    // store "7" and type 1, the answer is false.
    if (industry != storeType) continue;
    const Json& id = valueForKey(entry, "storeId");
    return !id.is_null() && textOfValue(id) == storeId;
  }
  return false;
}

StoreManager& StoreManager::shareInstance() { return sys::Singleton<StoreManager>::get(); }

}  // namespace mirevo
