#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Store/GoodsByKeywordModel.h"
#include "Classes/Store/GoodsListRules.h"
#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The kinds of search of the results screen.
inline constexpr int32_t kSearchByKeyword = 100;         // and 101: over all stores
inline constexpr int32_t kSearchByKeywordInStore = 102;  // the store home's box
inline constexpr int32_t kSearchByCategoryInStore = 103;
inline constexpr int32_t kSearchByCategoryOfVender = 104;
inline constexpr int32_t kSearchWithinAnHour = 105;

inline constexpr int kResultPageSize = 10;
// The local type the facade's searches name, and the radius of the
// within-an-hour search.
inline constexpr const char* kFacadeLocalType = "qq";
inline constexpr const char* kWithinAnHourRadius = "3000";

// Which road a search kind takes: the in-store gateway, the facade, or none.
enum class SearchRoad { None, InStore, Facade };
SearchRoad searchRoadOf(int32_t searchType);

// The function id and body of an in-store search, whose `searchType` is
// one of the results' kinds (102 keyword, 103 category): the grid's body
// without its store and cart fields. None for another kind; a missing input
// stays out of the body.
std::optional<GoodsSearchRequest> inStoreSearchRequest(const GoodsSearch& search);

// One page of hits and the total the server reports.
struct ResultPage {
  int64_t total = 0;
  std::vector<std::shared_ptr<GoodsByKeywordModel>> goods;
};

// An in-store reply read by its top-level "count" and "result" whatever
// its "code"; none for a failed request or a reply that is not an object.
std::optional<ResultPage> readInStoreSearchReply(const std::optional<Json>& reply);

// A facade list response as a page; none where no reply came (the
// facade's fallback), which, like a failed in-store search, leaves the list
// as it was. A reply that came is a page whatever its code: a refusal reads
// as no goods and its total.
std::optional<ResultPage> facadeResultPage(const QZNetJsonResponse<GoodsByKeywordModel>& response);

// Paging after an in-store search of `page` failed. A later page gives its
// number back, so that it is asked for again and never skipped, but only by
// a drag that begins after the failure: the drag that asked for it may still
// be past the end, and each of its steps would ask again. A first page that
// failed keeps paging closed until another search: the rows shown may be
// another search's.
struct PagingAfterFailure {
  int64_t currentPage;
  bool isBlock;
  bool waitsForNewDrag;
};
PagingAfterFailure pagingAfterFailure(int64_t page);

}  // namespace mirevo
