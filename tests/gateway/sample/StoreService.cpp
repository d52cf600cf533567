/*
 * Installs the supermarket's store pages, goods searches and cart on the product gateway, keeping
 * carts under SampleWorld's "carts" key as one array of lines per cart uuid. A line holds skuId,
 * num, checkType ("1" checked) and suitType ("0" plain, "1" and "2" pack lines carrying a packId),
 * and its goods comes from the catalogue. A named storeId narrows every cart read and change to
 * lines whose goods is sold there. Cart handlers read, change and answer inside one locked call,
 * so the answer shows the cart the request left.
 */
#include "tests/gateway/sample/StoreService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SampleStores.h"

namespace mirevo::testing {
namespace {

using replies::refuse;
using replies::success;
using replies::text;

using sample::kSupermarketStoreId;

// The packs the sample cart starts with: "1" and "2" pack lines.
constexpr const char* kPackOf11 = "90011";
constexpr const char* kPackOf13 = "90013";
// The promotion every discounted goods takes part in.
constexpr const char* kPromotionId = "7001";
// The supermarket's banners, each with its activity page.
constexpr int kStoreBanners = 3;

// Goes through replies::text, so a numeric storeId 2001 and the text "2001" name the same store,
// and a body that is not an object reads every key as empty.
std::string field(const Json& body, const char* key) { return body.is_object() ? text(body.value(key, Json())) : ""; }

// The store a cart request names; empty for the whole cart.
std::string storeNamed(const GatewayCall& call) { return field(call.body.value_or(Json()), "storeId"); }

// Whether a cart line is one of the store's: its goods is sold there. Given
// no store, every line is.
bool ofStore(const Json& line, const std::string& storeId) {
  // With no store, every line counts, even one the catalogue lacks; with a store, a line whose
  // skuId the catalogue lacks belongs to none.
  if (storeId.empty()) return true;
  const CatalogueGoods* goods = findGoods(line.value("skuId", ""));
  return goods && isSoldAt(*goods, storeId);
}

std::string bannerPage(int n) { return "/page/store-activity-" + std::to_string(n) + ".html"; }

// The goods types of the store a vender sells in, with their icons.
Json goodsTypes(const SamplePeers& peers, const std::string& venderId) {
  Json list = Json::array();
  for (const auto& category : categoriesOfVender(venderId)) {
    // Only top-level categories (parent id 0) become goods types, each with the icon
    // /type/<id>.png on the picture host.
    if (category.parentId != 0) continue;
    list.push_back(Json{{"cateName", category.title},
                        {"cateSlogan", category.slogan},
                        {"iconUrls", Json::array({peers.pictures.url("/type/" + std::to_string(category.id) + ".png")})},
                        {"qzCateIds", Json::array({category.id})}});
  }
  return list;
}

// The category tree, flat, goods types before their sub-categories. One
// parent id comes as a text, as the live tree sometimes sends it.
Json categoryTree(const std::string& venderId) {
  Json list = Json::array();
  for (const auto& category : categoriesOfVender(venderId)) {
    Json entry{{"id", category.id}, {"parentId", category.parentId}, {"title", category.title}};
    if (category.id == 2012) entry["parentId"] = std::to_string(category.parentId);
    list.push_back(entry);
  }
  return list;
}

// installStoreService runs install on a temporary, so handlers that need the peers capture the
// peers pointer and call static members instead of the service object.
class StoreService {
 public:
  explicit StoreService(SamplePeers& peers) : peers_(peers) {}

