/*
 * Pure decisions of the flower checkout, apart from any view, which the checkout screen calls.
 * They build the delivery plan from the delivery-time reply and look up a day's slots or one slot
 * safely for the picker. They run the submit checks in a fixed order, fold the orderer's details
 * into the remark, and build the order, pay-signature and order-record values. Every function
 * works only on its arguments; the one stored state is the empty slot list kept for out-of-range
 * lookups.
 */
#include "Classes/Flower/FlowerSettleRules.h"

#include <algorithm>
#include <cstdio>
#include <regex>

namespace mirevo::FlowerSettleRules {

// Days are copied in reply order. A repeated day text is skipped, so it keeps its first position
// and the slot entry looked up then: ["Mon", "Tue", "Mon"] gives days ["Mon", "Tue"]. The find
// makes this quadratic in the number of days.
DeliveryPlan planFromReply(const std::vector<std::string>& days, const std::map<std::string, SlotList>& slots) {
  DeliveryPlan plan;
  for (const auto& day : days) {
    if (std::find(plan.days.begin(), plan.days.end(), day) != plan.days.end()) continue;
    plan.days.push_back(day);
    const auto found = slots.find(day);
    // A day the slot map lacks still gets an empty list, so later lookups by position find an
    // entry for every listed day.
    plan.slots[day] = found == slots.end() ? SlotList{} : found->second;
  }
  return plan;
}

const SlotList& slotsOfDay(const DeliveryPlan& plan, int day) {
  // A static empty list, so a miss can be returned by reference and stay valid after the call.
  static const SlotList kNone;
  // Covers the picker's -1 for "nothing selected" as well as positions past the last day.
  if (day < 0 || static_cast<size_t>(day) >= plan.days.size()) return kNone;
  const auto found = plan.slots.find(plan.days[static_cast<size_t>(day)]);
  return found == plan.slots.end() ? kNone : found->second;
}

std::shared_ptr<FlowerDeliveryDayTimeModel> slotAt(const DeliveryPlan& plan, int day, int slot) {
  const SlotList& list = slotsOfDay(plan, day);
  // The slot index is checked against the chosen day's own list; an empty or missing day makes
  // every slot index fail here.
  if (slot < 0 || static_cast<size_t>(slot) >= list.size()) return nullptr;
  return list[static_cast<size_t>(slot)];
}

std::string slotText(const std::string& day, const FlowerDeliveryDayTimeModel& slot) {
  // A slot without a time text still shows the day and a trailing space.
  return day + " " + slot.promiseTimeText.value_or("");
}

bool isPhoneNumber(std::string_view phone) {
  // Compiled once on first use. regex_match must cover the whole text, so it accepts only 11
  // digits: a leading 1, a second and third digit from the listed sets, then eight more digits.
  static const std::regex kPattern("^1(3[0-9]|5[0-35-9]|8[025-9])[0-9]{8}$");
  return std::regex_match(phone.begin(), phone.end(), kPattern);
}

// The first failing check decides the message; a default verdict is Kind::Send with an empty
// message.
SubmitVerdict checkSubmission(const SubmitInputs& inputs) {
  using Kind = SubmitVerdict::Kind;
  if (!inputs.slotChosen) return {Kind::Alert, kNoSlot};
  if (inputs.phone.empty()) return {Kind::Alert, kNoPhone};
  if (!isPhoneNumber(inputs.phone)) return {Kind::Alert, kBadPhone};
  return {};
}

std::string foldRemark(const std::string& nickname, const std::string& phone, const std::string& remark) {
  const std::string phoneAndRemark = "订花人电话:" + phone + "\n" + remark;
  // With nickname "N", phone "P" and remark "R" this gives "订花人昵称:N\n订花人电话:P\nR"; an empty
  // nickname drops the first line only.
  return nickname.empty() ? phoneAndRemark : "订花人昵称:" + nickname + "\n" + phoneAndRemark;
}

Json orderParams(const OrderInputs& inputs) {
  // Joins the slot's date with a time and appends seconds: date "D" with "10:00" gives "D
  // 10:00:00". A missing part becomes an empty text around the fixed space and ":00".
  const auto at = [&](const std::optional<std::string>& time) {
    return inputs.slot.promiseDate.value_or("") + " " + time.value_or("") + ":00";
  };
  Json params = Json::object();
  params["addressId"] = std::to_string(inputs.addressId);
  params["produceStationNo"] = inputs.storeId;
  params["deliveryType"] = 1;
  params["orderPayType"] = 4;
  params["orderBuyerRemark"] = inputs.remark;
  params["unique"] = inputs.unique;
  params["signatureKey"] = inputs.signatureKey;
  params["orderAgingType"] = 0;
  params["orderInvoiceOpenMark"] = 2;
  // The coupon code goes in only when the checkout has one; otherwise the key is absent rather
  // than empty.
  if (inputs.discountCode) params["discountCode"] = *inputs.discountCode;
  params["sendTime"] = at(inputs.slot.promiseStartTime);
  params["deliveryTime"] = at(inputs.slot.promiseEndTime);
  params["onTime"] = inputs.slot.dingshida ? 1 : 0;
  return params;
}

Json paySignDictionary(const Json& orderId, const std::string& storeId, const std::optional<std::string>& wareName) {
  Json order = Json::object();
  // Each field is added only while every earlier one is present, so a null order id yields an
  // empty object and an empty store id stops after the order number.
  if (orderId.is_null()) return order;
  order["orderNum"] = orderId;
  if (storeId.empty()) return order;
  order["storeId"] = storeId;
  if (!wareName) return order;
  order["tradeDescription"] = *wareName;
  order["tradeName"] = *wareName;
  return order;
}

std::string orderRecordPrice(double payPrice) {
  char text[400];
  // "%f" always gives six decimals, so 12.5 becomes "12.500000".
  std::snprintf(text, sizeof text, "%f", payPrice);
  return text;
}

}  // namespace mirevo::FlowerSettleRules
