/*
 * Holds the takeaway order screen's rules as plain functions over the order dictionary and a
 * MealClock carrying the current UTC second and offset. Window times such as 1130 are read as hour
 * and minute and placed on today's local date by todayAt. The chosen window yields the picker's
 * range and the default delivery time on a five-minute grid counted from the reference date. The
 * remaining functions trim remark and contact text by UTF-16 units, check inputs before
 * submitting, and build the order's request parameters and food lines.
 */
#include "Classes/Takeaway/ChooseEatTimeRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "Common/CommonFunction.h"
#include "Common/CommonUtilityTable.h"
#include "Common/codec/Utf8.h"

namespace mirevo::eat_time {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// 2001-01-01 00:00:00 UTC, the platform's reference date, in seconds since 1970.
constexpr int64_t kReferenceDate = 978307200;
constexpr int64_t kPickStep = 300;
constexpr size_t kRemarkLimit = 20;
constexpr size_t kLinkmanLimit = 5;

// Rounds toward negative infinity: floorDiv(-1, 60) is -1 where plain division gives 0. This keeps
// floorMod in [0, b) for a positive b even for moments before 1970 or with negative offsets.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

std::string windowText(const Json& start, const Json& end) { return objectText(start) + "-" + objectText(end); }

bool missing(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

std::string objectText(const Json& value) {
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // Whole floats print without a fraction, so 1130.0 reads as "1130" and still parses as a time;
    // the 1e15 bound keeps the cast within long long.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
      return std::to_string(static_cast<long long>(number));
    }
  }
  return textOfValue(value);
}

bool isClosed(const Json& orderDic) {
  // Closed means both morning ends and both afternoon ends read "0".
  return windowText(valueForKey(orderDic, "amStartTime"), valueForKey(orderDic, "amEndTime")) == "0-0" &&
         windowText(valueForKey(orderDic, "pmStartTime"), valueForKey(orderDic, "pmEndTime")) == "0-0";
}

std::optional<MealWindow> chosenWindow(const Json& orderDic, const MealClock& clock) {
  const auto stillOpen = [&](const MealWindow& window) {
    const auto end = todayAt(window.end, clock);
    return end && *end > clock.nowUtcSeconds;
  };
  const MealWindow morning{valueForKey(orderDic, "amStartTime"), valueForKey(orderDic, "amEndTime")};
  // The morning is skipped when its end is zero or already past. The afternoon needs no zero
  // check: a "0" end never parses, so it is never still open.
  if (integerOfValue(morning.end) != 0 && stillOpen(morning)) return morning;
  const MealWindow afternoon{valueForKey(orderDic, "pmStartTime"), valueForKey(orderDic, "pmEndTime")};
  if (stillOpen(afternoon)) return afternoon;
  return std::nullopt;
}

std::optional<int> minuteOfDay(const Json& value) {
  const std::string text = objectText(value);
  // Only three or four digits are accepted: "930" is 9:30 and "1130" is 11:30, while "0", "11:30"
  // and "2460" give none.
  if (text.size() < 3 || text.size() > 4) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int hour = std::stoi(text.substr(0, text.size() - 2));
  const int minute = std::stoi(text.substr(text.size() - 2));
  if (hour > 23 || minute > 59) return std::nullopt;
  return hour * 60 + minute;
}

std::optional<int64_t> todayAt(const Json& value, const MealClock& clock) {
  const auto minute = minuteOfDay(value);
  if (!minute) return std::nullopt;
  // Midnight is found in local time, then converted back to UTC. With offset 28800 and now at
  // 02:00 UTC (10:00 local), today's "1130" is 03:30 UTC.
  const int64_t local = clock.nowUtcSeconds + clock.utcOffsetSeconds;
  const int64_t midnight = local - floorMod(local, kSecondsPerDay);
  return midnight + int64_t{*minute} * 60 - clock.utcOffsetSeconds;
}