  void install() {
    auto& gateway = peers_.productGateway;
    SamplePeers* peers = &peers_;
    for (int i = 1; i <= kStoreBanners; ++i) {
      peers_.pictures.addPage(bannerPage(i), "Ovra超市 促销活动" + std::to_string(i), "店内精选商品限时优惠。");
    }
    // The store pages name the store beside the body, the flower channel in
    // it. A page opened before any store was entered names none: it gets the
    // supermarket, the store that serves the sample city.
    gateway.on("zone/getStore", [](const GatewayCall& call) {
      // A storeId field beside the body wins; only when it is absent is the body read, an empty
      // result falls back to the supermarket, and an unknown id is refused.
      const std::string named = call.field("storeId").value_or(field(call.body.value_or(Json()), "storeId"));
      const SampleStore* store = sampleStore(named.empty() ? kSupermarketStoreId : named);
      if (!store) return refuse("门店不存在");
      return success(storeRecord(*store));
    });
    gateway.on("eshop/getImgsByPosition", [peers](const GatewayCall& call) {
      Json list = Json::array();
      // Only the supermarket's id as bizCode gets its three banners; any other id, or none, still
      // succeeds with an empty list.
      if (field(call.body.value_or(Json()), "bizCode") == kSupermarketStoreId) {
        for (int i = 1; i <= kStoreBanners; ++i) {
          list.push_back(Json{{"url", peers->pictures.url("/banner/store" + std::to_string(i) + ".png")},
                              {"activityUrl", peers->pictures.url(bannerPage(i))}});
        }
      }
      return success(Json{{"list", list}});
    });
    gateway.on("zone/getListByZone", [peers](const GatewayCall& call) {
      const SampleStore* store = sampleStore(field(call.body.value_or(Json()), "storeId"));
      return success(store ? goodsTypes(*peers, store->venderId) : Json::array());
    });
    gateway.on("eshop/getWareCategory", [](const GatewayCall& call) {
      return success(categoryTree(field(call.body.value_or(Json()), "venderId")));
    });
    gateway.on("searchmrv/searchByCatInShop4O2O", [peers](const GatewayCall& call) { return search(*peers, call, true); });
    gateway.on("searchmrv/searchByKeyInShop4O2O", [peers](const GatewayCall& call) { return search(*peers, call, false); });
    for (const char* operation : {"cart/query", "cart/addItem", "cart/removeItem", "cart/checkItem",
                                  "cart/uncheckItem", "cart/checkAllItems", "cart/uncheckAllItems",
                                  "cart/removeCheckedItem", "cart/changeItemNum"}) {
      // operation points at a string literal from the list, which lives for the whole program, so
      // the handler can keep the pointer.
      gateway.on(operation, [peers, operation](const GatewayCall& call) { return cartOperation(*peers, operation, call); });
    }
    gateway.on("cart/sum", [peers](const GatewayCall& call) {
      return peers->world.locked([&](Json& world) {
        const std::string store = storeNamed(call);
        long long count = 0;
        // Adds up quantities, not lines: with the seeded cart and no store, 2 + 2 + 1 answers the
        // text "5".
        for (const auto& line : cartOf(world, call)) {
          if (ofStore(line, store)) count += line.value("num", 0LL);
        }
        return success(std::to_string(count));
      });
    });
    gateway.on("cart/skuCount", [peers](const GatewayCall& call) {
      return peers->world.locked([&](Json& world) {
        const Json body = call.body.value_or(Json());
        const Json skus = body.value("skus", Json::array());
        // Only the first entry of "skus" is asked about; a missing or empty list looks for the
        // empty id and so answers 0.
        const std::string id = skus.is_array() && !skus.empty() ? field(skus.front(), "id") : "";
        long long count = 0;
        const std::string store = storeNamed(call);
        for (const auto& line : cartOf(world, call)) {
          // Only plain lines (suitType "0") count, so a goods held only in a pack answers 0, and
          // when several plain lines match, the last one's num is the answer.
          if (line.value("skuId", "") == id && line.value("suitType", "0") == "0" && ofStore(line, store))
            count = line.value("num", 0LL);
        }
        return success(count);
      });
    });
  }

 private:
  static Json& cartOf(Json& world, const GatewayCall& call) {
    // The body's cartUuid wins over the field beside the body; with neither, the cart lives under
    // the empty key.
    const std::string uuid = field(call.body.value_or(Json()), "cartUuid").empty()
                                 ? call.field("cartUuid").value_or("")
                                 : field(call.body.value_or(Json()), "cartUuid");
    Json& carts = world["carts"];
    // Asking creates an empty cart for an unknown uuid, so every later read and change finds an
    // array.
    if (!carts.contains(uuid)) carts[uuid] = Json::array();
    return carts[uuid];
  }

