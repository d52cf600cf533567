/*
 * Checks the store screens' rules as free functions and static readers, with no screen running:
 * the sort bar's key cycling, when the next results page loads, goods-name cleanup, how search
 * kinds become gateway requests, how goods, category and store replies are read, the catalogue's
 * colours and tag layout, the category panel's drag, and price-label text. Each test feeds literal
 * inputs, often from a case table, to one function and compares what comes back. No state is
 * shared between tests; only the sort-bar test threads one SortBarState through successive
 * clickSortButton calls.
 */
#include <gtest/gtest.h>

#include "Classes/Store/CategoryTree.h"
#include "Classes/Store/GoodsByKeywordModel.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/GoodsListRules.h"
#include "Classes/Store/StoreDataManager.h"
#include "Classes/SuperMarket/HomePageCatalogueCell.h"
#include "Common/QZPriceLabel.h"

namespace mirevo {
namespace {

TEST(SortBar, PriceAlternatesAndLeavingAButtonResetsTheKey) {
  SortBarState state;
  std::vector<std::string> keys;
  // Button 1 alternates ascending and descending on repeated taps. The final tap on 1, after taps
  // on 0 and 2, starts again from ascending, so moving to another button drops the price
  // direction. Repeated taps on 2 keep sales.
  for (int tapped : {1, 1, 1, 0, 2, 2, 1}) {
    state = clickSortButton(state, tapped);
    keys.push_back(state.orderType);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{kSortByPriceAscending, kSortByPriceDescending, kSortByPriceAscending,
                                            kSortByDistance, kSortBySales, kSortBySales, kSortByPriceAscending}));
  // The last tap left price ascending, and the image shows that direction.
  EXPECT_EQ(state.orderTypes[1], kOrderAscending);
  EXPECT_EQ(state.priceImage, "com_tabbar_sort_ascending");
  // Tapping button 0 while price is ascending returns orderTypes[1] to default and the price image
  // to the unfocused one.
  state = clickSortButton(state, 0);
  EXPECT_EQ(state.orderTypes[1], kOrderDefault);
  EXPECT_EQ(state.priceImage, "com_tabbar_sort_notinfocus");
}

TEST(Paging, TheEndIn25PointsFewerGoodsThanTheTotalAndNoSearch) {
  struct Case {
    double offset;
    int64_t shown, total;
    bool block, loads;
  } cases[] = {{600, 10, 13, false, true}, {560, 10, 13, false, false}, {600, 13, 13, false, false},
               {600, 10, 13, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(shouldLoadNextPage(c.offset, 500, 1070, c.shown, c.total, c.block), c.loads) << c.offset;
  }
}

TEST(GoodsNames, TheTaggedNameLosesItsMarkupOthersStayAsTheyAre) {
  // A name starting with the bracketed tag loses the tag, the bold markup and the trailing space.
  // A tag alone leaves "", and a name without the tag keeps its markup untouched.
  EXPECT_EQ(goodsCellName("[Korvo快点]<b>苹果</b> "), "苹果");
  EXPECT_EQ(goodsCellName("[Korvo快点]"), "");
  EXPECT_EQ(goodsCellName("<b>苹果</b>"), "<b>苹果</b>");
  // The closed tag goes and the unclosed "<i" stays. With false the leading and inner spaces are
  // kept.
  EXPECT_EQ(flattenHTML(" a<br>b <i", false), " ab <i");
  // With true the surrounding spaces and newlines are trimmed as well as the tag removed.
  EXPECT_EQ(flattenHTML("\n a<x>b \n", true), "ab");
}

TEST(GoodsSearches, KindsSwapKeyAndFilterAndMissingInputsStayOut) {
  GoodsSearch search;
  search.searchType = 1;
  search.catId = "201";
  search.venderId = "5001";
  search.shopId = "1001";
  search.page = 2;
  search.userLocation = "116_39";
  search.cartUuid = "u";
  auto request = goodsSearchRequest(search);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->functionId, "searchmrv/searchByCatInShop4O2O");
  // Kind 1 puts catId in filtType and venderId in key. The fixed fields are deliveryType "all",
  // localType "phone", store-distance-ascending sort and pagesize 10, and page stays a number. The
  // key order is compared as dumped.
  EXPECT_EQ(request->params.dump(),
            R"({"deliveryType":"all","filtType":"201","key":"5001","localType":"phone","sortType":"sort_storedistance_asc","storeId":"1001","page":2,"pagesize":10,"userLocation":"116_39"})");
  // cartUuid travels in specialParams, apart from the search fields.
  EXPECT_EQ(request->specialParams.dump(), R"({"cartUuid":"u"})");
  search.catId = 201;
  EXPECT_EQ(goodsSearchRequest(search)->params["filtType"], Json(201)) << "a category given as a number stays one";
  // Kind 0 puts venderId in filtType and sends no key.
  search.searchType = 0;
  search.searchTitle.reset();
  request = goodsSearchRequest(search);
  EXPECT_EQ(request->params.value("filtType", ""), "5001");
  EXPECT_FALSE(request->params.contains("key"));
  // Kind 2 builds no request at all.
  search.searchType = 2;
  EXPECT_FALSE(goodsSearchRequest(search));
}

TEST(GoodsReplies, GoodsEmptyRefusedOrFailed) {
  EXPECT_EQ(readGoodsReply(Json::parse(R"({"code":"0","result":{"count":3,"searchResultVOList":[{}]}})")).kind,
            GoodsReplyKind::Goods);
  // Code 0 may come as a number or a string. A zero count reads as Empty even with code 0.
  EXPECT_EQ(readGoodsReply(Json::parse(R"({"code":0,"result":{"count":0}})")).kind, GoodsReplyKind::Empty);
  // Code 103 reads as Empty, not Refused, although it carries a message.
  EXPECT_EQ(readGoodsReply(Json::parse(R"({"code":"103","msg":"x"})")).kind, GoodsReplyKind::Empty);
  // Any other code is Refused only when it has a msg to show. Without one, and with no reply at
  // all, the read is Failed.
  EXPECT_EQ(readGoodsReply(Json::parse(R"({"code":"5","msg":"忙"})")).kind, GoodsReplyKind::Refused);
  EXPECT_EQ(readGoodsReply(Json::parse(R"({"code":"5"})")).kind, GoodsReplyKind::Failed);
  EXPECT_EQ(readGoodsReply(std::nullopt).kind, GoodsReplyKind::Failed);
}

TEST(GoodsHits, PriceAndCartMarkAreConvertedTheRestKeptAsItCame) {
  const auto hit = GoodsByKeywordModel::initWithJsonDictionary(
      Json::parse(R"({"skuId":12,"skuName":"[Korvo快点]x","dredisprice":"3","incart":1})"));
  // The price text is given two decimals, and incart 1 becomes true.
  EXPECT_EQ(hit->dredisprice, "3.00");
  EXPECT_TRUE(hit->bIncart);
  // The numeric skuId is read back as text, and the name keeps its tag, unlike goodsCellName. An
  // absent venderId gives no text.
  EXPECT_EQ(hit->wareIdText(), "12");
  EXPECT_EQ(hit->nameText(), "[Korvo快点]x");
  EXPECT_FALSE(hit->venderIdText());
  // An empty object still yields a model, with price "0.00".
  EXPECT_EQ(GoodsByKeywordModel::initWithJsonDictionary(Json::object())->dredisprice, "0.00");
}

TEST(CategoryTrees, ChildrenGoUnderTheFirstEarlierParentWithTheirId) {
  // Entry 21 names parent 12 before any 12 exists, so it appears nowhere. Children 121 (parentId
  // as a string) and 122 both land under the first 12, not the later duplicate. The duplicate 12
  // is still its own top entry. The entry without an id is not one.
  const auto tree = buildCategoryTree(Json::parse(R"({"result":[
    {"id":21,"parentId":12,"title":"早"},{"id":12,"parentId":0,"title":"水果"},{"id":13,"parentId":0,"title":"饮料"},
    {"id":121,"parentId":"12","title":"苹果"},{"id":12,"parentId":0,"title":"又一个"},{"id":122,"parentId":12,"title":"梨"},
    {"parentId":0,"title":"无号"}]})"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->firstNames, (std::vector<std::string>{"水果", "饮料", "又一个"}));
  EXPECT_EQ(tree->secondNames[0], (std::vector<std::string>{"苹果", "梨"}));
  EXPECT_TRUE(tree->secondNames[2].empty());
  EXPECT_EQ(tree->secondNames.size(), 4u) << "one list more than the top entries";
  // An empty result list or no result key gives no tree.
  EXPECT_FALSE(buildCategoryTree(Json::parse(R"({"result":[]})")));
  EXPECT_FALSE(buildCategoryTree(Json::object()));
}

