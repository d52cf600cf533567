/*
 * Shared actions of the store homes: building the banner entry list, and pushing goods lists or a
 * web page onto the home's navigation stack. listOfStore copies the three ids into a new goods
 * list. push does nothing when the home has no navigation controller, yet the click record is
 * still uploaded in that case.
 */
#include "Classes/Store/StoreHomeOpeners.h"

#include <memory>

#include "Classes/App/WebViewController.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/StoreClick.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

std::vector<Json> storeBannerEntries(const std::vector<std::shared_ptr<StoreBannerModel>>& models) {
  std::vector<Json> entries;
  for (const auto& model : models) {
    Json entry = Json::object();
    // Every model adds an entry, even an empty one, so entry indexes stay aligned with banner
    // indexes for openBanner.
    if (model->url) entry["url"] = *model->url;
    if (model->activityUrl) entry["activityUrl"] = *model->activityUrl;
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace StoreHomeOpeners {
namespace {

constexpr const char* kListScreen = "GoodsListMainViewController";
constexpr const char* kStoreIdParam = "门店ID";

std::shared_ptr<GoodsListMainViewController> listOfStore(const StoreHomeIds& ids) {
  auto list = std::make_shared<GoodsListMainViewController>();
  list->venderId = ids.venderId;
  list->shopId = ids.shopId;
  list->storeId = ids.storeId;
  return list;
}

void push(BaseViewController& home, std::shared_ptr<ui::ViewController> screen) {
  if (auto stack = home.navigationController()) stack->pushViewController(std::move(screen), true);
}

}  // namespace

void openGoodsType(BaseViewController& home, const StoreGoodsModel& type, const StoreHomeIds& ids) {
  auto list = listOfStore(ids);
  list->searchTitle = type.cateName;
  list->setTitle(type.cateName.value_or(""));
  // Category lists use searchType 1; keyword lists below use 0.
  list->searchType = 1;
  // Only the first of qzCateIds is used. An empty or non-array value leaves catId as the list had
  // it.
  if (type.qzCateIds.is_array() && !type.qzCateIds.empty()) list->catId = type.qzCateIds.front();
  push(home, list);
  home.uploadClick(storeClick("ClickShopType", std::string(kStoreIdParam), std::string(kListScreen),
                              std::string("商品分类ID")));
}

bool openKeywordSearch(BaseViewController& home, const std::string& text, const StoreHomeIds& ids,
                       bool hidesBottomBar) {
  // Returns before any push or click record.
  if (text.empty() || !ids.complete()) return false;
  auto list = listOfStore(ids);
  list->searchTitle = text;
  list->setTitle(text);
  list->searchType = 0;
  list->hidesBottomBarWhenPushed = hidesBottomBar;
  push(home, list);
  // The typed text goes in as the search screening, with no next-page parameter.
  home.uploadClick(
      storeClick("StoreSearch", std::string(kStoreIdParam), std::string(kListScreen), std::nullopt, text));
  return true;
}

void openBanner(BaseViewController& home, const std::vector<Json>& banners, int32_t index) {
  // The index is checked before the entry is read; a negative index never reaches the cast.
  if (index < 0 || static_cast<size_t>(index) >= banners.size()) return;
  const Json& address = valueForKey(banners[static_cast<size_t>(index)], "activityUrl");
  // Checking for a non-empty string first keeps get<std::string> from being reached with a
  // non-string value.
  if (!commonUtilityTable.isNonEmptyString(address)) return;
  auto page = std::make_shared<WebViewController>();
  page->url = address.get<std::string>();
  push(home, page);
}

}  // namespace StoreHomeOpeners
}  // namespace mirevo
