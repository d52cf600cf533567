// Any body as a home reply: through the data service's completion, every
// section builder and the goods paging.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/Home/HomeManager.h"
#include "Classes/Home/HomeSections.h"
#include "Common/CommonUtilityTable.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Json parsed = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (parsed.is_discarded()) return 0;
  // A reply kept by the completion must be an object; without one, the builders read "result"
  // straight from the parsed input.
  const HomeReply answer = homeDataCompletion(nullptr, &parsed);
  if (answer.reply && !answer.reply->is_object()) std::abort();
  const Json& result = answer.reply ? valueForKey(*answer.reply, "result") : valueForKey(parsed, "result");

  const Json banners = objectsOf(result);
  const StorePicks stores = pickStores(result);
  if ((stores.superMarket && !stores.superMarket->is_object()) || (stores.fresh && !stores.fresh->is_object()))
    std::abort();
  const DefaultSplit split = splitDefault(result);
  const Json padding = paddingRows(result);
  // Goods rows come from the whole parsed body, not from "result", and each row holds one or two
  // items.
  const auto rows = goodsRows(parsed);
  const Json items = rows.value_or(Json::array());
  for (const auto& row : items) {
    if (!row.is_array() || row.empty() || row.size() > 2) std::abort();
  }
  // The page count is never negative, whatever "count" holds.
  const int32_t pages = totalPages(valueForKey(result, "count"));
  if (pages < 0) std::abort();

  // One empty channel object is enough for the section builders.
  const Json channels = Json::array({Json::object()});
  Json sections = mainSections(banners, channels, objectsOf(valueForKey(result, "restaurantItems")), items);
  // Padded or not, the main list always has at least four sections.
  if (isThinContent(sections)) sections = paddedSections(sections, padding);
  if (sections.size() < 4) std::abort();
  const Json fallback = defaultSections(split.banners, channels, split.rows);
  // The fallback is two sections plus one for each row of the default split.
  if (fallback.size() != 2 + split.rows.size()) std::abort();

  GoodsPager pager;
  // The load token ties the prefetch to this load; a next page exists only when the first page
  // leaves more to fetch.
  const uint64_t load = pager.startLoad();
  if (auto next = pager.firstPageAnswered(pages)) {
    pager.prefetchAnswered(load, *next, rows);
    const auto pulled = pager.pull();
    // An appending pull must hand over exactly the prefetched rows.
    if (pulled.kind == GoodsPager::Pull::Kind::Append && pulled.rows != items) std::abort();
  }
  return 0;
}
