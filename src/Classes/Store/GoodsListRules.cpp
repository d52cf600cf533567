/*
 * View-free rules for the goods grid: the sort bar's state changes, the trigger for the next page,
 * goods-name cleanup, building a search request and classifying its reply. The grid screen and its
 * cell call these with their own state and apply what comes back. No function keeps state of its
 * own.
 */
#include "Classes/Store/GoodsListRules.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

constexpr const char* kQuickTag = "[Korvo快点]";
constexpr int kDefault = 0;
constexpr int kPrice = 1;
constexpr int kSales = 2;
// Sent as "pagesize": the number of goods asked for per page.
constexpr int64_t kPageSize = 10;

// The six ASCII blanks that C's isspace takes in the default locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

SortBarState clickSortButton(const SortBarState& state, int tapped) {
  SortBarState next = state;
  // Taps outside 0 to 2 return the state unchanged.
  if (tapped < 0 || tapped > 2) return next;
  // Leaving the price or sales button resets that button and the key. For example, price ascending
  // selected and a tap on 2 gives DEFAULT for price, the not-in-focus image, then the sales key
  // and selected 2.
  if (state.selected != kDefault && tapped != state.selected) {
    next.orderType = kSortByDistance;
    next.orderTypes[state.selected] = kOrderDefault;
    if (state.selected == kPrice) next.priceImage = "com_tabbar_sort_notinfocus";
  }
  if (tapped == kPrice) {
    // A tap on price while it is selected skips the reset above, so ascending flips to descending.
    // Any other price order, DEFAULT included, starts at ascending.
    if (next.orderTypes[kPrice] == kOrderAscending) {
      next.orderType = kSortByPriceDescending;
      next.orderTypes[kPrice] = kOrderDescending;
      next.priceImage = "com_tabbar_sort_descending";
    } else {
      next.orderType = kSortByPriceAscending;
      next.orderTypes[kPrice] = kOrderAscending;
      next.priceImage = "com_tabbar_sort_ascending";
    }
  } else if (tapped == kSales) {
    next.orderType = kSortBySales;
  }
  // Tapping 默认 while selected changes nothing but `selected`.
  next.selected = tapped;
  return next;
}

bool shouldLoadNextPage(double offsetY, double viewHeight, double contentHeight, int64_t shown, int64_t total,
                        bool isBlock) {
  // For example, offset 500, view 400, content 870: 900 > 895, so a page is asked for if shown <
  // total and no search blocks it.
  return offsetY + viewHeight > contentHeight + 25 && shown < total && !isBlock;
}

bool shouldLoadNextPage(const ui::ScrollView& list, int64_t shown, int64_t total, bool isBlock) {
  return shouldLoadNextPage(list.contentOffset().y, list.height(), list.contentSize().height, shown, total, isBlock);
}

// For example, "a<b>c<d" gives "ac<d": the tag is cut, and the last "<" has no ">" so the rest
// stays. A lone ">" is kept as text.
std::string flattenHTML(const std::string& text, bool trimWhiteSpace) {
  std::string flat;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('<', at);
    if (open == std::string::npos) {
      flat.append(text, at, std::string::npos);
      break;
    }
    const size_t close = text.find('>', open);
    // A "<" without its ">" is text, as the scanner leaves it.
    if (close == std::string::npos) {
      flat.append(text, at, std::string::npos);
      break;
    }
    flat.append(text, at, open - at);
    at = close + 1;
  }
  if (!trimWhiteSpace) return flat;
  size_t first = 0;
  while (first < flat.size() && isBlank(flat[first])) ++first;
  size_t last = flat.size();
  while (last > first && isBlank(flat[last - 1])) --last;
  return flat.substr(first, last - first);
}

std::string goodsCellName(const std::string& name) {
  const std::string tag = kQuickTag;
  // The tag counts only at the very start; other names keep any markup they carry.
  if (!name.starts_with(tag)) return name;
  return flattenHTML(name.substr(tag.size()), true);
}

std::optional<GoodsSearchRequest> goodsSearchRequest(const GoodsSearch& search) {
  // Only types 0 and 1 build a request.
  if (search.searchType != 0 && search.searchType != 1) return std::nullopt;
  const bool category = search.searchType == 1;
  GoodsSearchRequest request;
  request.functionId = category ? "searchmrv/searchByCatInShop4O2O" : "searchmrv/searchByKeyInShop4O2O";
  Json params = Json::object();
  params["deliveryType"] = "all";
  // In a category search filtType carries the category and key the vender id. In a keyword search
  // filtType carries the vender id and key the search title. catId goes in as given, so a number
  // stays a number.
  if (category) {
    if (!search.catId.is_null()) params["filtType"] = search.catId;
    if (search.venderId) params["key"] = *search.venderId;
  } else {
    if (search.venderId) params["filtType"] = *search.venderId;
    if (search.searchTitle) params["key"] = *search.searchTitle;
  }
  params["localType"] = "phone";
  params["sortType"] = search.orderType;
  if (search.shopId) params["storeId"] = *search.shopId;
  params["page"] = search.page;
  params["pagesize"] = kPageSize;
  params["userLocation"] = search.userLocation;
  request.params = std::move(params);
  request.specialParams = Json{{"cartUuid", search.cartUuid}};
  return request;
}

GoodsReply readGoodsReply(const std::optional<Json>& reply) {
  GoodsReply read;
  // A missing or non-object reply reads as Failed with no message.
  if (!reply || !reply->is_object()) return read;
  const Json& msg = valueForKey(*reply, "msg");
  if (!msg.is_null()) read.msg = textOfValue(msg);
  const Json& code = valueForKey(*reply, "code");
  // The code is compared by its text. "103" means nothing found. A missing code reads as empty
  // text and fails.
  const std::string codeText = code.is_null() ? "" : textOfValue(code);
  if (codeText == "103") {
    read.kind = GoodsReplyKind::Empty;
    return read;
  }
  if (codeText != "0") {
    // A message makes the failure Refused.
    read.kind = read.msg ? GoodsReplyKind::Refused : GoodsReplyKind::Failed;
    return read;
  }
  const Json& result = valueForKey(*reply, "result");
  read.count = integerOfValue(valueForKey(result, "count"));
  // A count of 0 is Empty even when a list is present. A nonzero count without an array gives
  // Goods with no elements.
  if (read.count == 0) {
    read.kind = GoodsReplyKind::Empty;
    return read;
  }
  read.kind = GoodsReplyKind::Goods;
  const Json& list = valueForKey(result, "searchResultVOList");
  if (list.is_array()) read.goods = list;
  return read;
}

}  // namespace mirevo
