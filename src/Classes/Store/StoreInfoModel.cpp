/*
 * Builds the store, banner, goods-type and nearby-store records from a decoded JSON reply. Each
 * factory makes a fresh record and fills every member by key through the shared readers, so a key
 * that is absent leaves whatever those readers give for it. Text members go through
 * optionalTextOf, whole numbers through integerOfValue and the two coordinates through the local
 * floatOf. The industry list is kept as raw JSON, and storeType reads it later.
 */
#include "Classes/Store/StoreInfoModel.h"

#include <cstdlib>

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// Turns any JSON value into a float. A number is converted directly and a string is parsed from
// its start by strtof, so "12.5km" gives 12.5 and "abc" gives 0. True gives 1 and false gives 0,
// while null, arrays and objects give 0.
float floatOf(const Json& value) {
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) return std::strtof(value.get_ref<const std::string&>().c_str(), nullptr);
  if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
  return 0;
}

// True only when dic is an object holding the key, whatever the value is, so "sign": false or
// "sign": null still counts. A dic that is not an object gives false.
bool names(const Json& dic, const char* key) { return dic.is_object() && dic.contains(key); }

}  // namespace

std::shared_ptr<StoreInfoModel> StoreInfoModel::initWithJsonDictionary(const Json& dic) {
  auto store = std::make_shared<StoreInfoModel>();
  store->venderId = optionalTextOf(dic, "venderId");
  store->venderName = optionalTextOf(dic, "venderName");
  store->storeId = optionalTextOf(dic, "storeId");
  store->storeName = optionalTextOf(dic, "storeName");
  store->storeAddress = optionalTextOf(dic, "storeAddress");
  // The integer reading is narrowed to 32 bits to fit the member.
  store->locationType = static_cast<int32_t>(integerOfValue(valueForKey(dic, "locationType")));
  store->storeCoordinateLng = floatOf(valueForKey(dic, "storeCoordinateLng"));
  store->storeCoordinateLat = floatOf(valueForKey(dic, "storeCoordinateLat"));
  store->province = optionalTextOf(dic, "province");
  store->provinceName = optionalTextOf(dic, "provinceName");
  store->cityName = optionalTextOf(dic, "cityName");
  store->countyName = optionalTextOf(dic, "countyName");
  store->city = optionalTextOf(dic, "city");
  store->radius = optionalTextOf(dic, "radius");
  store->storeNum = optionalTextOf(dic, "storeNum");
  store->phone = optionalTextOf(dic, "phone");
  store->shopId = optionalTextOf(dic, "shopId");
  store->openXWCOD = optionalTextOf(dic, "openXWCOD");
  store->openXWOnlinePay = optionalTextOf(dic, "openXWOnlinePay");
  // Kept whole so that storeType can take its first element when asked.
  store->openXWIndustry = valueForKey(dic, "openXWIndustry");
  // Like success, this records only whether the reply carries the key.
  store->sign = names(dic, "sign");
  store->pickup = optionalTextOf(dic, "pickup");
  store->success = names(dic, "success");
  return store;
}

int32_t StoreInfoModel::storeType() const {
  // A missing, non-array or empty list gives 0. Otherwise the first element is read as an integer,
  // so [6, 1] gives 6.
  if (!openXWIndustry.is_array() || openXWIndustry.empty()) return 0;
  return static_cast<int32_t>(integerOfValue(openXWIndustry.front()));
}

std::shared_ptr<StoreBannerModel> StoreBannerModel::initWithJsonDictionary(const Json& dic) {
  auto banner = std::make_shared<StoreBannerModel>();
  banner->url = optionalTextOf(dic, "url");
  banner->activityUrl = optionalTextOf(dic, "activityUrl");
  return banner;
}

std::shared_ptr<StoreGoodsModel> StoreGoodsModel::initWithJsonDictionary(const Json& dic) {
  auto type = std::make_shared<StoreGoodsModel>();
  type->cateName = optionalTextOf(dic, "cateName");
  type->cateSlogan = optionalTextOf(dic, "cateSlogan");
  type->iconUrls = valueForKey(dic, "iconUrls");
  type->qzCateIds = valueForKey(dic, "qzCateIds");
  return type;
}

std::shared_ptr<NearStoreModel> NearStoreModel::initWithJsonDictionary(const Json& dic) {
  auto station = std::make_shared<NearStoreModel>();
  station->stationId = optionalTextOf(dic, "stationId");
  station->stationName = optionalTextOf(dic, "stationName");
  station->venderId = optionalTextOf(dic, "venderId");
  // The server names the logo address "…Uri".
  station->fullLogoUrl = optionalTextOf(dic, "fullLogoUri");
  // The distance is read as a whole number and kept in 64 bits.
  station->distance = integerOfValue(valueForKey(dic, "distance"));
  station->deliveryServiceType = optionalTextOf(dic, "deliveryServiceType");
  return station;
}

}  // namespace mirevo
