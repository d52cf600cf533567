#include "tests/gateway/sample/StoreService.h"

#include "tests/gateway/sample/GoodsCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace mirevo::testing {
namespace {

using sample::kFlowerStoreId;
using sample::kFlowerVenderId;
using sample::kSecondVenderId;
using sample::kSupermarketShopId;
using sample::kSupermarketStoreId;
using sample::kSupermarketVenderId;

// A 1 x 1 PNG.
const std::string kPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae\x42\x60\x82",
    70);

struct Goods {
  const char* id;
  const char* name;
  double price;
  int category;
  const char* vender;
  int sales;
  bool inStock;
  double discount;
};

// The sample goods: the fruits (category 201, its leaves 2011 and 2012)
// fill more than one page.
const Goods kGoods[] = {
    {"100001", "[Korvo快点]<b>红富士苹果</b> ", 12.90, 2011, kSupermarketVenderId, 320, true, 2.00},
    {"100002", "烟台苹果 5斤装", 29.90, 2011, kSupermarketVenderId, 150, true, 0},
    {"100003", "[Korvo快点]进口香蕉", 8.50, 2012, kSupermarketVenderId, 410, true, 0},
    {"100004", "海南香蕉", 6.80, 2012, kSupermarketVenderId, 90, true, 0},
    {"100005", "赣南脐橙", 19.90, 201, kSupermarketVenderId, 210, true, 0},
    {"100006", "新疆哈密瓜", 25.00, 201, kSupermarketVenderId, 60, true, 0},
    {"100007", "泰国榴莲", 99.00, 201, kSupermarketVenderId, 30, false, 0},
    {"100008", "智利车厘子", 88.00, 201, kSupermarketVenderId, 75, true, 0},
    {"100009", "云南蓝莓", 35.00, 201, kSupermarketVenderId, 120, true, 0},
    {"100010", "丹东草莓", 45.00, 201, kSupermarketVenderId, 180, true, 0},
    {"100011", "库尔勒香梨", 15.80, 201, kSupermarketVenderId, 95, true, 0},
    {"100012", "陕西猕猴桃", 22.00, 201, kSupermarketVenderId, 140, true, 0},
    {"100013", "<i>精品</i>火龙果", 18.00, 201, kSupermarketVenderId, 65, true, 0},
    {"200001", "金龙鱼调和油 5L", 59.90, 2021, kSupermarketVenderId, 300, true, 0},
    {"200002", "五常大米 10kg", 89.00, 2021, kSupermarketVenderId, 260, true, 0},
    {"200003", "鲁花花生油 1L", 32.50, 2022, kSupermarketVenderId, 110, true, 0},
    {"300001", "农夫山泉 550ml", 2.00, 203, kSupermarketVenderId, 900, true, 0},
    {"300002", "可口可乐 330ml", 3.00, 203, kSupermarketVenderId, 850, true, 0},
    {"300003", "[Korvo快点]加多宝凉茶", 4.50, 203, kSupermarketVenderId, 500, true, 0},
    {"400001", "蒙牛纯牛奶", 55.00, 204, kSecondVenderId, 400, true, 0},
    {"400002", "伊利酸奶", 12.00, 204, kSecondVenderId, 330, true, 0},
    {"500001", "三只松鼠坚果", 68.00, 205, kSecondVenderId, 280, true, 0},
    {"500002", "乐事薯片", 7.50, 205, kSecondVenderId, 600, true, 0},
    {"600001", "维达抽纸", 24.90, 206, kSecondVenderId, 700, true, 0},
    {"700001", "蓝月亮洗衣液", 39.90, 207, kSecondVenderId, 240, true, 0},
    {"700002", "立白洗洁精", 9.90, 207, kSecondVenderId, 310, true, 0},
};

// The packs the sample cart starts with: "1" and "2" pack lines.
constexpr const char* kPackOf11 = "90011";
constexpr const char* kPackOf13 = "90013";

