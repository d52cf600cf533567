/*
 * Builds the search facade calls. Each starts from keyed, which names the function and writes its
 * first field, and may add one more field. The paged goods searches then pass through goodsSearch,
 * which appends location, type, sort and paging fields and hands the reply to
 * QZNetService::getListWith. The popular-goods and nearest-store searches build their tails by
 * hand: the first with a fixed page, the second with no sorting or paging.
 */
#include "Classes/NetService/QZNetServiceSearch.h"

namespace mirevo {
namespace {

// A paged search after its leading fields: where, how and which page.
FacadeCall& paged(FacadeCall& call, const FacadeText& userLocation, const FacadeText& localType,
                  const FacadeText& sortType, int page, int pageSize) {
  // These fields follow the leading ones in this order; page and size come from ints here, whereas
  // the popular search passes its size and page as text.
  return call.field("userLocation", userLocation)
      .field("localType", localType)
      .field("sortType", sortType)
      .field("page", page)
      .field("pagesize", pageSize);
}

// Takes the call by value: the one-field searches pass keyed's temporary straight in, and the
// two-field ones move their named call.
QZNetServiceSearch::GoodsList goodsSearch(FacadeCall call, const FacadeText& userLocation,
                                          const FacadeText& localType, const FacadeText& sortType,
                                          int page, int pageSize) {
  return QZNetService::getListWith<GoodsByKeywordModel>(
      paged(call, userLocation, localType, sortType, page, pageSize).reply());
}

// Returns the call by value so the caller can keep adding fields before it is sent.
FacadeCall keyed(const char* functionId, const char* name, const FacadeText& value) {
  FacadeCall call(functionId);
  call.field(name, value);
  return call;
}

}  // namespace

QZNetServiceSearch::GoodsList QZNetServiceSearch::searchGoodsByKeyword(
    const FacadeText& keyword, const FacadeText& userLocation, const FacadeText& localType,
    const FacadeText& sortType, int page, int pageSize) {
  // "key" holds the keyword; the category and vender searches below send their value under the
  // same name.
  return goodsSearch(keyed("search/searchGoods", "key", keyword), userLocation, localType, sortType,
                     page, pageSize);
}

QZNetServiceSearch::GoodsList QZNetServiceSearch::searchByCat(const FacadeText& category,
                                                              const FacadeText& userLocation,
                                                              const FacadeText& localType,
                                                              const FacadeText& sortType, int page,
                                                              int pageSize) {
  return goodsSearch(keyed("search/searchByCat", "key", category), userLocation, localType,
                     sortType, page, pageSize);
}

QZNetServiceSearch::GoodsList QZNetServiceSearch::searchByVender(const FacadeText& vender,
                                                                 const FacadeText& userLocation,
                                                                 const FacadeText& localType,
                                                                 const FacadeText& sortType,
                                                                 int page, int pageSize) {
  return goodsSearch(keyed("search/searchByVender", "key", vender), userLocation, localType,
                     sortType, page, pageSize);
}

QZNetServiceSearch::GoodsList QZNetServiceSearch::searchByKeyInVender(
    const FacadeText& first, const FacadeText& second, const FacadeText& userLocation,
    const FacadeText& localType, const FacadeText& sortType, int page, int pageSize) {
  // "filtType" is written before "key" here, and after it in searchByCatInVender.
  FacadeCall call = keyed("search/searchByKeyInVender", "filtType", first);
  call.field("key", second);
  return goodsSearch(std::move(call), userLocation, localType, sortType, page, pageSize);
}

QZNetServiceSearch::GoodsList QZNetServiceSearch::searchByCatInVender(
    const FacadeText& first, const FacadeText& second, const FacadeText& userLocation,
    const FacadeText& localType, const FacadeText& sortType, int page, int pageSize) {
  FacadeCall call = keyed("search/searchByCatInVender", "key", first);
  call.field("filtType", second);
  return goodsSearch(std::move(call), userLocation, localType, sortType, page, pageSize);
}

QZNetJsonResponse<PopularGoodsModel> QZNetServiceSearch::searchPopularGoodsByVender(
    const FacadeText& vender, const FacadeText& userLocation, const FacadeText& localType,
    const FacadeText& pageSize) {
  FacadeCall call = keyed("search/searchPopularGoods", "key", vender);
  call.field("userLocation", userLocation)
      .field("localType", localType)
      .field("pagesize", pageSize);
  // The page is always the text "1" and comes after "pagesize"; no "sortType" field is sent.
  call.field("page", FacadeText("1"));
  return QZNetService::getListWith<PopularGoodsModel>(call.reply());
}

QZNetServiceSearch::GoodsList QZNetServiceSearch::searchAnHourGoodsByRadius(
    const FacadeText& radius, const FacadeText& userLocation, const FacadeText& localType,
    const FacadeText& sortType, int page, int pageSize) {
  // The radius, not a key, is the first field; the rest is the usual paged tail.
  return goodsSearch(keyed("search/searchAnHourGoods", "radius", radius), userLocation, localType,
                     sortType, page, pageSize);
}

QZNetJsonResponse<NearStoreModel> QZNetServiceSearch::searchNearestStoresByRadius(
    const FacadeText& radius, const FacadeText& userLocation, const FacadeText& localType) {
  FacadeCall call = keyed("search/searchNearestStores", "radius", radius);
  // Only location and type follow, with no paging; the reply is read as a store list, not goods.
  call.field("userLocation", userLocation).field("localType", localType);
  return QZNetService::getListWith<NearStoreModel>(call.reply());
}

}  // namespace mirevo