  static Reply search(SamplePeers& peers, const GatewayCall& call, bool byCategory) {
    const Json body = call.body.value_or(Json());
    // Page and page size are raised to at least 1, so page 0 reads as page 1 and pagesize 0 as 1.
    const long long page = std::max(1LL, body.value("page", 1LL));
    const long long pageSize = std::max(1LL, body.value("pagesize", 10LL));
    const std::string storeId = field(body, "storeId");
    if (!sampleStore(storeId)) return refuse("门店不存在");
    std::vector<const CatalogueGoods*> hits;
    if (byCategory) {
      int category = 0;
      try {
        // stoi takes a leading number, so "12abc" reads as 12, while a filtType like "fruit", or a
        // category no goods of the store falls in, answers code 103.
        category = std::stoi(field(body, "filtType"));
      } catch (const std::exception&) {
        return refuse("分类不存在", "103");
      }
      for (const auto* goods : goodsSoldAt(storeId)) {
        if (inCategory(*goods, category)) hits.push_back(goods);
      }
      if (hits.empty()) return refuse("分类不存在", "103");
    } else {
      const std::string keyword = field(body, "key");
      for (const auto* goods : goodsSoldAt(storeId)) {
        // An empty key finds nothing rather than everything, and a match is a plain substring of
        // the goods name.
        if (!keyword.empty() && std::string(goods->name).find(keyword) != std::string::npos) hits.push_back(goods);
      }
    }
    sortGoods(hits, field(body, "sortType"));
    // The in-cart flags read the cartUuid beside the body only, under a lock of their own taken
    // after the search, so a uuid sent only in the body marks nothing as in cart.
    const std::string uuid = call.field("cartUuid").value_or("");
    std::vector<std::string> inCart;
    peers.world.locked([&](Json& world) {
      const Json& carts = world["carts"];
      if (carts.contains(uuid)) {
        for (const auto& line : carts[uuid]) inCart.push_back(line.value("skuId", ""));
      }
    });
    Json list = Json::array();
    // Only the asked page is listed, while count is the number of every hit, so the client can
    // page through them.
    for (const auto* goods : pageOf(hits, page, pageSize)) {
      // The search server gives ids as numbers.
      list.push_back(Json{{"skuId", std::stoll(goods->skuId)},
                          {"skuName", goods->name},
                          {"imgUrl", peers.pictures.url(picturePath(*goods))},
                          {"dredisprice", goods->price},
                          {"venderId", goods->venderId},
                          {"storeId", storeId},
                          {"incart", std::find(inCart.begin(), inCart.end(), goods->skuId) != inCart.end()}});
    }
    return success(Json{{"count", hits.size()}, {"searchResultVOList", list}});
  }

  // The product item's id and quantity, or nothing when it is malformed.
  static bool readItem(const Json& item, std::string& id, long long& num) {
    id = field(item, "id");
    const std::string count = field(item, "num");
    if (id.empty() || !findGoods(id)) return false;
    // num defaults to 1 when absent; "3" and 3 both parse, 2.5 reads as 2, and a negative count or
    // a goods the catalogue lacks rejects the item, while 0 is accepted.
    try {
      num = count.empty() ? 1 : std::stoll(count);
    } catch (const std::exception&) {
      return false;
    }
    return num >= 0;
  }

