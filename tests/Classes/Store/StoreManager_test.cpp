/*
 * Tests the shared StoreManager instance and the range check that decides whether a list of range
 * entries accepts a store. The instance's vender id, store id and store type start empty and keep
 * whatever each writer last set. A table drives storeServesAddress directly, and the last test
 * runs the same check through the instance's own fields.
 */
#include "Classes/Store/StoreManager.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

TEST(StoreManager, StartsWithoutAStoreAndKeepsWhatEachWriterLeaves) {
  auto& store = StoreManager::shareInstance();
  EXPECT_EQ(store.venderId, "");
  EXPECT_EQ(store.storeId, "");
  EXPECT_EQ(store.storeType, 0);
  store.venderId = "v-flower";
  store.storeId = "s-6";
  store.storeType = 6;
  // Entering the supermarket channel writes only the store and its type.
  store.storeId = "s-1";
  store.storeType = 1;
  EXPECT_EQ(StoreManager::shareInstance().venderId, "v-flower");
  EXPECT_EQ(&StoreManager::shareInstance(), &store);
}

TEST(StoreManager, RangeCheckTakesTheFirstEntryOfTheStoresIndustry) {
  struct Case {
    const char* name;
    const char* entries;
    const char* storeId;
    int64_t storeType;
    bool accepted;
  };
  // Among entries that are objects, the first whose openXWIndustry equals the store type decides.
  // It accepts only when its store id equals the store's, compared as text with case included. An
  // industry of 4294967297 is 2^32 + 1, which as a 32-bit value is 1 and matches type 1. An empty
  // store id is never accepted.
  const Case cases[] = {
      {"matching entry", R"([{"openXWIndustry":1,"storeId":"100"}])", "100", 1, true},
      {"industry as text", R"([{"openXWIndustry":"6","storeId":"200"}])", "200", 6, true},
      {"store id as number", R"([{"openXWIndustry":1,"storeId":100}])", "100", 1, true},
      {"other store of the industry", R"([{"openXWIndustry":1,"storeId":"101"}])", "100", 1, false},
      {"first entry of the industry decides",
       R"([{"openXWIndustry":1,"storeId":"9"},{"openXWIndustry":1,"storeId":"100"}])", "100", 1,
       false},
      {"entries of other industries are passed over",
       R"([{"openXWIndustry":6,"storeId":"100"},{"openXWIndustry":1,"storeId":"100"}])", "100", 1,
       true},
      {"no entry of the industry", R"([{"openXWIndustry":6,"storeId":"100"}])", "100", 1, false},
      {"empty list", "[]", "100", 1, false},
      {"not a list", R"({"openXWIndustry":1,"storeId":"100"})", "100", 1, false},
      {"no store entered yet", R"([{"openXWIndustry":0,"storeId":""}])", "", 0, false},
      {"no store id, entry with empty id", R"([{"openXWIndustry":1,"storeId":""}])", "", 1, false},
      {"entry without store id", R"([{"openXWIndustry":1}])", "100", 1, false},
      {"malformed entries are skipped", R"(["x",null,{"openXWIndustry":1,"storeId":"100"}])", "100",
       1, true},
      {"industry read as 32-bit", R"([{"openXWIndustry":4294967297,"storeId":"100"}])", "100", 1,
       true},
      {"case matters in store ids", R"([{"openXWIndustry":1,"storeId":"AB"}])", "ab", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(storeServesAddress(Json::parse(c.entries), c.storeId, c.storeType), c.accepted);
  }
}

TEST(StoreManager, RangeCheckReadsTheCurrentStore) {
  auto& store = StoreManager::shareInstance();
  const Json entries = Json::parse(R"([{"openXWIndustry":6,"storeId":"200"}])");
  // The store the instance held before is not 200 of type 6, so the entry does not accept it until
  // both fields are set.
  EXPECT_FALSE(store.servesAddressWithStores(entries));
  store.storeId = "200";
  store.storeType = 6;
  EXPECT_TRUE(store.servesAddressWithStores(entries));
}

}  // namespace
}  // namespace mirevo