int64_t earliestPick(int64_t startUtcSeconds) {
  const int64_t t = startUtcSeconds - kReferenceDate;
  // This always moves forward. A start on the grid gets the step 5 minutes later; a start 2
  // minutes past a step gets the step 3 minutes later.
  return startUtcSeconds + kPickStep - floorMod(t, kPickStep);
}

int64_t nextStep(int64_t utcSeconds) {
  const int64_t past = floorMod(utcSeconds - kReferenceDate, kPickStep);
  // Unlike earliestPick, a moment already on the grid is kept as it is.
  return past == 0 ? utcSeconds : utcSeconds + kPickStep - past;
}

namespace {

// The first step from now, held at the window's end when one is known so
// that a window's last minutes still offer its end.
int64_t firstStepAhead(const MealClock& clock, std::optional<int64_t> end) {
  const int64_t step = nextStep(clock.nowUtcSeconds);
  return end ? std::min(step, *end) : step;
}

}  // namespace

std::string deliveryTimeText(int64_t utcSeconds, int32_t utcOffsetSeconds) {
  using namespace std::chrono;
  const int64_t local = utcSeconds + utcOffsetSeconds;
  // days counts local days from 1970-01-01, which sys_days turns into a calendar date; secondOfDay
  // stays in [0, 86400) before 1970 too.
  const int64_t days = floorDiv(local, kSecondsPerDay);
  const int64_t secondOfDay = local - days * kSecondsPerDay;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay % 3600 / 60));
  return text;
}

std::string shownTime(const std::string& deliveryTime) {
  // Drops the 11-character date prefix, leaving "HH:mm"; text of 11 characters or fewer gives an
  // empty string.
  return deliveryTime.size() > 11 ? deliveryTime.substr(11) : std::string();
}

std::optional<PickerRange> pickerRange(const MealWindow& window, const MealClock& clock) {
  const auto start = todayAt(window.start, clock);
  const auto end = todayAt(window.end, clock);
  if (!start || !end) return std::nullopt;
  // The lower end is the later of the step after the window's start and the next step from now,
  // capped at the window's end. With a whole-hour offset, at 11:07 in an 11:00–13:00 window it is
  // 11:10.
  return PickerRange{std::max(earliestPick(*start), firstStepAhead(clock, end)), *end};
}

std::optional<int64_t> defaultDeliveryMoment(const MealWindow& window, const MealClock& clock) {
  const auto start = todayAt(window.start, clock);
  if (!start) return std::nullopt;
  // Unlike the picker, the default can be the window's start itself: at 10:30 in an 11:00–13:00
  // window it is 11:00. An unparsable end leaves the step from now uncapped.
  return std::max(*start, firstStepAhead(clock, todayAt(window.end, clock)));
}

std::optional<std::string> defaultDeliveryTime(const MealWindow& window, const MealClock& clock) {
  const auto chosen = defaultDeliveryMoment(window, clock);
  if (!chosen) return std::nullopt;
  return deliveryTimeText(*chosen, clock.utcOffsetSeconds);
}

// A moment equal to now does not yet count as gone.
bool isGone(int64_t deliveryMoment, const MealClock& clock) { return deliveryMoment < clock.nowUtcSeconds; }

int64_t minuteStart(int64_t utcSeconds) { return utcSeconds - floorMod(utcSeconds, 60); }

std::string filterRemark(const std::string& text, bool composing, const std::string& inputLanguage) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    // Question marks are dropped only for counting and for the trimmed result; text within the
    // limit is returned with them.
    if (c != '?') cleaned += c;
  }
  if (codec::utf16Units(cleaned).size() <= kRemarkLimit) return text;
  // While an input method is composing in any language but en-US, the text is returned whole, so
  // it is not cut mid-composition.
  if (composing && inputLanguage != "en-US") return text;
  return codec::prefixOfUtf16Units(cleaned, kRemarkLimit);
}

std::string linkmanOf(const std::string& name) {
  // The name is counted in UTF-16 units, so a six-unit name keeps its first five.
  if (codec::utf16Units(name).size() <= kLinkmanLimit) return name;
  return codec::prefixOfUtf16Units(name, kLinkmanLimit);
}

