/*
 * Keeps the process-wide order-source pair, a type text and a value text. setSourceType maps an
 * index to a name from the fixed fifty-entry table and falls back to its first entry;
 * setSourceTypeEx stores any type text as given. Both replace the value.
 */
#include "Common/NetworkCommon/TrackOrderManager.h"

#include <array>

#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

// The entry pages an order can come from; 0 is the unknown source.
constexpr std::array<const char*, TrackOrderManager::kSourceTypeCount> kSourceTypes{
    "unknow",        "home",          "search",       "searchList",  "category",
    "categoryList",  "cart",          "cartRecommend", "productDetail", "productRecommend",
    "shop",          "shopHome",      "shopCategory", "shopSearch",  "promotion",
    "promotionList", "activity",      "banner",       "floor",       "hotSale",
    "newArrival",    "favorite",      "history",      "orderList",   "orderDetail",
    "repurchase",    "coupon",        "couponGoods",  "seckill",     "groupBuy",
    "brand",         "brandList",     "rank",         "guessLike",   "similar",
    "suit",          "gift",          "push",         "message",     "share",
    "scan",          "web",           "h5",           "takeaway",    "flower",
    "nearby",        "storeList",     "storeHome",    "channel",     "other"};

}  // namespace

// The one instance comes from the platform's singleton holder, so every caller reads and writes
// the same two fields.
TrackOrderManager& TrackOrderManager::sharedTrackOrderManager() {
  return sys::Singleton<TrackOrderManager>::get();
}

const char* TrackOrderManager::sourceTypeName(long long index) {
  // The sign test runs before the cast to unsigned, so a negative index cannot wrap into a large
  // one. Both -1 and 50 give the first entry.
  if (index < 0 || static_cast<unsigned long long>(index) >= kSourceTypes.size()) return kSourceTypes[0];
  return kSourceTypes[static_cast<size_t>(index)];
}

void TrackOrderManager::setSourceType(long long index, const std::string& value) {
  sourceType = sourceTypeName(index);
  sourceValue = value;
}

void TrackOrderManager::setSourceTypeEx(const std::string& type, const std::string& value) {
  sourceType = type;
  sourceValue = value;
}

}  // namespace mirevo
