#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The rules the home screen holds over its replies. Lists are JSON arrays;
// a table's content is an array with one element per section: a list, or
// the empty text "" for a section without rows. Elements of a server list
// that are no objects are skipped.

// The entries of "result"."goodsSearchResultList" grouped, in reply order,
// into rows of two (a last odd entry forms a row of one); none when
// "result" is no dictionary or the list is missing.
std::optional<Json> goodsRows(const Json& reply);
// The goods pages: "count" (its text read as an integer) / 20, rounded up.
int32_t totalPages(const Json& count);

// The stores that serve the location: the first entry of industry "1" and
// the last of industry "6" ("openXWIndustry" as text or number).
struct StorePicks {
  std::optional<Json> superMarket;
  std::optional<Json> fresh;
};
StorePicks pickStores(const Json& list);

// The default content: entries of "type" "0" (text or number) are banners,
// every other entry (also one without "type") a one-entry default row.
struct DefaultSplit {
  Json banners = Json::array();
  Json rows = Json::array();
};
DefaultSplit splitDefault(const Json& list);
// The default rows that pad thin content: the entries of "type" "1".
Json paddingRows(const Json& list);

// The main table's four sections: banners, channels, restaurants, goods.
Json mainSections(const Json& banners, const Json& channels, const Json& shops, const Json& items);
// Fewer than three of the four sections have content.
bool isThinContent(const Json& sections);
// The sections with the padding rows after them, or two empty sections
// when there are none.
Json paddedSections(Json sections, const Json& rows);
// The default table: banners, channels, then the default rows.
Json defaultSections(const Json& banners, const Json& channels, const Json& rows);
// The elements of `value` when it is a list, else none; objects only.
Json objectsOf(const Json& value);

// The nearby-goods pages after the first: the page held in the prefetch,
// one load at a time. A prefetch belongs to the load and page it was sent
// for; an answer of an older load or page is dropped; an end-of-list pull
// shows only an answered prefetch of the current load, and a failed one is
// sent again.
class GoodsPager {
 public:
  static constexpr int32_t kPageSize = 20;

  struct Pull {
    enum class Kind { Nothing, Append, End } kind = Kind::Nothing;
    Json rows = Json::array();
    // The page to prefetch now, if any.
    std::optional<int32_t> prefetch;
  };

  // A new load: page 1, nothing prefetched. Returns the load's number.
  uint64_t startLoad();
  // The first page answered with `pages` pages: the page to prefetch.
  std::optional<int32_t> firstPageAnswered(int32_t pages);
  // A prefetch's answer (rows, or none after a failure).
  void prefetchAnswered(uint64_t load, int32_t page, std::optional<Json> rows);
  // The user reached the end of the list.
  Pull pull();

  uint64_t load() const { return load_; }
  int32_t page() const { return page_; }
  int32_t totalPage() const { return totalPage_; }
  void setTotalPage(int32_t pages) { totalPage_ = pages; }
  bool hasNextPage() const { return nextPageArr_.has_value(); }

 private:
  std::optional<int32_t> prefetchIfInRange();

  uint64_t load_ = 0;
  int32_t page_ = 1;
  int32_t totalPage_ = 0;
  std::optional<Json> nextPageArr_;
  bool prefetchFailed_ = false;
};

}  // namespace mirevo
