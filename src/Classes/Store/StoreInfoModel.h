#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Cart/CartText.h"
#include "platform/sys/Json.h"

namespace mirevo {

// A store record: its vendor, store and shop ids, names, address, place,
// delivery radius, payment capabilities and industry codes. Ids given as
// numbers read as their decimal text.
struct StoreInfoModel {
  OptionalText venderId, venderName, storeId, storeName, storeAddress;
  int32_t locationType = 0;
  float storeCoordinateLng = 0;
  float storeCoordinateLat = 0;
  OptionalText province, provinceName, cityName, countyName, city, radius, storeNum, phone, shopId, openXWCOD,
      openXWOnlinePay;
  Json openXWIndustry;
  // On when the reply names the member at all, whatever its value.
  bool sign = false;
  OptionalText pickup;
  bool success = false;

  static std::shared_ptr<StoreInfoModel> initWithJsonDictionary(const Json& dic);
  // The first industry code, the store type; 0 without one.
  int32_t storeType() const;
};

// One banner image of a store home and its promotion page.
struct StoreBannerModel {
  OptionalText url;
  OptionalText activityUrl;
  static std::shared_ptr<StoreBannerModel> initWithJsonDictionary(const Json& dic);
};

// One goods type (zone) of a store: its name, its sub-categories joined by
// "、", its icons and its category ids.
struct StoreGoodsModel {
  OptionalText cateName;
  OptionalText cateSlogan;
  Json iconUrls;
  Json qzCateIds;
  static std::shared_ptr<StoreGoodsModel> initWithJsonDictionary(const Json& dic);
};

// A nearby store (station).
struct NearStoreModel {
  OptionalText stationId, stationName, venderId, fullLogoUrl;
  int64_t distance = 0;
  OptionalText deliveryServiceType;
  static std::shared_ptr<NearStoreModel> initWithJsonDictionary(const Json& dic);
};

}  // namespace mirevo
