#pragma once

#include "Classes/NetService/FacadeCall.h"
#include "Classes/Store/GoodsByKeywordModel.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Classes/WareInfoB/PopularGoodsModel.h"
#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The synchronous facade's goods and store searches ("search/…"). Each
// blocks its (background) thread and gives the list of the reply's "result"
// when its "code" is 0, and the top-level "count" in any case; a failure is
// an empty list. The page size goes as "pagesize", the server's casing.
class QZNetServiceSearch {
 public:
  using GoodsList = QZNetJsonResponse<GoodsByKeywordModel>;

  static GoodsList searchGoodsByKeyword(const FacadeText& keyword, const FacadeText& userLocation,
                                        const FacadeText& localType, const FacadeText& sortType,
                                        int page, int pageSize);
  static GoodsList searchByCat(const FacadeText& category, const FacadeText& userLocation,
                               const FacadeText& localType, const FacadeText& sortType, int page,
                               int pageSize);
  static GoodsList searchByVender(const FacadeText& vender, const FacadeText& userLocation,
                                  const FacadeText& localType, const FacadeText& sortType, int page,
                                  int pageSize);
  // The first argument goes as "filtType" and the second as "key"…
  static GoodsList searchByKeyInVender(const FacadeText& first, const FacadeText& second,
                                       const FacadeText& userLocation, const FacadeText& localType,
                                       const FacadeText& sortType, int page, int pageSize);
  // …and here the other way round: the first as "key", the second as
  // "filtType". The server reads them so.
  static GoodsList searchByCatInVender(const FacadeText& first, const FacadeText& second,
                                       const FacadeText& userLocation, const FacadeText& localType,
                                       const FacadeText& sortType, int page, int pageSize);
  // The first page; the page size is the caller's text, unchanged.
  static QZNetJsonResponse<PopularGoodsModel> searchPopularGoodsByVender(
      const FacadeText& vender, const FacadeText& userLocation, const FacadeText& localType,
      const FacadeText& pageSize);
  static GoodsList searchAnHourGoodsByRadius(const FacadeText& radius,
                                             const FacadeText& userLocation,
                                             const FacadeText& localType,
                                             const FacadeText& sortType, int page, int pageSize);
  static QZNetJsonResponse<NearStoreModel> searchNearestStoresByRadius(
      const FacadeText& radius, const FacadeText& userLocation, const FacadeText& localType);
};

}  // namespace mirevo
