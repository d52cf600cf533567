#pragma once

#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The sample takeaway on the product gateway: the menus of the home's
// nearby restaurants ("ovrameishi/address/foodlist"), the pricing of a dish
// selection with the restaurant's ordering windows ("ovrameishi/order/account")
// and cash-on-delivery orders ("ovrameishi/order/create"), which enter the
// caller's order book as takeaway orders the order list shows.
void installTakeawayService(SamplePeers& peers);

// A fault the next answer of a takeaway operation shows, once.
enum class TakeawayFault {
  CodeOne,    // "code" "1" with a message
  EmptyBody,  // "{}"
  NoCode,     // the real "result" without "code"
  Delay,      // the real answer, two seconds late
};
void injectTakeawayFault(SamplePeers& peers, const std::string& operation, TakeawayFault fault);

namespace sample {
// 川味小馆: windows 10:30–14:00 and 17:00–21:00; its menu holds 宫保鸡丁
// (12.5, also under 招牌), 米饭 (8) and an empty category.
inline constexpr int kOpenRestaurantId = 3001;
// 粤式茶餐厅: no morning window ("amEndTime" 0), afternoon 17:00–21:00.
inline constexpr int kEveningRestaurantId = 3002;
// 日式拉面: both windows 0-0, closed.
inline constexpr int kClosedRestaurantId = 3003;
// 江南小笼包: an empty menu with a message.
inline constexpr int kEmptyMenuRestaurantId = 3005;
inline constexpr const char* kEmptyMenuMessage = "餐厅暂无菜品";
inline constexpr const char* kTakeawayServicePhone = "400-606 5500";
}  // namespace sample

}  // namespace mirevo::testing
