#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/Flower/FlowerDeliveryDayTimeModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The flower checkout's rules, apart from its screen.
namespace FlowerSettleRules {

inline constexpr double kAddressDistanceLimit = 300.0;

// --- the delivery plan: the days and their slots, always from one reply

using SlotList = std::vector<std::shared_ptr<FlowerDeliveryDayTimeModel>>;
struct DeliveryPlan {
  std::vector<std::string> days;
  std::map<std::string, SlotList> slots;
};
// The plan of a reply: each day text listed once, at its first place, with
// the slots the reply gave it last; a day without slots is kept (it offers
// nothing to choose).
DeliveryPlan planFromReply(const std::vector<std::string>& days, const std::map<std::string, SlotList>& slots);
// The slots of day `day` (none for a day outside the plan).
const SlotList& slotsOfDay(const DeliveryPlan& plan, int day);
// The slot at (day, slot), none when either lies outside the plan.
std::shared_ptr<FlowerDeliveryDayTimeModel> slotAt(const DeliveryPlan& plan, int day, int slot);
// What the delivery-time row shows for a chosen slot: "<day> <slot text>".
std::string slotText(const std::string& day, const FlowerDeliveryDayTimeModel& slot);

// --- submitting

inline constexpr const char* kNoAddress = "请选择收货地址";
inline constexpr const char* kNoSlot = "请选择送花时间";
inline constexpr const char* kNoPhone = "请填写订花人电话";
inline constexpr const char* kBadPhone = "电话输入有误";

// Whether the phone is a whole mobile number of the accepted ranges.
bool isPhoneNumber(std::string_view phone);

struct SubmitInputs {
  bool slotChosen = false;
  std::string phone;
};
struct SubmitVerdict {
  enum class Kind { Send, Alert };
  Kind kind = Kind::Send;
  std::string message;  // the alert's message
};
// The checks that follow the address's (the submit button asks first for
// an address shown), in order: the slot, the phone given, the phone's
// pattern.
SubmitVerdict checkSubmission(const SubmitInputs& inputs);

// The remark the order carries: the orderer's nickname (when given) and
// phone on lines of their own before the typed remark.
std::string foldRemark(const std::string& nickname, const std::string& phone, const std::string& remark);

struct OrderInputs {
  int64_t addressId = 0;
  std::string storeId;
  std::string remark;  // folded
  Json unique;
  std::string signatureKey;
  std::optional<std::string> discountCode;
  FlowerDeliveryDayTimeModel slot;
};
Json orderParams(const OrderInputs& inputs);

// The fields the payment signature is asked for: order number, store and
// the goods' name as trade name and description, in that order and ending
// at the first one absent.
Json paySignDictionary(const Json& orderId, const std::string& storeId, const std::optional<std::string>& wareName);
// The settlement's amount as the order record carries it ("%f").
std::string orderRecordPrice(double payPrice);

}  // namespace FlowerSettleRules
}  // namespace mirevo
