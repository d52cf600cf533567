#include "tests/gateway/sample/InStoreSearchService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gateway/sample/GoodsCatalogue.h"

namespace mirevo::testing {
namespace {

// The supermarket's categories of the store panel, by a word of the name:
// 新鲜水果 201 (苹果 2011, 香蕉 2012), 粮油调味 202 (大米 2021, 食用油
// 2022) and 酒水饮料 203. Other goods are in none.
struct CategoryWord {
  const char* word;
  int category;
};
constexpr CategoryWord kCategoryWords[] = {
    {"苹果", 2011}, {"香蕉", 2012}, {"菠菜", 201},  {"番茄", 201},  {"黄瓜", 201},  {"胡萝卜", 201},
    {"西兰花", 201}, {"橙子", 201}, {"猕猴桃", 201}, {"大米", 2021}, {"挂面", 2021}, {"燕麦", 2021},
    {"油", 2022},   {"生抽", 202},  {"醋", 202},    {"糖", 202},    {"牛奶", 203},  {"酸奶", 203},
    {"矿泉水", 203}, {"绿茶", 203}, {"咖啡", 203},
};

int categoryOf(const std::string& name) {
  for (const auto& entry : kCategoryWords) {
    if (name.find(entry.word) != std::string::npos) return entry.category;
  }
  return 0;
}

std::string text(const Json& body, const char* key) {
  if (!body.is_object() || !body.contains(key)) return "";
  const Json& value = body[key];
  if (value.is_string()) return value.get<std::string>();
  return value.is_number_integer() ? std::to_string(value.get<long long>()) : "";
}

long long number(const Json& body, const char* key, long long fallback) {
  if (!body.is_object() || !body.contains(key)) return fallback;
  const Json& value = body[key];
  if (value.is_number_integer()) return value.get<long long>();
  try {
    return value.is_string() ? std::stoll(value.get<std::string>()) : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

double priceOf(const Json& goods) {
  const Json& price = goods["price"];
  return price.is_number() ? price.get<double>() : std::stod(price.get<std::string>());
}

// The name with the first place of the keyword marked, as the search
// server writes it.
std::string markedName(std::string name, const std::string& keyword) {
  const size_t at = keyword.empty() ? std::string::npos : name.find(keyword);
  if (at != std::string::npos) name.replace(at, keyword.size(), "<font color='#f43d40'>" + keyword + "</font>");
  return name;
}

Reply reply(long long count, const Json& result) {
  return Reply::json(Json{{"code", "0"}, {"msg", ""}, {"count", count}, {"result", result}}.dump());
}

Reply search(const SamplePeers& peers, const GatewayCall& call, bool byCategory) {
  const Json body = call.body.value_or(Json());
  const std::string vender = text(body, byCategory ? "key" : "filtType");
  if (vender != sample::kSupermarketVenderId) return reply(0, Json::array());
  const std::string keyword = byCategory ? "" : text(body, "key");
  const std::string filter = byCategory ? text(body, "filtType") : "";
  int category = 0;
  try {
    category = filter.empty() ? 0 : std::stoi(filter);
  } catch (const std::exception&) {
    return reply(0, Json::array());
  }
  const Json catalogue = goodsCatalogue();
  std::vector<Json> hits;
  for (const Json& id : goodsOfStore(sample::kSupermarketStoreId)) {
    const Json& goods = catalogue[id.get<std::string>()];
    const std::string name = goods.value("name", "");
    const int own = categoryOf(name);
    const bool matches = byCategory ? (filter.empty() || (own != 0 && (own == category || own / 10 == category)))
                                    : (!keyword.empty() && name.find(keyword) != std::string::npos);
    if (matches) hits.push_back(goods);
  }
  const std::string sort = text(body, "sortType");
  if (sort == "sort_dredisprice_asc" || sort == "sort_dredisprice_desc") {
    const bool ascending = sort == "sort_dredisprice_asc";
    std::stable_sort(hits.begin(), hits.end(), [ascending](const Json& a, const Json& b) {
      return ascending ? priceOf(a) < priceOf(b) : priceOf(a) > priceOf(b);
    });
  }
  const long long page = std::max(1LL, number(body, "page", 1));
  const long long size = std::max(1LL, number(body, "pagesize", 10));
  Json result = Json::array();
  for (size_t i = static_cast<size_t>((page - 1) * size); i < hits.size() && result.size() < static_cast<size_t>(size);
       ++i) {
    const Json& goods = hits[i];
    const double price = priceOf(goods);
    result.push_back(Json{{"skuId", goods["skuId"]},
                          {"skuName", markedName(goods.value("name", ""), keyword)},
                          {"imgUrl", peers.pictures.url(goods.value("picture", ""))},
                          {"dredisprice", price},
                          {"wprice", price + 2},
                          {"venderId", goods["venderId"]},
                          {"storeId", goods["storeId"]}});
  }
  return reply(static_cast<long long>(hits.size()), result);
}

}  // namespace

void installInStoreSearchService(SamplePeers& peers) {
  SamplePeers* all = &peers;
  for (const bool byCategory : {false, true}) {
    const std::string operation = byCategory ? "search/searchByCatInShop4O2O" : "search/searchByKeyInShop4O2O";
    // The flower list asks the same operation naming its store: that form
    // stays with the service that answered it before.
    auto earlier = peers.productGateway.handlerOf(operation);
    peers.productGateway.on(operation, [all, byCategory, earlier](const GatewayCall& call) {
      const bool namesStore = call.body && call.body->is_object() && call.body->contains("storeId");
      if (namesStore && earlier) return earlier(call);
      return search(*all, call, byCategory);
    });
  }
}

}  // namespace mirevo::testing
