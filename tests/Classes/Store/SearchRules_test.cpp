/*
 * Checks the store's search rules one function at a time: reading and growing the stored search
 * history, choosing a search type's road, building in-store search requests, reading in-store and
 * facade replies into result pages, and the paging state after a failed page. Most tests are
 * tables of inputs with the result each must give, and each case is named in its failure message.
 */
#include <gtest/gtest.h>

#include "Classes/Store/SearchHistory.h"
#include "Classes/Store/SearchResultRules.h"
#include "Common/NetworkCommon/QZNetService.h"

namespace mirevo {
namespace {

// The stored value counts only as a JSON array whose elements are all strings. A lone string, an
// object, a mix with a number, a nested array, null or nothing at all reads as an empty list.
// Empty strings inside a valid array are kept as entries.
TEST(SearchHistory, AStoredValueThatIsNoListOfTextsReadsAsEmpty) {
  struct Case {
    std::optional<Json> stored;
    SearchHistoryList read;
  };
  const Case cases[] = {
      {std::nullopt, {}},
      {Json(), {}},
      {Json("牛奶"), {}},
      {Json{{"0", "牛奶"}}, {}},
      {Json::array({"牛奶", 7}), {}},
      {Json::array({Json::array({"牛奶"})}), {}},
      {Json::array(), {}},
      {Json::array({"牛奶", "", "面包"}), {"牛奶", "", "面包"}},
  };
  // A failure names its case by the JSON's dump, or by "missing" when nothing was stored.
  for (const auto& c : cases) {
    EXPECT_EQ(readSearchHistory(c.stored), c.read) << (c.stored ? c.stored->dump() : "missing");
  }
}

// Adding never trims. The 21 adds give 21 entries, and only keptSearchHistory cuts them to
// kSearchHistoryLimit, dropping from the back. After adding "1" to "21", the list runs from "21"
// down to "1", so the kept list ends at "2".
TEST(SearchHistory, ANewTextGoesFirstAKnownOneKeepsItsPlaceAndTwentyAreKept) {
  EXPECT_EQ(addSearchHistory({}, "牛奶"), SearchHistoryList{"牛奶"});
  EXPECT_EQ(addSearchHistory({"a", "b", "c"}, "d"), (SearchHistoryList{"d", "a", "b", "c"}));
  // A text already in the list leaves it unchanged; it is not moved to the front.
  EXPECT_EQ(addSearchHistory({"a", "b", "c"}, "c"), (SearchHistoryList{"a", "b", "c"}));

  SearchHistoryList history;
  for (int i = 1; i <= 21; ++i) history = addSearchHistory(std::move(history), std::to_string(i));
  ASSERT_EQ(history.size(), 21u);
  const auto kept = keptSearchHistory(history);
  ASSERT_EQ(kept.size(), kSearchHistoryLimit);
  EXPECT_EQ(kept.front(), "21");
  EXPECT_EQ(kept.back(), "2") << "the oldest goes";
  EXPECT_EQ(keptSearchHistory({"a"}), SearchHistoryList{"a"});
}

TEST(SearchResults, EachKindTakesItsRoad) {
  // Only types 100 to 105 have a road: 102 and 103 search in store, and the other four go through
  // the facade. The neighbours 99 and 106, zero and a negative type give None.
  const std::pair<int32_t, SearchRoad> cases[] = {
      {100, SearchRoad::Facade}, {101, SearchRoad::Facade},  {102, SearchRoad::InStore}, {103, SearchRoad::InStore},
      {104, SearchRoad::Facade}, {105, SearchRoad::Facade},  {99, SearchRoad::None},     {106, SearchRoad::None},
      {0, SearchRoad::None},     {-100, SearchRoad::None},
  };
  for (const auto& [type, road] : cases) EXPECT_EQ(searchRoadOf(type), road) << type;
}

// One filled search is reused, with only searchType changed between the requests it builds.
TEST(SearchResults, InStoreRequestsCarryTheirFieldsAndNoOthers) {
  GoodsSearch search;
  search.searchTitle = "苹果";
  search.venderId = "1001";
  search.catId = "201";
  search.orderType = kSortByPriceDescending;
  search.page = 3;
  search.userLocation = "116.46_39.90";

  search.searchType = kSearchByKeywordInStore;
  auto keyword = inStoreSearchRequest(search);
  ASSERT_TRUE(keyword);
  EXPECT_EQ(keyword->functionId, "search/searchByKeyInShop4O2O");
  // A keyword search sends venderId as filtType, the title as key and orderType as sortType, with
  // a fixed pagesize of 10. The whole dump is compared, so an added, missing or reordered field
  // fails.
  EXPECT_EQ(keyword->params.dump(),
            R"({"deliveryType":"all","filtType":"1001","key":"苹果","localType":"phone","sortType":"sort_dredisprice_desc",)"
            R"("page":3,"pagesize":10,"userLocation":"116.46_39.90"})");
  EXPECT_TRUE(keyword->specialParams.empty());

  search.searchType = kSearchByCategoryInStore;
  auto category = inStoreSearchRequest(search);
  ASSERT_TRUE(category);
  EXPECT_EQ(category->functionId, "search/searchByCatInShop4O2O");
  // A category search swaps the two fields: filtType carries catId and key carries venderId.
  EXPECT_EQ(category->params.value("filtType", ""), "201");
  EXPECT_EQ(category->params.value("key", ""), "1001");
  EXPECT_TRUE(category->specialParams.empty());

  // Without a category, the request still builds but leaves out filtType entirely rather than
  // sending it empty.
  search.catId = nullptr;
  EXPECT_FALSE(inStoreSearchRequest(search)->params.contains("filtType")) << "no category, no filtType";

  // Any type other than the two in-store ones builds no request.
  for (int32_t other : {100, 104, 105, 0}) {
    search.searchType = other;
    EXPECT_FALSE(inStoreSearchRequest(search)) << other;
  }
}

// A reply object is read whatever its code. count may be a number or a numeric string, and a
// missing count reads as 0. Result entries that are not objects, including null, are skipped, and
// a result that is not an array gives no goods. Only a reply that is not an object gives no page.
TEST(SearchResults, AnInStoreReplyIsReadByCountAndResultWhateverItsCode) {
  struct Case {
    const char* reply;
    std::optional<int64_t> total;  // none: not a reply
    size_t goods;
  };
  const Case cases[] = {
      {R"({"code":"0","count":41,"result":[{"skuId":"1"},{"skuId":"2"}]})", 41, 2},
      {R"({"code":"1","msg":"忙","count":"3","result":[{"skuId":"1"}]})", 3, 1},
      {R"({"result":[{"skuId":"1"},7,"x",null]})", 0, 1},
      {R"({"count":5,"result":{"skuId":"1"}})", 5, 0},
      {R"({})", 0, 0},
      {R"([{"skuId":"1"}])", std::nullopt, 0},
      {R"("text")", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto page = readInStoreSearchReply(Json::parse(c.reply));
    ASSERT_EQ(page.has_value(), c.total.has_value()) << c.reply;
    if (!page) continue;
    EXPECT_EQ(page->total, *c.total) << c.reply;
    EXPECT_EQ(page->goods.size(), c.goods) << c.reply;
  }
  // std::nullopt is how a request that brought no reply reaches the reader.
  EXPECT_FALSE(readInStoreSearchReply(std::nullopt)) << "a failed request";
}

TEST(SearchResults, TheFacadesFallbackIsNoPageAndAReplyWithoutGoodsIsAnEmptyOne) {
  // No reply, or one that did not parse: the list stays as it was.
  EXPECT_FALSE(facadeResultPage(QZNetService::getListWith<GoodsByKeywordModel>(std::nullopt)));
  // A default response, which was never marked as replied, also gives no page.
  EXPECT_FALSE(facadeResultPage(QZNetJsonResponse<GoodsByKeywordModel>()));

  // A refusal that came is read as the server gave it: nothing found.
  const auto refused = facadeResultPage(
      QZNetService::getListWith<GoodsByKeywordModel>(Json::parse(R"({"code":"1","msg":"忙","count":0})")));
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->goods.empty());
  EXPECT_EQ(refused->total, 0) << "paging stops";

  // The null entry in itemArray is dropped, so the page has one goods while total keeps the
  // server's 12.
  QZNetJsonResponse<GoodsByKeywordModel> hits;
  hits.replied = true;
  hits.totalNum = 12;
  hits.itemArray = {GoodsByKeywordModel::initWithJsonDictionary(Json{{"skuId", "7"}}), nullptr};
  const auto page = facadeResultPage(hits);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->total, 12);
  EXPECT_EQ(page->goods.size(), 1u);
}

TEST(SearchResults, AFailedLaterPageIsGivenBackForTheNextDragAFailedFirstPageClosesPaging) {
  struct Case {
    int64_t page;
    int64_t currentPage;
    bool isBlock, waitsForNewDrag;
  } cases[] = {{3, 2, false, true}, {2, 1, false, true}, {1, 1, true, false}};
  // A failed page n above 1 sets currentPage back to n - 1, keeps paging open and waits for a new
  // drag. A failed first page sets isBlock, which closes paging, and currentPage stays 1.
  for (const auto& c : cases) {
    const auto paging = pagingAfterFailure(c.page);
    EXPECT_EQ(paging.currentPage, c.currentPage) << c.page;
    EXPECT_EQ(paging.isBlock, c.isBlock) << c.page;
    EXPECT_EQ(paging.waitsForNewDrag, c.waitsForNewDrag) << c.page;
  }
}

}  // namespace
}  // namespace mirevo
