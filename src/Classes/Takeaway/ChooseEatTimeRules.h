#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo::eat_time {

// The moment and the device's offset from UTC the checkout reads its meal
// times against; tests pass their own.
struct MealClock {
  int64_t nowUtcSeconds = 0;     // since 1970-01-01 00:00 UTC
  int32_t utcOffsetSeconds = 0;  // of the device's time zone at that moment
};

// One ordering window as the pricing reply sends it.
struct MealWindow {
  Json start;
  Json end;
};

// "%@" of a value: a text as it is, a number without a needless ".0",
// null as the empty text.
std::string objectText(const Json& value);

// Closed only when both windows read exactly "0-0" as "%@-%@" of their raw
// values: one closed window leaves the other open.
bool isClosed(const Json& orderDic);
// The window a meal can still be ordered in today: the morning one when
// "amEndTime" is non-zero and its end lies ahead, else the afternoon one
// when its end lies ahead; none once both are over (or an end cannot be
// read), when the checkout takes no order, as for a closed restaurant.
std::optional<MealWindow> chosenWindow(const Json& orderDic, const MealClock& clock);

// The minutes since midnight of a window value of the form hours × 100 +
// minutes ("930" is 9:30); none when it is no such time.
std::optional<int> minuteOfDay(const Json& value);
// The moment of that time today in the device's zone, in seconds since 1970.
std::optional<int64_t> todayAt(const Json& value, const MealClock& clock);
// The first five-minute boundary strictly after `start`, counted from
// 2001-01-01 00:00 UTC (so 10:30 gives 10:35).
int64_t earliestPick(int64_t startUtcSeconds);
// The first five-minute boundary at or after a moment (10:30 stays 10:30).
int64_t nextStep(int64_t utcSeconds);
// "yyyy-MM-dd HH:mm" of a moment in the device's zone.
std::string deliveryTimeText(int64_t utcSeconds, int32_t utcOffsetSeconds);
// What the meal-time row shows of a delivery time: its "HH:mm" part.
std::string shownTime(const std::string& deliveryTime);

// The picker's range for a window: earliest selectable and latest moment.
// The earliest is the first step after the start, or the first step from
// now when that is later (never past the end): no time already gone.
struct PickerRange {
  int64_t earliest = 0;
  int64_t latest = 0;
};
std::optional<PickerRange> pickerRange(const MealWindow& window, const MealClock& clock);
// The default delivery time of a window: its start today, or the first
// step from now when that is later (never past the end); none when the
// start cannot be read.
std::optional<int64_t> defaultDeliveryMoment(const MealWindow& window, const MealClock& clock);
std::optional<std::string> defaultDeliveryTime(const MealWindow& window, const MealClock& clock);
// A chosen meal time (the start of its minute) is gone once the clock has
// passed it: the order must not carry it.
bool isGone(int64_t deliveryMoment, const MealClock& clock);
// The start of the minute a moment falls in.
int64_t minuteStart(int64_t utcSeconds);

// The remark after an edit: with "?" removed, a text of 21 or more UTF-16
// units is cut to its first 20 (never inside a surrogate pair); the cut
// waits while an input method composes, except on the en-US keyboard. A
// shorter text stays as typed, "?" included.
std::string filterRemark(const std::string& text, bool composing, const std::string& inputLanguage);
// The receiver name as the order carries it: six or more UTF-16 units are
// cut to the first five.
std::string linkmanOf(const std::string& name);

// Whether the address block shows the current address rather than the
// reminder "请选择地址": after an address change, any address with a full
// text; otherwise only while the user's position is not the device's fix.
// An order carries only an address shown: behind the reminder it has none.
bool showsAddress(const std::optional<std::string>& fullAddress, bool isFromGps, bool afterAddressChange);

// What an order is made of, gathered from the screen's state.
struct OrderInputs {
  // Restaurant.
  std::string cityId;
  std::string areaId;
  std::string restaurantId;
  // Receiver (the chosen address).
  std::optional<std::string> fullAddress;
  std::optional<std::string> name;
  std::optional<std::string> mobile;
  std::optional<std::string> addressId;
  std::optional<std::string> addressCityId;
  std::optional<std::string> provinceId;
  // The screen's own state.
  std::optional<std::string> remark;
  std::optional<std::string> shownTime;
  std::string deliveryTime;
  // The pricing reply's fee texts; none when the reply lacks the field.
  std::optional<std::string> goodPrice;
  std::optional<std::string> freightPrice;
  std::optional<std::string> packagePrcie;
  // One {"name", "num", "price", "FoodID"} per priced dish.
  Json foodInfoList = Json::array();
};

// The first failure dialog text of a submission, in the screen's order;
// none when the order may go.
std::optional<std::string> validationFailure(const OrderInputs& inputs);
// The "ovrameishi/order/create" body: every value a text.
Json orderParams(const OrderInputs& inputs);
// The dish lines of the pricing reply's "foodItemForAccountList".
Json foodInfoList(const Json& orderDic);
// A fee of the pricing reply as text; none when absent or null.
std::optional<std::string> feeText(const Json& orderDic, const char* key);

// An order reply succeeded: a present "code" of integer value 0. The order
// stands then even without a "result" (its serial number then reads as
// empty), so the screen must not offer to place it again.
bool orderCreated(const Json* reply);

}  // namespace mirevo::eat_time