TEST(StoreReplies, CodeIsAnIntegerAndNoReplyFailsWithoutAMessage) {
  const auto store = readStoreInfoReply(sys::Result<Json>(Json::parse(
      R"({"result":{"storeId":1001,"sign":false,"storeCoordinateLng":"116.5x","openXWIndustry":["1"]}})")));
  ASSERT_TRUE(store.success);
  // A numeric storeId is read as text, and success stays false when the reply has none.
  EXPECT_EQ(store.result->storeId, "1001");
  EXPECT_TRUE(store.result->sign);
  EXPECT_FALSE(store.result->success);
  // The longitude string "116.5x" is read up to its first non-numeric character, giving 116.5.
  EXPECT_FLOAT_EQ(store.result->storeCoordinateLng, 116.5f);
  // openXWIndustry ["1"] gives store type 1.
  EXPECT_EQ(store.result->storeType(), 1);
  // A transport error gives a failed reply with no msg.
  const auto banner = readStoreBannerReply(sys::Result<Json>(sys::Error{"d", 1, "down"}));
  EXPECT_FALSE(banner.success);
  EXPECT_FALSE(banner.msg);
  // A nonzero code fails with its msg and drops the result list even though one came. Code 0 keeps
  // both entries.
  const auto refused = readStoreGoodsTypeReply(sys::Result<Json>(Json::parse(R"({"code":"2","msg":"忙","result":[{}]})")));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.msg, "忙");
  EXPECT_TRUE(refused.result.empty());
  EXPECT_EQ(readStoreGoodsTypeReply(sys::Result<Json>(Json::parse(R"({"code":0,"result":[{},{}]})"))).result.size(), 2u);
}

