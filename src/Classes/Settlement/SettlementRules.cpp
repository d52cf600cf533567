/*
 * Pure rules behind the checkout screens. They build the settlement and order parameters, sort
 * replies into accepted, refused or resultless, and step the coupon state through None, Checking
 * and Accepted. They also judge the address against a reference point and against the one shown,
 * trim and compose remarks, and match per-line remarks by SKU id and occurrence. Callers apply the
 * outcomes to the UI.
 */
#include "Classes/Settlement/SettlementRules.h"

#include <map>

#include "Common/CommonFunction.h"
#include "Common/CommonUtilityTable.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Distance.h"

namespace mirevo::SettlementRules {
namespace {

constexpr std::string_view kQuickTag = "[Korvo快点]";

bool isText(const Json& value, std::string_view text) { return value.is_string() && value.get<std::string>() == text; }

}  // namespace

Json settlementParams(const SettlementInputs& inputs) {
  Json params = Json::object();
  params["cartUuid"] = inputs.cartUuid;
  // Empty optional values are left out rather than sent as empty text; cartUuid is always sent.
  if (inputs.addressId && !inputs.addressId->empty()) params["addressId"] = *inputs.addressId;
  params["fromSource"] = "1";
  params["aging"] = 5;
  if (!inputs.storeId.empty()) params["storeId"] = inputs.storeId;
  if (inputs.couponCode && !inputs.couponCode->empty()) params["couponCode"] = *inputs.couponCode;
  return params;
}

Json settlementSpecialParams() { return Json{{"client", "mrv"}}; }

SettlementReply classifySettlementReply(const Json* reply) {
  SettlementReply out;
  if (!reply || !reply->is_object()) return out;
  out.msg = textOfValue(valueForKey(*reply, "msg"));
  // code must be the string "0"; a numeric 0 counts as refused.
  if (!isText(valueForKey(*reply, "code"), "0")) {
    out.kind = ReplyKind::Refused;
    return out;
  }
  const Json& result = valueForKey(*reply, "result");
  if (!result.is_object()) {
    out.kind = ReplyKind::NoResult;
    return out;
  }
  out.kind = ReplyKind::Accepted;
  out.result = result;
  return out;
}

std::optional<CouponState> startCheck(const CouponState& state, const std::string& typedCode) {
  (void)state;
  if (typedCode.empty()) return std::nullopt;
  return CouponState{CouponState::Phase::Checking, typedCode};
}

// Decides from the coupon phase and the reply whether to adopt the settlement, what to alert, and
// how to set the row; fields not set here keep their defaults.
CouponOutcome afterReply(const CouponState& state, ReplyKind kind, int32_t serviceCode,
                         const std::string& serviceMsg) {
  using Phase = CouponState::Phase;
  CouponOutcome out;
  out.next = state;
  const bool accepted = kind == ReplyKind::Accepted;
  const bool codeAccepted = serviceCode == SettlementInfoModel::kCouponAccepted;
  switch (state.phase) {
    case Phase::None:
      out.adoptSettlement = accepted;
      return out;
    case Phase::Checking:
      if (!accepted) {
        // A check that got no settlement ends: the row opens again, the
        // typed code stays.
        out.next = CouponState{};
        out.rowEnabled = true;
        return out;
      }
      out.alert = serviceMsg;
      // For example, a check of "ABC" answered with serviceCode 9 moves to Accepted, locks the row
      // and shows "ABC"; any other code alerts, resets the state and clears the row.
      if (codeAccepted) {
        out.next.phase = Phase::Accepted;
        out.adoptSettlement = true;
        out.rowEnabled = false;
        out.rowText = state.code;
      } else {
        out.next = CouponState{};
        out.rowText = "";
      }
      return out;
    case Phase::Accepted:
      // A failed reply under an accepted code changes nothing: the code and the last adopted
      // settlement stay.
      if (!accepted) return out;
      out.adoptSettlement = true;
      // Every settlement under the code carries the server's word on it.
      out.alert = serviceMsg;
      if (!codeAccepted) {
        // The settlement no longer takes the code: the prices shown are
        // without it, so the order must go without it too.
        out.next = CouponState{};
        out.rowEnabled = true;
        out.rowText = "";
      }
      return out;
  }
  return out;
}

bool isAddressTooFar(double limit, const SettlementAddressModel* address, const ReferencePoint& reference,
                     const DistanceFunction& distance) {
  if (!address) return false;
  const auto number = [](const std::string& text) { return doubleOfValue(Json(text)); };
  // The GPS pair is used when the reference came from GPS, otherwise the stored pair.
  const double fromLat = number(reference.isFromGps ? reference.gpsLatitude : reference.latitude);
  const double fromLng = number(reference.isFromGps ? reference.gpsLongitude : reference.longitude);
  const auto metres = distance(fromLat, fromLng, number(address->latitude), number(address->longitude));
  // A distance the function cannot give counts as too far, as does one strictly over the limit; a
  // distance exactly at the limit is allowed.
  return !metres || *metres > limit;
}

DistanceFunction platformDistance() {
  return [](double fromLat, double fromLng, double toLat, double toLng) {
    return sys::distanceBetween({fromLat, fromLng}, {toLat, toLng});
  };
}

bool addressDiffers(const AddressModel& current, const SettlementAddressModel* shown) {
  if (!shown) return true;
  // The id text is read as an integer to compare with the shown numeric id, while coordinates
  // compare as exact text, so "31.2" and "31.20" differ.
  return integerOfValue(Json(current.addressId.value_or(""))) != shown->addressID ||
         current.latitude.value_or("") != shown->latitude || current.longitude.value_or("") != shown->longitude;
}

void copyAddress(const AddressModel& current, SettlementAddressModel& into) {
  into.addressID = integerOfValue(Json(current.addressId.value_or("")));
  into.name = current.name.value_or("");
  into.mobile = current.mobile.value_or("");
  into.fullAddress = current.fullAddress.value_or("");
  into.latitude = current.latitude.value_or("");
  into.longitude = current.longitude.value_or("");
}

std::optional<std::string> remarkAfterEdit(std::string_view text, std::string_view language, bool hasMarkedText) {
  // While a Chinese keyboard has marked text, nothing is trimmed, so composition is not cut off.
  if (language == kChineseKeyboard && hasMarkedText) return std::nullopt;
  // A text over kRemarkLimit UTF-16 units is cut to its prefix of that many units; none means the
  // text is left alone.
  if (codec::utf16Units(text).size() <= kRemarkLimit) return std::nullopt;
  return codec::prefixOfUtf16Units(text, kRemarkLimit);
}

bool remarkChangeAllowed(std::string_view replacement) {
  return replacement.empty() || !CommonFunction::isContainsEmoji(replacement);
}

std::string displayName(std::string_view skuName) {
  // For example, "[Korvo快点]Milk" shows as "Milk"; a name with the tag anywhere but the start is
  // unchanged.
  if (skuName.starts_with(kQuickTag)) skuName.remove_prefix(kQuickTag.size());
  return std::string(skuName);
}

std::string getProductRemark(const SettlementWareList& lines) {
  std::string joined;
  for (const auto& line : lines) {
    // Only lines marked as remarked with non-empty text take part, each as "name:text", joined by
    // CRLF.
    if (!line || !line->isRemark || !line->remarkText || line->remarkText->empty()) continue;
    if (!joined.empty()) joined += "\r\n";
    joined += displayName(line->skuName) + ":" + *line->remarkText;
  }
  return joined;
}

std::string composeOrderRemark(const std::string& orderRemark, const std::string& productRemark) {
  // The order remark comes first, then the product remarks, separated by CRLF only when both
  // exist.
  if (!orderRemark.empty() && !productRemark.empty()) return orderRemark + "\r\n" + productRemark;
  return orderRemark.empty() ? productRemark : orderRemark;
}

// Lines match by SKU id and occurrence: the second line of SKU 7 in fresh gets the remark of the
// second line of SKU 7 in old, and extra fresh lines keep their own.
void carryRemarksOver(const SettlementWareList& old, SettlementWareList& fresh) {
  std::map<int64_t, std::vector<std::shared_ptr<SettlementWareInfoModel>>> byId;
  for (const auto& line : old) {
    if (line) byId[line->skuId].push_back(line);
  }
  std::map<int64_t, size_t> seen;
  for (const auto& line : fresh) {
    if (!line) continue;
    const size_t ordinal = seen[line->skuId]++;
    const auto it = byId.find(line->skuId);
    if (it == byId.end() || ordinal >= it->second.size()) continue;
    line->isRemark = it->second[ordinal]->isRemark;
    line->remarkText = it->second[ordinal]->remarkText;
  }
}

std::optional<LineKey> lineKeyAt(const SettlementWareList& lines, size_t index) {
  if (index >= lines.size() || !lines[index]) return std::nullopt;
  // The key is the SKU id plus the count of earlier lines with that id, so repeated lines of one
  // SKU stay distinct.
  LineKey key{lines[index]->skuId, 0};
  for (size_t i = 0; i < index; ++i) {
    if (lines[i] && lines[i]->skuId == key.skuId) ++key.ordinal;
  }
  return key;
}

// The inverse of lineKeyAt: counts lines of the SKU until the ordinal is reached, and gives null
// when there are fewer.
std::shared_ptr<SettlementWareInfoModel> lineFor(const SettlementWareList& lines, const LineKey& key) {
  size_t ordinal = 0;
  for (const auto& line : lines) {
    if (!line || line->skuId != key.skuId) continue;
    if (ordinal++ == key.ordinal) return line;
  }
  return nullptr;
}

bool mayOrderWithAddress(const SettlementAddressModel* address, bool shown) {
  // Needs an address with a non-zero id and the caller's shown flag.
  return address && address->addressID != 0 && shown;
}

Json submitOrderParams(const OrderInputs& inputs) {
  Json params = Json::object();
  // The address id goes as text, while the fixed delivery and pay types go as the number 1.
  params["addressId"] = std::to_string(inputs.addressId);
  params["produceStationNo"] = inputs.storeId;
  params["deliveryType"] = 1;
  params["orderPayType"] = 1;
  if (!inputs.remark.empty()) params["orderBuyerRemark"] = inputs.remark;
  params["unique"] = inputs.unique;
  params["signatureKey"] = inputs.signatureKey;
  params["orderAgingType"] = 0;
  params["orderInvoiceOpenMark"] = 2;
  // discountCode is sent whenever present, even if empty.
  if (inputs.discountCode) params["discountCode"] = *inputs.discountCode;
  return params;
}

OrderReply classifyOrderReply(const Json* reply) {
  OrderReply out;
  if (!reply || !reply->is_object()) return out;
  out.msg = textOfValue(valueForKey(*reply, "msg"));
  const Json& success = valueForKey(*reply, "success");
  // Placed needs both a text code "0" and a true success flag; failing either one gives Refused.
  if (!isText(valueForKey(*reply, "code"), "0") || !boolOfValue(success)) {
    out.kind = OrderReplyKind::Refused;
    return out;
  }
  out.kind = OrderReplyKind::Placed;
  out.orderId = valueForKey(valueForKey(*reply, "result"), "orderId");
  return out;
}

}  // namespace mirevo::SettlementRules