// The flower shop's goods, as the shared catalogue lists them: they go
// into the same server cart.
struct FlowerGoods {
  std::vector<std::string> texts;
  std::vector<Goods> goods;
};
const FlowerGoods& flowerGoods() {
  static const FlowerGoods kAll = [] {
    FlowerGoods all;
    const Json catalogue = goodsCatalogue();
    all.texts.reserve(2 * catalogue.size());
    for (const auto& [id, record] : catalogue.items()) {
      if (record.value("storeId", "") != kFlowerStoreId) continue;
      all.texts.push_back(id);
      all.texts.push_back(record.value("name", ""));
      const Json& price = record["price"];
      const double yuan = price.is_number() ? price.get<double>() : std::strtod(price.get<std::string>().c_str(), nullptr);
      all.goods.push_back({nullptr, nullptr, yuan, 0, kFlowerVenderId, 0, true, 0});
    }
    for (size_t i = 0; i < all.goods.size(); ++i) {
      all.goods[i].id = all.texts[2 * i].c_str();
      all.goods[i].name = all.texts[2 * i + 1].c_str();
    }
    return all;
  }();
  return kAll;
}

std::string venderName(const std::string& vender) {
  if (vender == kSupermarketVenderId) return "Ovra超市";
  return vender == kFlowerVenderId ? "Ovra鲜花" : "Ovra乳品";
}

const Goods* goodsOf(const std::string& id) {
  for (const auto& goods : kGoods) {
    if (id == goods.id) return &goods;
  }
  for (const auto& goods : flowerGoods().goods) {
    if (id == goods.id) return &goods;
  }
  return nullptr;
}

std::string text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) return value.dump();
  return "";
}

std::string field(const Json& body, const char* key) { return body.is_object() ? text(body.value(key, Json())) : ""; }

Reply success(const Json& result) { return ProductGatewayServer::envelope("0", "", result); }
Reply refuse(const std::string& msg, const std::string& code = "1") {
  return ProductGatewayServer::envelope(code, msg, nullptr);
}

std::string imageUrl(const SamplePeers& peers, const std::string& name) {
  return peers.productGateway.url("/img/" + name + ".png");
}

bool inCategory(const Goods& goods, int category) {
  return goods.category == category || goods.category / 10 == category;
}

// The goods types: 新鲜水果 first; each slogan lists its sub-categories.
Json goodsTypes(const SamplePeers& peers) {
  struct Type {
    const char* name;
    const char* slogan;
    int category;
  };
  const Type types[] = {
      {"新鲜水果", "苹果、香蕉、橙子、车厘子", 201}, {"粮油调味", "大米、食用油", 202},
      {"酒水饮料", "饮用水、碳酸饮料、凉茶", 203},   {"乳品冲调", "牛奶、酸奶", 204},
      {"休闲零食", "坚果、薯片", 205},               {"纸品家清", "抽纸", 206},
      {"洗护清洁", "洗衣液、洗洁精", 207},
  };
  Json list = Json::array();
  for (const auto& type : types) {
    list.push_back(Json{{"cateName", type.name},
                        {"cateSlogan", type.slogan},
                        {"iconUrls", Json::array({imageUrl(peers, "type" + std::to_string(type.category))})},
                        {"qzCateIds", Json::array({type.category})}});
  }
  return list;
}

// The category tree, flat: 新鲜水果 and 粮油调味 with children, 酒水饮料
// without.
Json categories() {
  return Json::array({
      Json{{"id", 201}, {"parentId", 0}, {"title", "新鲜水果"}},
      Json{{"id", 2011}, {"parentId", 201}, {"title", "苹果"}},
      Json{{"id", 2012}, {"parentId", "201"}, {"title", "香蕉"}},
      Json{{"id", 202}, {"parentId", 0}, {"title", "粮油调味"}},
      Json{{"id", 2021}, {"parentId", 202}, {"title", "大米"}},
      Json{{"id", 2022}, {"parentId", 202}, {"title", "食用油"}},
      Json{{"id", 203}, {"parentId", 0}, {"title", "酒水饮料"}},
  });
}

class StoreService {
 public:
  explicit StoreService(SamplePeers& peers) : peers_(peers) {}