  // Given a store, an operation acts on that store's lines only and answers
  // with them: the other stores' lines stay as they are, for their own
  // store's screens and checkout.
  static Reply cartOperation(SamplePeers& peers, const std::string& operation, const GatewayCall& call) {
    return peers.world.locked([&](Json& world) -> Reply {
      Json& cart = cartOf(world, call);
      const Json body = call.body.value_or(Json());
      const std::string store = storeNamed(call);
      struct Item {
        std::string id;
        long long num;
        std::string suitType;
        std::string packId;
      };
      std::vector<Item> items;
      // Every item is read before the cart is touched, so a malformed list refuses the request
      // with the cart unchanged; an absent key is accepted, a non-array refuses.
      const auto readList = [&](const char* key, bool packs) -> bool {
        const Json list = body.value(key, Json());
        if (list.is_null()) return true;
        if (!list.is_array()) return false;
        for (const auto& entry : list) {
          if (!packs) {
            Item item{"", 0, "0", ""};
            if (!readItem(entry, item.id, item.num)) return false;
            items.push_back(item);
            continue;
          }
          const std::string kind = field(entry, "sType");
          const std::string packId = field(entry, "id");
          const Json skus = entry.value("theSkus", Json());
          // Only pack kinds 11 and 13 are read: 11 gives suitType "1" and 13 gives "2", and each
          // goods of the pack's theSkus becomes one item carrying the pack id.
          if ((kind != "11" && kind != "13") || packId.empty() || !skus.is_array()) return false;
          for (const auto& sku : skus) {
            Item item{"", 0, kind == "11" ? "1" : "2", packId};
            if (!readItem(sku, item.id, item.num)) return false;
            items.push_back(item);
          }
        }
        return true;
      };
      // Both "packs" and "Packs" are read, so a body with either spelling, or both, adds its pack
      // items.
      if (!readList("skus", false) || !readList("packs", true) || !readList("Packs", true)) {
        return refuse("商品信息有误");
      }
      // An added goods joins its own line, whichever store the add names.
      const std::string lineStore = operation == "cart/addItem" ? "" : store;
      // A line is the same sku with the same suitType, so a goods held plain and in a pack keeps
      // two lines; for an add, lineStore is empty and any store's line matches.
      const auto find = [&cart, &lineStore](const Item& item) -> Json* {
        for (auto& line : cart) {
          if (line.value("skuId", "") == item.id && line.value("suitType", "0") == item.suitType &&
              ofStore(line, lineStore))
            return &line;
        }
        return nullptr;
      };
      for (const auto& item : items) {
        Json* line = find(item);
        if (operation == "cart/addItem") {
          // readItem refused unknown ids, so findGoods finds the goods here; a sold-out goods is
          // refused even with a line already there, and items earlier in the request stay applied.
          if (!findGoods(item.id)->inStock) return refuse("库存不足");
          if (line) {
            (*line)["num"] = line->value("num", 0LL) + item.num;
          } else {
            // A new line starts checked, and only pack items record their packId.
            Json fresh{{"skuId", item.id}, {"num", item.num}, {"checkType", "1"}, {"suitType", item.suitType}};
            if (!item.packId.empty()) fresh["packId"] = item.packId;
            cart.push_back(fresh);
          }
        } else if (!line) {
          // Every operation but an add needs the item's line in the cart, within the named store.
          return refuse("购物车中没有该商品");
        } else if (operation == "cart/changeItemNum") {
          // Lowering or keeping a sold-out goods' quantity is allowed; only raising it is refused.
          if (item.num > line->value("num", 0LL) && !findGoods(item.id)->inStock) return refuse("库存不足");
          (*line)["num"] = item.num;
        } else if (operation == "cart/checkItem" || operation == "cart/uncheckItem") {
          (*line)["checkType"] = operation == "cart/checkItem" ? "1" : "0";
        } else if (operation == "cart/removeItem") {
          // removeItem drops the whole line whatever num the item gives.
          cart.erase(std::find(cart.begin(), cart.end(), *line));
        }
      }
      // After the item loop, the check-all, uncheck-all and remove-checked operations act on every
      // line of the named store, or of the whole cart when none is named.
      if (operation == "cart/checkAllItems" || operation == "cart/uncheckAllItems") {
        for (auto& line : cart) {
          if (ofStore(line, store)) line["checkType"] = operation == "cart/checkAllItems" ? "1" : "0";
        }
      } else if (operation == "cart/removeCheckedItem") {
        cart.erase(std::remove_if(cart.begin(), cart.end(),
                                  [&store](const Json& line) {
                                    return line.value("checkType", "") == "1" && ofStore(line, store);
                                  }),
                   cart.end());
      }
      // Every successful operation answers with the named store's cart, as cart/query does with no
      // items.
      return success(cartResult(peers, cart, store));
    });
  }

