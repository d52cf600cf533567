#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sys/Json.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The server's sort keys of the goods lists.
inline constexpr const char* kSortByDistance = "sort_storedistance_asc";
inline constexpr const char* kSortByPriceAscending = "sort_dredisprice_asc";
inline constexpr const char* kSortByPriceDescending = "sort_dredisprice_desc";
inline constexpr const char* kSortBySales = "sort_redissale15_desc";

// The order types a sort button carries.
inline constexpr const char* kOrderNone = "NONE";
inline constexpr const char* kOrderDefault = "DEFAULT";
inline constexpr const char* kOrderAscending = "ASCENDING";
inline constexpr const char* kOrderDescending = "DESCENDING";

// The sort bar: which of 默认, 按价格, 按销量 is selected, each button's
// order type, the price button's image and the key sent.
struct SortBarState {
  int selected = 0;
  std::array<std::string, 3> orderTypes{kOrderNone, kOrderDefault, kOrderDefault};
  std::string priceImage = "com_tabbar_sort_notinfocus";
  std::string orderType = kSortByDistance;
};

// The sort bar after a tap on button `tapped` (0 默认, 1 按价格, 2 按销量):
// the price button sorts ascending first and flips on every further tap;
// leaving a button that is not 默认 puts the key back to the distance.
SortBarState clickSortButton(const SortBarState& state, int tapped);

// Whether a scroll asks for the next page: the end is 25 points in view,
// fewer goods are shown than the server has, and no search runs.
bool shouldLoadNextPage(double offsetY, double viewHeight, double contentHeight, int64_t shown, int64_t total,
                        bool isBlock);
// The same for a list as it is scrolled now.
bool shouldLoadNextPage(const ui::ScrollView& list, int64_t shown, int64_t total, bool isBlock);

// Every run from "<" to the next ">" removed; with the flag, the blanks and
// line breaks at both ends too.
std::string flattenHTML(const std::string& text, bool trimWhiteSpace);

// A goods name as a cell shows it: one with the quick-delivery tag in front
// shows the rest without markup; any other stays as it is.
std::string goodsCellName(const std::string& name);

// What the grid searches for.
struct GoodsSearch {
  int32_t searchType = 0;  // 0 keyword, 1 category
  std::optional<std::string> searchTitle;
  // A text, or the number the store's goods type gave; null for none.
  Json catId;
  std::optional<std::string> venderId;
  std::optional<std::string> shopId;
  int64_t page = 1;
  std::string orderType = kSortByDistance;
  std::string userLocation;
  std::string cartUuid;
};

// The function id and body of a search; none for a type that is no search.
// Missing inputs stay out of the body.
struct GoodsSearchRequest {
  std::string functionId;
  Json params;
  Json specialParams;
};
std::optional<GoodsSearchRequest> goodsSearchRequest(const GoodsSearch& search);

// How a search reply reads: goods to show, nothing found (count 0 or code
// "103"), refused with a message, or failed without one.
enum class GoodsReplyKind { Goods, Empty, Refused, Failed };
struct GoodsReply {
  GoodsReplyKind kind = GoodsReplyKind::Failed;
  std::optional<std::string> msg;
  int64_t count = 0;
  Json goods = Json::array();
};
GoodsReply readGoodsReply(const std::optional<Json>& reply);

}  // namespace mirevo
