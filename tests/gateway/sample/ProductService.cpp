/*
 * Answers the product gateway's goods detail and store recommendation calls from the sample
 * catalogue and stores. product/info first checks its body with productInfoProblem. It then builds
 * the detail from the catalogue goods, pictures on the picture host, and fixed ad, service, stock
 * and freight blocks. getRecommendSkus fills one page of a store's goods and keeps a slot for the
 * goods on show. Both handlers only read the shared peers.
 */
#include "tests/gateway/sample/ProductService.h"

#include <string>

#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SampleStores.h"

namespace mirevo::testing {
namespace {

using replies::refuse;
using replies::success;

std::string stringField(const Json& body, const char* key) {
  // Only a string counts: a number, a missing key or a body that is not an object all read as
  // empty, so a numeric skuId is treated as missing.
  const Json value = body.is_object() ? body.value(key, Json()) : Json();
  return value.is_string() ? value.get<std::string>() : "";
}

// Three to five pictures of the goods, on the picture host.
int pictureCount(const std::string& skuId) { return 3 + static_cast<int>(skuId.back() - '0') % 3; }

std::string detailPicture(const std::string& skuId, int index) {
  return "/ware/" + skuId + "-" + std::to_string(index) + ".png";
}

Json productInfo(const SamplePeers& peers, const CatalogueGoods& goods) {
  const std::string id = goods.skuId;
  Json images = Json::array();
  // The picture count comes from the id's last digit, e.g. 100012 gives 3 + 2 % 3 = 5 pictures;
  // the first picture also serves as picUrl.
  for (int i = 0; i < pictureCount(id); ++i) images.push_back(Json{{"big", peers.pictures.url(detailPicture(id, i))}});
  Json basic{{"basicInfo", Json{{"wareId", id}, {"name", goods.name}}},
             {"jprice", Json{{"value", id == sample::kGoodsWithoutAdWords ? Json(goods.price) : Json(moneyText(goods.price))}}},
             {"mprice", Json{{"value", moneyText(marketPriceOf(goods))}}},
             {"picUrl", images[0]["big"]},
             {"image", images},
             {"proTitle", goods.name}};
  if (id == sample::kGoodsWithOptions) {
    basic["skuSize"] = Json::array({Json{{"skuId", "100002"}, {"size", "5斤装"}}, Json{{"skuId", "100001"}, {"size", "1斤装"}}});
    basic["skuColor"] = Json::array({Json{{"skuId", "100002"}, {"color", "红色"}}, Json{{"skuId", "100011"}, {"color", "青色"}}});
  }
  // Flowers carry no ad words: the page shows their flower words instead.
  const bool plain = id == sample::kGoodsWithoutAdWords || std::string(goods.venderId) == sample::kFlowerVenderId;
  Json result{{"productBasicInfo", basic},
              {"productExtInfo",
               Json{{"basicInfo", Json{{"adword", plain ? "" : "新鲜直达，当日送到"},
                                       {"service", "由" + venderName(goods.venderId) + "负责发货，并提供售后服务。"},
                                       {"proInfo", "产地直采，冷链配送。"}}}}},
              {"stock", goods.inStock ? Json{{"StockState", "33"}, {"StockStateName", "现货"}}
                                      : Json{{"StockState", "34"}, {"StockStateName", "无货"}}},
              {"transportCost", Json::array({Json{{"freihtType", 1}, {"dtype", 0}, {"dcash", 5}},
                                             Json{{"freihtType", 1}, {"dtype", 1}, {"ordermin", 49}, {"dcash", 5}},
                                             Json{{"freihtType", 2}, {"dcash", "8"}}})}};
  // Only ids ending in 1, such as 100001, carry the one-hour promise icon.
  if (id.back() == '1') {
    result["promise"] = Json{{"ir", Json::array({Json{{"iconCode", "rvk_onehour"}, {"iconTip", "下单后1小时送达"}}})}};
  }
  return result;
}

// What is wrong with a "product/info" body, or nothing.
std::string productInfoProblem(const Json& body) {
  // Checks run in order, and the first failure is the reply.
  const CatalogueGoods* goods = findGoods(stringField(body, "skuId"));
  if (!goods) return "商品不存在";
  // The client names the store by its store id under "venderId".
  if (!isSoldAt(*goods, stringField(body, "venderId"))) return "门店不存在";
  // buyNum must be the text "1"; a key spelt longitude is refused outright.
  if (stringField(body, "buyNum") != "1") return "购买数量有误";
  if (body.contains("longitude")) return "坐标参数有误";
  // Once any coordinate key appears, coordtype must be "2" and both longtitude and latitude must
  // be non-empty.
  const bool located = body.contains("coordtype") || body.contains("longtitude") || body.contains("latitude");
  if (located &&
      (stringField(body, "coordtype") != "2" || stringField(body, "longtitude").empty() ||
       stringField(body, "latitude").empty())) {
    return "坐标参数有误";
  }
  return "";
}

// Up to "pagesize" goods of the store whose shop id is "key", the one on
// show among them.
Reply recommend(const SamplePeers& peers, const GatewayCall& call) {
  const Json body = call.body.value_or(Json());
  const SampleStore* store = sampleStore(stringField(body, "storeId"));
  // The store is looked up by storeId and its shop id must equal "key"; venderId is read from a
  // field beside the body, not from the body.
  if (!store || stringField(body, "key") != store->shopId) return refuse("门店不存在");
  if (call.field("venderId").value_or("") != store->venderId) return refuse("商家不存在");
  const std::string shown = stringField(body, "skuId");
  if (!findGoods(shown)) return refuse("商品不存在");
  size_t pageSize = 0;
  try {
    // A non-numeric or empty pagesize makes stoul throw and is refused, while 0 gives an empty
    // list.
    pageSize = std::stoul(stringField(body, "pagesize"));
  } catch (const std::exception&) {
    return refuse("分页参数有误");
  }
  Json items = Json::array();
  bool shownListed = false;
  for (const auto* goods : goodsSoldAt(store->storeId)) {
    if (items.size() >= pageSize) break;
    const std::string id = goods->skuId;
    const bool last = items.size() + 1 == pageSize;
    // With one slot left and the shown goods not yet listed, other goods are skipped so that slot
    // goes to it: with pagesize 3 and the shown goods fifth, two fill, the third and fourth are
    // skipped, and the fifth is listed.
    if (last && !shownListed && id != shown) continue;
    shownListed = shownListed || id == shown;
    const std::string picture = peers.pictures.url(picturePath(*goods));
    // Every third item speaks the newer reply's names.
    Json item = items.size() % 3 == 2 ? Json{{"skuId", id}, {"skuName", goods->name}, {"imgUrl", picture}}
                                      : Json{{"skuId", id}, {"wareid", id}, {"warename", goods->name}, {"imageurl", picture}};
    item["dredisprice"] = moneyText(goods->price);
    item["storeId"] = goods->storeId;
    item["venderId"] = goods->venderId;
    items.push_back(item);
  }
  return success(items);
}

}  // namespace

void installProductService(SamplePeers& peers) {
  auto& gateway = peers.productGateway;
  const SamplePeers* world = &peers;
  gateway.on("product/info", [world](const GatewayCall& call) {
    const Json body = call.body.value_or(Json());
    if (const std::string problem = productInfoProblem(body); !problem.empty()) return refuse(problem);
    // productInfoProblem has already found the goods, so findGoods cannot come back empty here.
    return success(productInfo(*world, *findGoods(stringField(body, "skuId"))));
  });
  gateway.on("searchmrv/getRecommendSkus", [world](const GatewayCall& call) { return recommend(*world, call); });
}

}  // namespace mirevo::testing