  void install() {
    auto& gateway = peers_.productGateway;
    SamplePeers* peers = &peers_;
    gateway.on("zone/getStore", [](const GatewayCall& call) {
      if (call.field("storeId").value_or("") != kSupermarketStoreId) return refuse("门店不存在");
      return success(Json{{"venderId", kSupermarketVenderId},
                          {"venderName", "Ovra超市"},
                          {"storeId", kSupermarketStoreId},
                          {"storeName", sample::kSupermarketName},
                          {"storeAddress", "建国门外大街1号"},
                          {"storeCoordinateLng", sample::kGuomaoLongitude},
                          {"storeCoordinateLat", sample::kGuomaoLatitude},
                          {"shopId", kSupermarketShopId},
                          {"phone", "010-65051234"},
                          {"openXWIndustry", Json::array({1})}});
    });
    gateway.on("eshop/getImgsByPosition", [peers](const GatewayCall& call) {
      Json list = Json::array();
      if (field(call.body.value_or(Json()), "bizCode") == kSupermarketStoreId) {
        for (int i = 1; i <= 3; ++i) {
          list.push_back(Json{{"url", imageUrl(*peers, "banner" + std::to_string(i))},
                              {"activityUrl", peers->productGateway.url("/activity/" + std::to_string(i))}});
        }
      }
      return success(Json{{"list", list}});
    });
    gateway.on("zone/getListByZone", [peers](const GatewayCall& call) {
      if (field(call.body.value_or(Json()), "storeId") != kSupermarketStoreId) return success(Json::array());
      return success(goodsTypes(*peers));
    });
    gateway.on("eshop/getWareCategory", [](const GatewayCall& call) {
      if (field(call.body.value_or(Json()), "venderId") != kSupermarketVenderId) return success(Json::array());
      return success(categories());
    });
    gateway.on("searchmrv/searchByCatInShop4O2O", [peers](const GatewayCall& call) { return search(*peers, call, true); });
    gateway.on("searchmrv/searchByKeyInShop4O2O", [peers](const GatewayCall& call) { return search(*peers, call, false); });
    for (const char* operation : {"cart/query", "cart/addItem", "cart/removeItem", "cart/checkItem",
                                  "cart/uncheckItem", "cart/checkAllItems", "cart/uncheckAllItems",
                                  "cart/removeCheckedItem", "cart/changeItemNum"}) {
      gateway.on(operation, [peers, operation](const GatewayCall& call) { return cartOperation(*peers, operation, call); });
    }
    gateway.on("cart/sum", [peers](const GatewayCall& call) {
      return peers->world.locked([&](Json& world) {
        long long count = 0;
        for (const auto& line : cartOf(world, call)) count += line.value("num", 0LL);
        return success(std::to_string(count));
      });
    });
    gateway.on("cart/skuCount", [peers](const GatewayCall& call) {
      return peers->world.locked([&](Json& world) {
        const Json body = call.body.value_or(Json());
        const Json skus = body.value("skus", Json::array());
        const std::string id = skus.is_array() && !skus.empty() ? field(skus.front(), "id") : "";
        long long count = 0;
        for (const auto& line : cartOf(world, call)) {
          if (line.value("skuId", "") == id && line.value("suitType", "0") == "0") count = line.value("num", 0LL);
        }
        return success(count);
      });
    });
    std::vector<std::string> pictures{"banner1", "banner2", "banner3"};
    for (const auto& goods : kGoods) pictures.emplace_back(std::string("goods") + goods.id);
    for (int type = 201; type <= 207; ++type) pictures.push_back("type" + std::to_string(type));
    for (const auto& picture : pictures) {
      Reply png = Reply::text(kPng);
      png.contentType = "image/png";
      gateway.serveFile("/img/" + picture + ".png", png);
    }
  }

 private:
  static Json& cartOf(Json& world, const GatewayCall& call) {
    const std::string uuid = field(call.body.value_or(Json()), "cartUuid").empty()
                                 ? call.field("cartUuid").value_or("")
                                 : field(call.body.value_or(Json()), "cartUuid");
    Json& carts = world["carts"];
    if (!carts.contains(uuid)) carts[uuid] = Json::array();
    return carts[uuid];
  }

