#pragma once

#include <string>

#include "tests/gateway/sample/SamplePeers.h"
#include "tests/gateway/sample/TakeawayAreas.h"

namespace mirevo::testing {

// The sample takeaway on the product gateway: the restaurant finder's areas
// ("meishiovra/restaurant/getRestaurantListByLL": the areas that serve the
// coordinates sent (TakeawayAreas), the one area's restaurant list at once
// where only one does, as at the single-area place, and code "1" where none
// does) and restaurant lists
// ("meishiovra/restaurant/getRestaurantList"), the menus of the home's
// nearby restaurants ("ovrameishi/address/foodlist"), the pricing of a dish
// selection with the restaurant's ordering windows ("ovrameishi/order/account",
// which refuses a dish field of the wrong kind, a null "subFoodId" included)
// and cash-on-delivery orders ("ovrameishi/order/create"), which enter the
// caller's order book as takeaway orders the order list shows.
void installTakeawayService(SamplePeers& peers);

// A fault the next answer of a takeaway operation shows, once.
enum class TakeawayFault {
  CodeOne,    // "code" "1" with a message
  EmptyBody,  // "{}"
  NoCode,     // the real "result" without "code"
  Delay,      // the real answer, two seconds late
  BareCode,   // the real work done, answered with {"code":0} alone
};
void injectTakeawayFault(SamplePeers& peers, const std::string& operation, TakeawayFault fault);

// A test-only variant of the restaurant lists, for the finder's tests of what
// a list may hold: 北京烤鸭店 under both 川湘菜 and 粤菜 (so "全部餐厅" shows it
// twice), 日式拉面 without spending per head, 点心 without restaurants, and
// 小吃 (3005) in place of 京菜.
void useUnevenTakeawayList(SamplePeers& peers);

namespace sample {
// 川味小馆: windows 10:30–14:00 and 17:00–21:00; its menu holds 宫保鸡丁
// (12.5, also under 招牌), 米饭 (8, without a packaging box) and an empty
// category.
inline constexpr int kOpenRestaurantId = 3001;
// 粤式茶餐厅: no morning window ("amEndTime" 0), afternoon 17:00–21:00.
inline constexpr int kEveningRestaurantId = 3002;
// 日式拉面: both windows 0-0, closed.
inline constexpr int kClosedRestaurantId = 3003;
// 北京烤鸭店: a menu longer than the screen, three categories of eight dishes.
inline constexpr int kLongMenuRestaurantId = 3004;
// 湘味坊 (3006) serves the common menu in both windows, as 川味小馆 does.
// 江南小笼包: an empty menu with a message.
inline constexpr int kEmptyMenuRestaurantId = 3005;
inline constexpr const char* kEmptyMenuMessage = "餐厅暂无菜品";
inline constexpr const char* kTakeawayServicePhone = "400-606 5500";
// The list's categories, each restaurant in one: 川湘菜 (1: 3001, 3006),
// 粤菜 (2: 3002), 日料 (3: 3003), 点心 (4: 3005), 京菜 (5: 3004).
inline constexpr int kSpicyCategoryId = 1;
}  // namespace sample

}  // namespace mirevo::testing
