#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/StoreInfoModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The ids a store home hands to the goods list it opens.
struct StoreHomeIds {
  std::string venderId;
  std::string shopId;
  std::string storeId;
  // A keyword list needs all three to search the right shop.
  bool complete() const { return !venderId.empty() && !shopId.empty() && !storeId.empty(); }
};

// The banner list a store home keeps: one {"url", "activityUrl"} entry per
// banner, in reply order, without the members a banner lacks.
std::vector<Json> storeBannerEntries(const std::vector<std::shared_ptr<StoreBannerModel>>& models);

// What the store homes open, alike for every kind of store home.
namespace StoreHomeOpeners {

// The goods list of a goods type (its first catalogue category), pushed on
// `home`'s stack, and the click record "ClickShopType".
void openGoodsType(BaseViewController& home, const StoreGoodsModel& type, const StoreHomeIds& ids);

// The goods list of the words typed in a store home's search box and the
// click record "StoreSearch". Nothing opens, and nothing is recorded, for
// an empty text or incomplete ids. True when the list was pushed.
bool openKeywordSearch(BaseViewController& home, const std::string& text, const StoreHomeIds& ids,
                       bool hidesBottomBar);

// The promotion page of banner `index` of `banners` ({"url", "activityUrl"}
// entries); nothing for an index out of the list or a banner without an
// activity address.
void openBanner(BaseViewController& home, const std::vector<Json>& banners, int32_t index);

}  // namespace StoreHomeOpeners
}  // namespace mirevo