  static Reply search(SamplePeers& peers, const GatewayCall& call, bool byCategory) {
    const Json body = call.body.value_or(Json());
    const long long page = std::max(1LL, body.value("page", 1LL));
    const long long pageSize = std::max(1LL, body.value("pagesize", 10LL));
    const std::string sort = field(body, "sortType");
    if (field(body, "storeId") != kSupermarketStoreId) return refuse("门店不存在");
    std::vector<const Goods*> hits;
    if (byCategory) {
      int category = 0;
      try {
        category = std::stoi(field(body, "filtType"));
      } catch (const std::exception&) {
        return refuse("分类不存在", "103");
      }
      for (const auto& goods : kGoods) {
        if (inCategory(goods, category)) hits.push_back(&goods);
      }
      if (hits.empty()) return refuse("分类不存在", "103");
    } else {
      const std::string keyword = field(body, "key");
      for (const auto& goods : kGoods) {
        if (!keyword.empty() && std::string(goods.name).find(keyword) != std::string::npos) hits.push_back(&goods);
      }
    }
    if (sort == "sort_dredisprice_asc" || sort == "sort_dredisprice_desc") {
      const bool ascending = sort == "sort_dredisprice_asc";
      std::stable_sort(hits.begin(), hits.end(), [ascending](const Goods* a, const Goods* b) {
        return ascending ? a->price < b->price : a->price > b->price;
      });
    } else if (sort == "sort_redissale15_desc") {
      std::stable_sort(hits.begin(), hits.end(), [](const Goods* a, const Goods* b) { return a->sales > b->sales; });
    }
    const std::string uuid = call.field("cartUuid").value_or("");
    std::vector<std::string> inCart;
    peers.world.locked([&](Json& world) {
      const Json& carts = world["carts"];
      if (carts.contains(uuid)) {
        for (const auto& line : carts[uuid]) inCart.push_back(line.value("skuId", ""));
      }
    });
    Json list = Json::array();
    for (size_t i = static_cast<size_t>((page - 1) * pageSize); i < hits.size() && list.size() < static_cast<size_t>(pageSize); ++i) {
      const Goods& goods = *hits[i];
      // The search server gives ids as numbers.
      list.push_back(Json{{"skuId", std::stoll(goods.id)},
                          {"skuName", goods.name},
                          {"imgUrl", imageUrl(peers, std::string("goods") + goods.id)},
                          {"dredisprice", goods.price},
                          {"venderId", goods.vender},
                          {"storeId", kSupermarketStoreId},
                          {"incart", std::find(inCart.begin(), inCart.end(), goods.id) != inCart.end()}});
    }
    return success(Json{{"count", hits.size()}, {"searchResultVOList", list}});
  }

  // The product item's id and quantity, or nothing when it is malformed.
  static bool readItem(const Json& item, std::string& id, long long& num) {
    id = field(item, "id");
    const std::string count = field(item, "num");
    if (id.empty() || !goodsOf(id)) return false;
    try {
      num = count.empty() ? 1 : std::stoll(count);
    } catch (const std::exception&) {
      return false;
    }
    return num >= 0;
  }