bool showsAddress(const std::optional<std::string>& fullAddress, bool isFromGps, bool afterAddressChange) {
  // An address taken from GPS shows only after an address change; any other address shows whenever
  // it is present.
  return !missing(fullAddress) && (afterAddressChange || !isFromGps);
}

std::optional<std::string> validationFailure(const OrderInputs& in) {
  // The time is checked first, then every required field, then emoji in the remark. The remark may
  // be empty but must be present.
  if (missing(in.shownTime)) return "请选择用餐时间";
  const bool incomplete = in.cityId.empty() || in.areaId.empty() || in.restaurantId.empty() ||
                          missing(in.fullAddress) || missing(in.mobile) || !in.remark || !in.goodPrice ||
                          !in.freightPrice || !in.packagePrcie || missing(in.addressId) ||
                          missing(in.addressCityId) || missing(in.name);
  if (incomplete) return "提交数据有误,请检查";
  if (CommonFunction::isContainsEmoji(*in.remark)) return "备注输入非法字符请检查!";
  return std::nullopt;
}

Json orderParams(const OrderInputs& in) {
  Json items = Json::array();
  for (const Json& line : in.foodInfoList) {
    // Quantity is read from the line's "num" key, the name foodInfoList gives it.
    items.push_back(Json{{"FoodID", objectText(valueForKey(line, "FoodID"))},
                         {"Quantity", objectText(valueForKey(line, "num"))},
                         {"Remark", ""},
                         {"foodName", objectText(valueForKey(line, "name"))},
                         {"price", objectText(valueForKey(line, "price"))}});
  }
  return Json{{"CityID", in.cityId},
              {"AreaID", in.areaId},
              {"addressId", in.addressId.value_or("")},
              {"provinceId", in.provinceId.value_or("")},
              {"citySrcId", in.addressCityId.value_or("")},
              {"RestaurantID", in.restaurantId},
              {"Linkman", linkmanOf(in.name.value_or(""))},
              {"Gender", "1"},
              {"Address", in.fullAddress.value_or("")},
              {"Mobile", in.mobile.value_or("")},
              {"Invoice", "qz"},
              {"Remark", in.remark.value_or("")},
              {"Subtotal", in.goodPrice.value_or("")},
              {"DeliveryCost", in.freightPrice.value_or("")},
              {"DeliveryTime", in.deliveryTime},
              {"PackagingCost", in.packagePrcie.value_or("")},
              {"Card", ""},
              {"OrderFoodItems", std::move(items)}};
}

Json foodInfoList(const Json& orderDic) {
  Json lines = Json::array();
  // A missing or non-array list gives an empty array.
  const Json& items = valueForKey(orderDic, "foodItemForAccountList");
  if (!items.is_array()) return lines;
  for (const Json& item : items) {
    lines.push_back(Json{{"name", objectText(valueForKey(item, "foodName"))},
                         {"num", objectText(valueForKey(item, "foodQuantity"))},
                         {"price", objectText(valueForKey(item, "foodPrice"))},
                         {"FoodID", objectText(valueForKey(item, "foodId"))}});
  }
  return lines;
}

std::optional<std::string> feeText(const Json& orderDic, const char* key) {
  const Json& value = valueForKey(orderDic, key);
  // A null value gives none; any other value is turned into text.
  if (value.is_null()) return std::nullopt;
  return objectText(value);
}

bool orderCreated(const Json* reply) {
  if (!reply || !reply->is_object()) return false;
  const Json& code = valueForKey(*reply, "code");
  // Only a number, string or boolean code counts, and an empty string is refused before parsing.
  // After that the code must read as 0, for example the number 0.
  if (!(code.is_number() || code.is_string() || code.is_boolean())) return false;
  if (code.is_string() && code.get_ref<const std::string&>().empty()) return false;
  return integerOfValue(code) == 0;
}

}  // namespace mirevo::eat_time
