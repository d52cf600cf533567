/*
 * Answers in-store keyword and category searches over one vender's store, registered on top of
 * whatever handler held each operation before. A request becomes hits from the store's goods,
 * ordered by "sortType", cut to one page, and returned with the total hit count beside the page.
 * The two operations read the same fields with their roles swapped, and calls that name a
 * "storeId" go to the earlier handler when one exists.
 */
#include "tests/gateway/sample/InStoreSearchService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SampleStores.h"

namespace mirevo::testing {
namespace {

using replies::fieldText;

// Accepts a JSON integer or a numeric text. stoll reads a leading number ("12x" gives 12) and
// throws on text that has none, which then takes the fallback, as do absent keys and other JSON
// types.
long long integerField(const Json& body, const char* key, long long fallback) {
  if (!body.is_object() || !body.contains(key)) return fallback;
  const Json& value = body[key];
  if (value.is_number_integer()) return value.get<long long>();
  try {
    return value.is_string() ? std::stoll(value.get<std::string>()) : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// "count" carries the total of all hits, while "result" holds only the requested page.
Reply reply(long long count, const Json& result) {
  return Reply::json(Json{{"code", "0"}, {"msg", ""}, {"count", count}, {"result", result}}.dump());
}

Reply search(const SamplePeers& peers, const GatewayCall& call, bool byCategory) {
  const Json body = call.body.value_or(Json());
  // Searching by category takes the vender from "key" and the category from "filtType"; searching
  // by keyword takes the vender from "filtType" and the keyword from "key".
  const std::string vender = fieldText(body, byCategory ? "key" : "filtType");
  const SampleStore* store = storeOfVender(vender);
  // An unknown vender still gets a success reply, with count 0.
  if (!store) return reply(0, Json::array());
  const std::string keyword = byCategory ? "" : fieldText(body, "key");
  const std::string filter = byCategory ? fieldText(body, "filtType") : "";
  int category = 0;
  try {
    // A non-numeric category gets an empty success reply rather than an error, and an empty one
    // matches every goods of the store.
    category = filter.empty() ? 0 : std::stoi(filter);
  } catch (const std::exception&) {
    return reply(0, Json::array());
  }
  std::vector<const CatalogueGoods*> hits;
  for (const auto* goods : goodsSoldAt(store->storeId)) {
    const std::string name = goods->name;
    const bool matches = byCategory ? (filter.empty() || inCategory(*goods, category))
                                    : (!keyword.empty() && name.find(keyword) != std::string::npos);
    if (matches) hits.push_back(goods);
  }
  sortGoods(hits, fieldText(body, "sortType"));
  // Page and size are raised to at least 1, so page 0 reads as page 1; size defaults to 10.
  const long long page = std::max(1LL, integerField(body, "page", 1));
  const long long size = std::max(1LL, integerField(body, "pagesize", 10));
  Json result = Json::array();
  for (const auto* goods : pageOf(hits, page, size)) {
    result.push_back(Json{{"skuId", goods->skuId},
                          {"skuName", markedName(goods->name, keyword)},
                          {"imgUrl", peers.pictures.url(picturePath(*goods))},
                          {"dredisprice", goods->price},
                          {"wprice", marketPriceOf(*goods)},
                          {"venderId", goods->venderId},
                          {"storeId", goods->storeId}});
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
      // Without an earlier handler, calls that name a store fall through to this search as well.
      if (namesStore && earlier) return earlier(call);
      return search(*all, call, byCategory);
    });
  }
}

}  // namespace mirevo::testing