TEST(Catalogue, ColoursRepeatEverySixRowsAndTagsWrap) {
  // Row 6 repeats row 0's colours, so the cycle is six rows long.
  EXPECT_EQ(catalogueColors(6), catalogueColors(0));
  EXPECT_EQ(catalogueColors(1).first, "#fe5857");
  // Widths 50, 60, 70, 20 with row height 20 and width 130. Each tag starts 2 points after the
  // previous one (52 = 50 + 2). The third would end at 52 + 60 + 2 + 70 = 184 > 130, so it wraps
  // to y 27 = 5 + 20 + 2. The fourth then starts at 70 + 2 = 72.
  const auto origins = catalogueTagOrigins({50, 60, 70, 20}, 20, 130);
  ASSERT_EQ(origins.size(), 4u);
  EXPECT_EQ(origins[0], (ui::Point{0, 5}));
  EXPECT_EQ(origins[1], (ui::Point{52, 5}));
  EXPECT_EQ(origins[2], (ui::Point{0, 27}));
  EXPECT_EQ(origins[3], (ui::Point{72, 27}));
  // Tags split on "、". An empty string still gives one empty tag, and no slogan gives none.
  EXPECT_EQ(sloganTags(std::string("苹果、香蕉")), (std::vector<std::string>{"苹果", "香蕉"}));
  EXPECT_EQ(sloganTags(std::string("")), (std::vector<std::string>{""}));
  EXPECT_TRUE(sloganTags(std::nullopt).empty());
}

TEST(PanelDrag, FollowsLeftOnlyAndOpensPast100Points) {
  // A drag right from rest gives no offset. From -190, a translation of 50 gives -140.
  EXPECT_FALSE(panelDragOffset(0, 30));
  EXPECT_EQ(panelDragOffset(-190, 50), -140);
  // The panel opens only when released strictly past 100 points left: -101 opens, -100 does not.
  EXPECT_TRUE(panelOpensOnRelease(-101));
  EXPECT_FALSE(panelOpensOnRelease(-100));
}

TEST(PriceLabel, FractionsAreCutNotRounded) {
  struct Case {
    const char* price;
    long precision;
    const char* text;
  } cases[] = {{"12", 2, "￥12.00"}, {"12.5", 2, "￥12.50"}, {"12.567", 2, "￥12.56"}, {"￥8.1", 2, "￥8.10"},
               {"12.9", 0, "￥12"},  {"7", 1, "￥7.0"}};
  for (const auto& c : cases) EXPECT_EQ(QZPriceLabel::textWithPrice(c.price, c.precision), c.text) << c.price;
  QZPriceLabel label;
  // Zero, negative, non-numeric and empty prices all show kNoPriceText.
  for (const char* refused : {"0", "-3", "abc", ""}) {
    label.setPrice(refused);
    EXPECT_EQ(label.text(), QZPriceLabel::kNoPriceText) << refused;
  }
  // The third argument lets a zero price be shown as a real price.
  label.setPrice("0", 2, true);
  EXPECT_EQ(label.text(), "￥0.00");
}

}  // namespace
}  // namespace mirevo
