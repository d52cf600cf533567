/*
 * Turns the home screen's server replies into table sections and paces the nearby-goods pages. The
 * free functions keep only object entries, group goods into rows of two, pick the serving stores,
 * split the default content and assemble the section arrays. GoodsPager numbers each load and
 * holds at most one prefetched page, so a pull at the list's end appends only an answer for the
 * current load and page.
 */
#include "Classes/Home/HomeSections.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

std::string typeOf(const Json& entry) { return textOfValue(valueForKey(entry, "type")); }

bool hasContent(const Json& section) { return section.is_array() && !section.empty(); }

}  // namespace

Json objectsOf(const Json& value) {
  Json objects = Json::array();
  if (!value.is_array()) return objects;
  for (const auto& entry : value) {
    if (entry.is_object()) objects.push_back(entry);
  }
  return objects;
}

std::optional<Json> goodsRows(const Json& reply) {
  const Json& result = valueForKey(reply, "result");
  if (!result.is_object()) return std::nullopt;
  const Json& list = valueForKey(result, "goodsSearchResultList");
  if (!list.is_array()) return std::nullopt;
  Json rows = Json::array();
  for (const auto& entry : objectsOf(list)) {
    // A new row starts when there is none yet or the last one is full, so five entries give rows
    // of 2, 2 and 1.
    if (rows.empty() || rows.back().size() == 2) rows.push_back(Json::array());
    rows.back().push_back(entry);
  }
  return rows;
}

int32_t totalPages(const Json& count) {
  // Reading through the text treats a number and a numeric string alike: 41 items give (41 + 19) /
  // 20 = 3 pages, and zero or less gives 0.
  const long long items = integerOfValue(Json(textOfValue(count)));
  if (items <= 0) return 0;
  const long long pages = (items + GoodsPager::kPageSize - 1) / GoodsPager::kPageSize;
  return static_cast<int32_t>(std::min<long long>(pages, INT32_MAX));
}

StorePicks pickStores(const Json& list) {
  StorePicks picks;
  for (const auto& entry : objectsOf(list)) {
    const std::string industry = textOfValue(valueForKey(entry, "openXWIndustry"));
    // The `!superMarket` check keeps the first supermarket, while fresh is overwritten on each
    // match, so the last one wins.
    if (industry == "1" && !picks.superMarket) picks.superMarket = entry;
    if (industry == "6") picks.fresh = entry;
  }
  return picks;
}

DefaultSplit splitDefault(const Json& list) {
  DefaultSplit split;
  for (const auto& entry : objectsOf(list)) {
    if (typeOf(entry) == "0") {
      split.banners.push_back(entry);
    } else {
      split.rows.push_back(Json::array({entry}));
    }
  }
  return split;
}

Json paddingRows(const Json& list) {
  Json rows = Json::array();
  for (const auto& entry : objectsOf(list)) {
    if (typeOf(entry) == "1") rows.push_back(Json::array({entry}));
  }
  return rows;
}

Json mainSections(const Json& banners, const Json& channels, const Json& shops, const Json& items) {
  return Json::array({banners, channels, shops, items});
}

bool isThinContent(const Json& sections) {
  int filled = 0;
  // Only the first four sections are counted, and a missing one counts as empty, so two filled
  // sections already make the content thin.
  for (size_t i = 0; i < 4 && i < sections.size(); ++i) filled += hasContent(sections[i]) ? 1 : 0;
  return filled < 3;
}

Json paddedSections(Json sections, const Json& rows) {
  if (rows.empty()) {
    sections.push_back("");
    sections.push_back("");
    return sections;
  }
  for (const auto& row : rows) sections.push_back(row);
  return sections;
}

Json defaultSections(const Json& banners, const Json& channels, const Json& rows) {
  Json sections = Json::array({banners, channels});
  for (const auto& row : rows) sections.push_back(row);
  return sections;
}

uint64_t GoodsPager::startLoad() {
  // A new load number makes prefetch answers of earlier loads fail the check in prefetchAnswered,
  // and clearing the held page keeps a pull from showing old rows.
  ++load_;
  page_ = 1;
  nextPageArr_.reset();
  prefetchFailed_ = false;
  return load_;
}

std::optional<int32_t> GoodsPager::prefetchIfInRange() {
  if (page_ > totalPage_) return std::nullopt;
  return page_;
}

std::optional<int32_t> GoodsPager::firstPageAnswered(int32_t pages) {
  totalPage_ = pages;
  if (totalPage_ == 0) return std::nullopt;
  // Page 1 came with the load itself, so prefetching starts at page 2; with 3 pages, pages 2 and 3
  // are fetched, and page 4 is past the end.
  page_ = 2;
  return prefetchIfInRange();
}

void GoodsPager::prefetchAnswered(uint64_t load, int32_t page, std::optional<Json> rows) {
  // An answer for another load or page is ignored; a failed answer sets the flag that makes the
  // next pull resend.
  if (load != load_ || page != page_) return;
  prefetchFailed_ = !rows;
  nextPageArr_ = std::move(rows);
}

GoodsPager::Pull GoodsPager::pull() {
  Pull result;
  if (page_ > totalPage_) {
    result.kind = Pull::Kind::End;
    return result;
  }
  if (!nextPageArr_) {
    // Still on its way: nothing yet. Failed: ask again.
    if (prefetchFailed_) {
      // Clearing the flag first keeps a second pull from resending the same page while the retry
      // is still out.
      prefetchFailed_ = false;
      result.prefetch = page_;
    }
    return result;
  }
  result.kind = Pull::Kind::Append;
  result.rows = std::move(*nextPageArr_);
  nextPageArr_.reset();
  // Once the held rows are handed out, the page advances and the next prefetch is asked for only
  // while it stays within the total.
  ++page_;
  result.prefetch = prefetchIfInRange();
  return result;
}

}  // namespace mirevo
