/*
 * Registers the home tab's three product-gateway operations on the sample peers and answers them
 * from the goods catalogue, the store records and the takeaway areas. Each request body passes
 * through bodyOf, so a missing or non-object body reads as empty fields instead of failing.
 * Answers that depend on the place rest on nearGuomao: a place within kFloorReach of the fixed
 * point gets banners and goods, while any other place gets empty lists. The handlers keep a
 * reference to the picture host, so the peers must outlive the gateway's handlers.
 */
#include "tests/gateway/sample/HomeService.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/gateway/sample/SampleStores.h"
#include "tests/gateway/sample/TakeawayAreas.h"

namespace mirevo::testing {
namespace {

using replies::fieldText;
using replies::success;

// How far from 国贸 the home's banners and goods reach, in degrees (roughly
// 8 km, as far as the sample stores deliver).
constexpr double kFloorReach = 0.075;

// Gives a static empty object for an absent or non-object body, so fieldText always reads from an
// object.
const Json& bodyOf(const GatewayCall& call) {
  static const Json kNone = Json::object();
  return call.body && call.body->is_object() ? *call.body : kNone;
}

// Measures plain Euclidean distance in degrees, with no correction for latitude. A missing
// coordinate fails the check, while unreadable text parses as 0 through strtod and so lies far
// outside the reach.
bool nearGuomao(const Json& body) {
  const std::string latitude = fieldText(body, "latitude");
  const std::string longitude = fieldText(body, "longitude");
  if (latitude.empty() || longitude.empty()) return false;
  return std::hypot(std::strtod(latitude.c_str(), nullptr) - sample::kGuomaoLatitude,
                    std::strtod(longitude.c_str(), nullptr) - sample::kGuomaoLongitude) <= kFloorReach;
}

// atoi gives 0 for unreadable text, so "abc", "0" and negative values all take the fallback: page
// "0" becomes page 1.
int number(const Json& body, const char* key, int fallback) {
  const std::string value = fieldText(body, key);
  const int parsed = std::atoi(value.c_str());
  return parsed > 0 ? parsed : fallback;
}

// Five fixed restaurants with ids 3001 to 3005, each with a logo picture named after its id.
Json restaurants(const PictureServer& pictures) {
  const char* names[] = {"川味小馆", "粤式茶餐厅", "日式拉面", "北京烤鸭店", "江南小笼包"};
  Json list = Json::array();
  for (int i = 0; i < 5; ++i) {
    list.push_back(Json{{"restaurantID", 3001 + i},
                        {"name", names[i]},
                        {"logoPicture", pictures.url("/logo/" + std::to_string(3001 + i) + ".png")}});
  }
  return list;
}

// The floor's server writes the express tag followed by one space, as the
// home's goods tiles expect it.
std::string floorName(const CatalogueGoods& goods) {
  static const std::string kTag = "[Korvo快点]";
  std::string name = goods.name;
  // The space goes in only when the tag leads the name and is not already followed by one, so
  // running a name through twice does not add a second space.
  if (name.starts_with(kTag) && name.compare(kTag.size(), 1, " ") != 0) name.insert(kTag.size(), " ");
  return name;
}

// Takes the whole list of the store's goods and then cuts one page from it, so the goods keep
// catalogue order.
Json goodsPage(const PictureServer& pictures, int page, int size) {
  const auto goods = goodsSoldAt(sample::kSupermarketStoreId);
  Json list = Json::array();
  for (const auto* shown : pageOf(goods, page, size)) {
    Json entry{{"wareid", shown->skuId},
               {"warename", floorName(*shown)},
               {"dredisprice", priceValue(*shown)},
               {"imageurl", pictures.url(picturePath(*shown))},
               {"venderId", shown->venderId},
               {"storeId", shown->storeId}};
    // The product page asks for recommendations by this shop, so it is the
    // one the store's own record names (none where the store has none).
    const SampleStore* store = sampleStore(shown->storeId);
    // Testing the first character skips an empty shop id, so such goods carry no "shopId" field at
    // all.
    if (store && *store->shopId) entry["shopId"] = store->shopId;
    list.push_back(std::move(entry));
  }
  // "count" is the total number of goods the store sells, not the size of this page: with 52 goods
  // and a page size of 20, a client can work out three pages.
  return Json{{"count", goods.size()}, {"goodsSearchResultList", list}};
}

// The home's activity pages, on the page host: name and title.
struct Activity {
  const char* name;
  const char* title;
};
constexpr Activity kActivities[] = {{"welcome", "欢迎来到Mirevo"}, {"new", "新人专享"},   {"fresh", "生鲜特惠"},
                                    {"flowers", "鲜花速递"},       {"sale", "限时特卖"}, {"fruit", "当季水果"}};

std::string activityPath(const char* name) { return std::string("/page/") + name + ".html"; }

// The title is built from the banner number (banner 12 gets "活动12"), and a null activity leaves
// out "activityUrl".
Json banner(const PictureServer& pictures, int n, const char* activity) {
  Json entry{{"url", pictures.url("/banner/" + std::to_string(n) + ".png")}, {"title", "活动" + std::to_string(n)}};
  if (activity) entry["activityUrl"] = pictures.url(activityPath(activity));
  return entry;
}

}  // namespace

void installHomeService(SamplePeers& peers) {
  // The pages are added before any handler is registered, so every banner's activity address
  // already names an existing page.
  for (const auto& activity : kActivities) {
    peers.pictures.addPage(activityPath(activity.name), activity.title, "活动详情请见店内公告。");
  }
  const PictureServer& pictures = peers.pictures;
  peers.productGateway.on("default/getDefaultInfo", [&pictures](const GatewayCall&) {
    Json first = banner(pictures, 11, "welcome");
    first["type"] = "0";
    Json second = banner(pictures, 12, "new");
    second["type"] = 0;
    Json row = banner(pictures, 13, "fresh");
    row["type"] = "1";
    Json other = banner(pictures, 14, "flowers");
    other["type"] = "1";
    Json untyped = banner(pictures, 15, nullptr);
    return success(Json::array({first, second, row, other, untyped}));
  });
  peers.productGateway.on("banner/getBannerByPosition", [&pictures](const GatewayCall& call) {
    // A place away from the fixed point still gets a success reply, only with an empty array.
    if (!nearGuomao(bodyOf(call))) return success(Json::array());
    return success(Json::array({banner(pictures, 1, "sale"),
                                banner(pictures, 2, "fruit"), banner(pictures, 3, nullptr)}));
  });
  peers.productGateway.on("address/getMrvFloorInformation", [&pictures](const GatewayCall& call) {
    const Json& body = bodyOf(call);
    // Only floor "1" takes the restaurant branch; any other value, including a missing floor, is
    // answered with the goods floor.
    if (fieldText(body, "floor") == "1") {
      // Restaurants are near where a takeaway area delivers; the home hands
      // that area to a restaurant's menu.
      const auto serving = takeawayAreasServing(body);
      // The first serving area is the one passed on, so the order takeawayAreasServing returns
      // decides the city and area.
      if (serving.empty()) return success(Json{{"restaurantItems", Json::array()}});
      return success(Json{{"restaurantItems", restaurants(pictures)},
                          {"cityId", serving[0].cityId},
                          {"areaId", serving[0].areaId},
                          {"freightPrice", "5.5"},
                          {"delayTime", "30"}});
    }
    if (!nearGuomao(body)) return success(Json{{"count", 0}, {"goodsSearchResultList", Json::array()}});
    return success(goodsPage(pictures, number(body, "page", 1), number(body, "pagesize", 20)));
  });
}

}  // namespace mirevo::testing
