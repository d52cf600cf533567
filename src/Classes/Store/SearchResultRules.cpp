/*
 * Turns the results screen's search kinds into a road, an in-store request or a page. The in-store
 * request is the goods grid's request, relabelled and stripped of its store. Replies from both
 * roads are read into the same ResultPage shape. pagingAfterFailure decides how paging resumes
 * when a search fails.
 */
#include "Classes/Store/SearchResultRules.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

// Kinds 100 and 101 go through the facade, and 102 and 103 through the gateway. Any other value
// gives None, and the screen then sends nothing.
SearchRoad searchRoadOf(int32_t searchType) {
  switch (searchType) {
    case kSearchByKeywordInStore:
    case kSearchByCategoryInStore:
      return SearchRoad::InStore;
    case kSearchByKeyword:
    case kSearchByKeyword + 1:
    case kSearchByCategoryOfVender:
    case kSearchWithinAnHour:
      return SearchRoad::Facade;
    default:
      return SearchRoad::None;
  }
}

std::optional<GoodsSearchRequest> inStoreSearchRequest(const GoodsSearch& search) {
  if (searchRoadOf(search.searchType) != SearchRoad::InStore) return std::nullopt;
  const bool category = search.searchType == kSearchByCategoryInStore;
  // The search is rewritten in the grid's own terms (1 for category, 0 for keyword) and its store
  // is dropped. The grid's body then carries no store field; if the grid refuses the search, there
  // is no request.
  GoodsSearch grid = search;
  grid.searchType = category ? 1 : 0;
  grid.shopId.reset();
  auto request = goodsSearchRequest(grid);
  if (!request) return std::nullopt;
  request->functionId = category ? "search/searchByCatInShop4O2O" : "search/searchByKeyInShop4O2O";
  request->specialParams = Json::object();
  return request;
}

std::optional<ResultPage> readInStoreSearchReply(const std::optional<Json>& reply) {
  if (!reply || !reply->is_object()) return std::nullopt;
  ResultPage page;
  // The total comes from "count". A "result" that is not an array yields no goods, and elements
  // that are not objects are skipped.
  page.total = integerOfValue(valueForKey(*reply, "count"));
  const Json& result = valueForKey(*reply, "result");
  if (result.is_array()) {
    for (const Json& element : result) {
      if (element.is_object()) page.goods.push_back(GoodsByKeywordModel::initWithJsonDictionary(element));
    }
  }
  return page;
}

std::optional<ResultPage> facadeResultPage(const QZNetJsonResponse<GoodsByKeywordModel>& response) {
  // Only a missing reply is none. Null hits in a reply are left out of the page.
  if (!response.replied) return std::nullopt;
  ResultPage read;
  read.total = response.totalNum;
  if (response.itemArray) {
    for (const auto& hit : *response.itemArray) {
      if (hit) read.goods.push_back(hit);
    }
  }
  return read;
}

PagingAfterFailure pagingAfterFailure(int64_t page) {
  // For example, page 3 failing gives back page 2, with paging open but waiting for a new drag.
  // Page 1 failing stays at 1 and blocks paging.
  if (page > 1) return {page - 1, false, true};
  return {page, true, false};
}

}  // namespace mirevo