  static Reply cartOperation(SamplePeers& peers, const std::string& operation, const GatewayCall& call) {
    return peers.world.locked([&](Json& world) -> Reply {
      Json& cart = cartOf(world, call);
      const Json body = call.body.value_or(Json());
      struct Item {
        std::string id;
        long long num;
        std::string suitType;
        std::string packId;
      };
      std::vector<Item> items;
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
          if ((kind != "11" && kind != "13") || packId.empty() || !skus.is_array()) return false;
          for (const auto& sku : skus) {
            Item item{"", 0, kind == "11" ? "1" : "2", packId};
            if (!readItem(sku, item.id, item.num)) return false;
            items.push_back(item);
          }
        }
        return true;
      };
      if (!readList("skus", false) || !readList("packs", true) || !readList("Packs", true)) {
        return refuse("商品信息有误");
      }
      const auto find = [&cart](const Item& item) -> Json* {
        for (auto& line : cart) {
          if (line.value("skuId", "") == item.id && line.value("suitType", "0") == item.suitType) return &line;
        }
        return nullptr;
      };
      for (const auto& item : items) {
        Json* line = find(item);
        if (operation == "cart/addItem") {
          if (!goodsOf(item.id)->inStock) return refuse("库存不足:失败:10001");
          if (line) {
            (*line)["num"] = line->value("num", 0LL) + item.num;
          } else {
            Json fresh{{"skuId", item.id}, {"num", item.num}, {"checkType", "1"}, {"suitType", item.suitType}};
            if (!item.packId.empty()) fresh["packId"] = item.packId;
            cart.push_back(fresh);
          }
        } else if (!line) {
          return refuse("购物车中没有该商品");
        } else if (operation == "cart/changeItemNum") {
          if (item.num > line->value("num", 0LL) && !goodsOf(item.id)->inStock) return refuse("库存不足:失败:10001");
          (*line)["num"] = item.num;
        } else if (operation == "cart/checkItem" || operation == "cart/uncheckItem") {
          (*line)["checkType"] = operation == "cart/checkItem" ? "1" : "0";
        } else if (operation == "cart/removeItem") {
          cart.erase(std::find(cart.begin(), cart.end(), *line));
        }
      }
      if (operation == "cart/checkAllItems" || operation == "cart/uncheckAllItems") {
        for (auto& line : cart) line["checkType"] = operation == "cart/checkAllItems" ? "1" : "0";
      } else if (operation == "cart/removeCheckedItem") {
        cart.erase(std::remove_if(cart.begin(), cart.end(), [](const Json& line) { return line.value("checkType", "") == "1"; }),
                   cart.end());
      }
      return success(cartResult(peers, cart));
    });
  }

  static Json cartResult(const SamplePeers& peers, const Json& cart) {
    Json products = Json::array();
    double total = 0;
    double discount = 0;
    for (const auto& line : cart) {
      const Goods* goods = goodsOf(line.value("skuId", ""));
      if (!goods) continue;
      const long long num = line.value("num", 0LL);
      const bool checked = line.value("checkType", "") == "1";
      const bool flower = std::string(goods->vender) == kFlowerVenderId;
      if (checked) {
        total += (goods->price - goods->discount) * static_cast<double>(num);
        discount += goods->discount * static_cast<double>(num);
      }
      // The cart gives its product ids as numbers.
      Json product{{"mainSku",
                    Json{{"id", std::stoll(goods->id)},
                         {"name", goods->name},
                         {"imgUrl", imageUrl(peers, std::string("goods") + goods->id)},
                         {"marketPrice", goods->price},
                         {"num", std::to_string(num)},
                         {"popInfo", Json{{"venderId", goods->vender},
                                          {"venderName", venderName(goods->vender)},
                                          {"storeId", flower ? kFlowerStoreId : kSupermarketStoreId}}},
                         {"stockState", goods->inStock ? 33 : 0},
                         {"stockStateId", goods->inStock ? "33" : "34"}}},
                   {"num", std::to_string(num)},
                   {"checkType", line.value("checkType", "0")},
                   {"suitType", line.value("suitType", "0")},
                   {"productO2oType", 1}};
      if (goods->discount > 0) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.2f", goods->discount);
        product["promotion"] = Json{{"promoId", "7001"}, {"promoType", "1"}, {"discount", amount}};
      }
      if (line.contains("packId")) product["suitPromotion"] = Json{{"promoId", line["packId"]}};
      products.push_back(product);
    }
    char totalText[32], discountText[32];
    std::snprintf(totalText, sizeof totalText, "%.2f", total);
    std::snprintf(discountText, sizeof discountText, "%.2f", discount);
    return Json{{"totalPrice", totalText},
                {"totalDiscount", discountText},
                {"totalPromotionPrice", totalText},
                {"totalRePrice", "0.00"},
                {"products", products}};
  }

  SamplePeers& peers_;
};

}  // namespace

void seedSampleCart(SamplePeers& peers, const std::string& cartUuid) {
  peers.world.locked([&](Json& world) {
    Json& cart = world["carts"][cartUuid];
    if (!cart.is_array()) cart = Json::array();
    cart.push_back(Json{{"skuId", "400001"}, {"num", 2}, {"checkType", "1"}, {"suitType", "0"}});
    cart.push_back(Json{{"skuId", "500001"}, {"num", 2}, {"checkType", "1"}, {"suitType", "1"}, {"packId", kPackOf11}});
    cart.push_back(Json{{"skuId", "100007"}, {"num", 1}, {"checkType", "1"}, {"suitType", "2"}, {"packId", kPackOf13}});
  });
}

Json sampleStoreGoods() {
  Json records = Json::array();
  for (const auto& goods : kGoods) {
    records.push_back(Json{{"skuId", goods.id},
                           {"name", goods.name},
                           {"price", goods.price},
                           {"venderId", goods.vender},
                           {"storeId", kSupermarketStoreId},
                           {"inStock", goods.inStock},
                           {"picture", std::string("/img/goods") + goods.id + ".png"}});
  }
  return records;
}

void installStoreService(SamplePeers& peers) {
  StoreService(peers).install();
}

}  // namespace mirevo::testing
