/*
 * Holds the sample world's four stores and four venders as fixed tables and answers lookups over
 * them by a linear scan, handing out pointers into the static table, or nullptr and empty text
 * when no id matches. storeRecord then shapes one table entry into the gateway's store record.
 */
#include "tests/gateway/sample/SampleStores.h"

#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

// Order matters: storeOfVender returns the first match, so the flower vender resolves to 6001, the
// shelf both flower shops name.
const SampleStore kStores[] = {
    {sample::kSupermarketStoreId, sample::kSupermarketVenderId, sample::kSupermarketName,
     sample::kSupermarketShopId, "010-65051234", 1, sample::kSupermarketStoreId},
    {sample::kFlowerStoreId, sample::kFlowerVenderId, "Ovra鲜花国贸店", "", "010-65056001", 6,
     sample::kFlowerStoreId},
    {sample::kSecondFlowerStoreId, sample::kFlowerVenderId, "Ovra鲜花建外店", "", "010-65056001", 6,
     sample::kFlowerStoreId},
    {sample::kSampleProductStoreId, sample::kSampleProductVenderId, "Ovra便利店建外店",
     sample::kSampleProductShopId, "010-65050067", 1, sample::kSampleProductStoreId},
};

struct Vender {
  const char* id;
  const char* name;
};
// The second vender has no store here, so storeOfVender finds nothing for it while venderName
// still names it.
const Vender kVenders[] = {
    {sample::kSupermarketVenderId, "Ovra超市"},
    {sample::kSecondVenderId, "Ovra乳品"},
    {sample::kFlowerVenderId, "Ovra鲜花"},
    {sample::kSampleProductVenderId, "Ovra便利店"},
};

}  // namespace

const SampleStore* sampleStore(std::string_view storeId) {
  for (const auto& store : kStores) {
    if (storeId == store.storeId) return &store;
  }
  return nullptr;
}

const SampleStore* storeOfVender(std::string_view venderId) {
  for (const auto& store : kStores) {
    if (venderId == store.venderId) return &store;
  }
  return nullptr;
}

std::string venderName(std::string_view venderId) {
  for (const auto& vender : kVenders) {
    if (venderId == vender.id) return vender.name;
  }
  return "";
}

// Every store gets the same street address and the 国贸 coordinates, and openXWIndustry holds its
// single industry.
Json storeRecord(const SampleStore& store) {
  Json record{{"venderId", store.venderId},
              {"venderName", venderName(store.venderId)},
              {"storeId", store.storeId},
              {"storeName", store.storeName},
              {"storeAddress", "建国门外大街1号"},
              {"storeCoordinateLng", sample::kGuomaoLongitude},
              {"storeCoordinateLat", sample::kGuomaoLatitude}};
  // The flower shops have an empty shopId, so their records carry no shopId key at all.
  if (*store.shopId) record["shopId"] = store.shopId;
  record["phone"] = store.phone;
  record["openXWIndustry"] = Json::array({store.industry});
  return record;
}

}  // namespace mirevo::testing