  // Every line of the store at its catalogue price; a promoted goods
  // carries its promotion, and the totals of the checked lines count it off.
  static Json cartResult(const SamplePeers& peers, const Json& cart, const std::string& store) {
    Json products = Json::array();
    double total = 0;
    double discount = 0;
    for (const auto& line : cart) {
      const CatalogueGoods* goods = findGoods(line.value("skuId", ""));
      // Lines of goods the catalogue lacks, and lines of other stores, are left out of both the
      // list and the totals.
      if (!goods || !ofStore(line, store)) continue;
      const long long num = line.value("num", 0LL);
      const bool checked = line.value("checkType", "") == "1";
      // Only checked lines count: price 12.50 with a 2.50 promotion and num 2 add 20.00 to total
      // and 5.00 to discount, while unchecked lines are still listed.
      if (checked) {
        total += (goods->price - goods->promotion) * static_cast<double>(num);
        discount += goods->promotion * static_cast<double>(num);
      }
      // The cart gives its product ids as numbers.
      Json product{{"mainSku",
                    Json{{"id", std::stoll(goods->skuId)},
                         {"name", goods->name},
                         {"imgUrl", peers.pictures.url(picturePath(*goods))},
                         {"marketPrice", goods->price},
                         {"num", std::to_string(num)},
                         {"popInfo", Json{{"venderId", goods->venderId},
                                          {"venderName", venderName(goods->venderId)},
                                          {"storeId", goods->storeId}}},
                         {"stockState", goods->inStock ? 33 : 0},
                         {"stockStateId", goods->inStock ? "33" : "34"}}},
                   {"num", std::to_string(num)},
                   {"checkType", line.value("checkType", "0")},
                   {"suitType", line.value("suitType", "0")},
                   {"productO2oType", 1}};
      // Promotion fields appear only for goods with a positive promotion, always under the one
      // promotion id.
      if (goods->promotion > 0) {
        product["promotion"] = Json{{"promoId", kPromotionId}, {"promoType", "1"}, {"discount", moneyText(goods->promotion)}};
      }
      if (line.contains("packId")) product["suitPromotion"] = Json{{"promoId", line["packId"]}};
      products.push_back(product);
    }
    return Json{{"totalPrice", moneyText(total)},
                {"totalDiscount", moneyText(discount)},
                {"totalPromotionPrice", moneyText(total)},
                {"totalRePrice", "0.00"},
                {"products", products}};
  }

  SamplePeers& peers_;
};

}  // namespace

// Appends three checked lines, one plain, one in an 11 pack and one in a 13 pack, creating the
// cart or replacing a non-array value; seeding twice doubles the lines.
void seedSampleCart(SamplePeers& peers, const std::string& cartUuid) {
  peers.world.locked([&](Json& world) {
    Json& cart = world["carts"][cartUuid];
    if (!cart.is_array()) cart = Json::array();
    cart.push_back(Json{{"skuId", "400001"}, {"num", 2}, {"checkType", "1"}, {"suitType", "0"}});
    cart.push_back(Json{{"skuId", "500001"}, {"num", 2}, {"checkType", "1"}, {"suitType", "1"}, {"packId", kPackOf11}});
    // The sold-out goods is written straight into the cart, past addItem's stock check.
    cart.push_back(Json{{"skuId", "100007"}, {"num", 1}, {"checkType", "1"}, {"suitType", "2"}, {"packId", kPackOf13}});
  });
}

// The supermarket's goods as plain records, with skuId kept as text and the picture as a path
// rather than a picture host address.
Json sampleStoreGoods() {
  Json records = Json::array();
  for (const auto* goods : goodsSoldAt(kSupermarketStoreId)) {
    records.push_back(Json{{"skuId", goods->skuId},
                           {"name", goods->name},
                           {"price", goods->price},
                           {"venderId", goods->venderId},
                           {"storeId", goods->storeId},
                           {"inStock", goods->inStock},
                           {"picture", picturePath(*goods)}});
  }
  return records;
}

void installStoreService(SamplePeers& peers) {
  StoreService(peers).install();
}

}  // namespace mirevo::testing
