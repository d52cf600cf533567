#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/Address/AddressModel.h"
#include "Classes/Settlement/SettlementInfoModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The checkout's rules, apart from its screen.
namespace SettlementRules {

// --- the settlement request

struct SettlementInputs {
  std::string cartUuid;
  // The current address's id; none or empty sends no field.
  std::optional<std::string> addressId;
  std::string storeId;
  // The code under check or the accepted one; never a typed, unapplied code.
  std::optional<std::string> couponCode;
};
Json settlementParams(const SettlementInputs& inputs);
// The fields sent beside "body".
Json settlementSpecialParams();

// --- replies: a reply that is no object counts as no reply

enum class ReplyKind {
  NoReply,   // the request failed, or its body was no object
  Refused,   // "code" is not the text "0"
  NoResult,  // "code" "0" but "result" is no object
  Accepted,  // "code" "0" and an object "result"
};
struct SettlementReply {
  ReplyKind kind = ReplyKind::NoReply;
  std::string msg;
  // The "result" object when accepted.
  Json result;
};
SettlementReply classifySettlementReply(const Json* reply);

// --- the coupon code: what the row shows and what each request carries

struct CouponState {
  enum class Phase { None, Checking, Accepted };
  Phase phase = Phase::None;
  // The code under check, or the accepted one.
  std::string code;

  bool isUseCoupon() const { return phase != Phase::None; }
  // The "couponCode" a settlement request carries now.
  std::optional<std::string> requestCode() const {
    return phase == Phase::None ? std::nullopt : std::optional<std::string>(code);
  }
  // The "discountCode" an order carries: only an accepted code.
  std::optional<std::string> discountCode() const {
    return phase == Phase::Accepted ? std::optional<std::string>(code) : std::nullopt;
  }
};

// What a settlement reply does to the screen and the coupon row.
struct CouponOutcome {
  CouponState next;
  // Whether the reply's settlement becomes the one shown.
  bool adoptSettlement = false;
  std::optional<bool> rowEnabled;
  std::optional<std::string> rowText;
  // An alert with this message (the server's words on the code).
  std::optional<std::string> alert;
};
// The use button with the typed code: a check starts, or none for an empty
// code (the screen then asks for one).
std::optional<CouponState> startCheck(const CouponState& state, const std::string& typedCode);
// A reply of kind `kind`; `serviceCode` and `serviceMsg` are read from the
// accepted settlement.
CouponOutcome afterReply(const CouponState& state, ReplyKind kind, int32_t serviceCode,
                         const std::string& serviceMsg);

// --- the 300 m rule

using DistanceFunction = std::function<std::optional<double>(double fromLat, double fromLng, double toLat,
                                                               double toLng)>;
inline constexpr double kAddressDistanceLimit = 300.0;
// The reference point: the device position when the user's position is it,
// else the current delivery point.
struct ReferencePoint {
  bool isFromGps = false;
  std::string gpsLatitude, gpsLongitude;
  std::string latitude, longitude;
};
// Whether the address lies farther than `limit` metres from the reference
// point (exactly the limit is near). No address is not far; a distance that
// cannot be measured is far, so an unplaceable address is never shown as near.
bool isAddressTooFar(double limit, const SettlementAddressModel* address, const ReferencePoint& reference,
                     const DistanceFunction& distance);
// The platform's surface distance.
DistanceFunction platformDistance();

// --- the current address against the one the settlement shows

// Whether the current address differs (id, latitude, longitude) from the
// settlement's; the address list reposts its current row at every draw.
bool addressDiffers(const AddressModel& current, const SettlementAddressModel* shown);
// The settlement's address made from the current one.
void copyAddress(const AddressModel& current, SettlementAddressModel& into);

// --- remarks

inline constexpr size_t kRemarkLimit = 30;
inline constexpr const char* kChineseKeyboard = "zh-Hans";
// The text after the user's change: cut to 30 UTF-16 units on a code-point
// boundary, unless a "zh-Hans" composition is still marked. None leaves the
// text as it is.
std::optional<std::string> remarkAfterEdit(std::string_view text, std::string_view language, bool hasMarkedText);
// Whether a replacement may go in: not when it holds an emoji. Deletions pass.
bool remarkChangeAllowed(std::string_view replacement);

// The name a line shows: the express tag "[Korvo快点]" taken off its start.
std::string displayName(std::string_view skuName);
// The goods lines' remarks, "name:remark" joined by CRLF.
std::string getProductRemark(const SettlementWareList& lines);
// The order remark, then the goods lines' remarks, joined by CRLF; empty
// when neither has text.
std::string composeOrderRemark(const std::string& orderRemark, const std::string& productRemark);
// Carries the remarks of `old` lines over to `fresh` ones by SKU id, the
// n-th line of an id taking the n-th remark of that id.
void carryRemarksOver(const SettlementWareList& old, SettlementWareList& fresh);
// The line the editor holds, by SKU id and position among equal ids.
struct LineKey {
  int64_t skuId = 0;
  size_t ordinal = 0;
};
std::optional<LineKey> lineKeyAt(const SettlementWareList& lines, size_t index);
std::shared_ptr<SettlementWareInfoModel> lineFor(const SettlementWareList& lines, const LineKey& key);

// --- the order

inline constexpr const char* kNoAddressMessage = "请选择收货地址";
// Whether an order may go to the settlement's address: it has one (an id
// other than 0) and the checkout shows it. An address the distance rule
// hid was never seen by the shopper, so the order waits for one chosen.
bool mayOrderWithAddress(const SettlementAddressModel* address, bool shown);
inline constexpr const char* kRemarkRefused = "备注输入非法字符!";
struct OrderInputs {
  int64_t addressId = 0;
  std::string storeId;
  std::string remark;
  Json unique;
  std::string signatureKey;
  std::optional<std::string> discountCode;
};
Json submitOrderParams(const OrderInputs& inputs);

enum class OrderReplyKind { Placed, Refused, NoReply };
struct OrderReply {
  OrderReplyKind kind = OrderReplyKind::NoReply;
  std::string msg;
  // The new order's id, as the reply gave it.
  Json orderId;
};
OrderReply classifyOrderReply(const Json* reply);

}  // namespace SettlementRules
}  // namespace mirevo
