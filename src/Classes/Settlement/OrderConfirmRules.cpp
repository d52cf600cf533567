/*
 * Holds the confirmation screen's rules as pure functions: the password checks, the submit and
 * order bodies, and reading the order id, refusal text and password state from replies. Nothing
 * here keeps state; the screen passes its own values in on each call.
 */
#include "Classes/Settlement/OrderConfirmRules.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::optional<std::string> OrderConfirmRules::refusal(int32_t needPayPwd, int64_t payPwdState, bool rowShown,
                                                      const std::string& typedPassword) {
  std::optional<std::string> text;
  // Each later check overwrites the text, so the empty-password refusal wins over the others. For
  // example, need yes with state none and the row hidden gives the no-password text.
  if (needPayPwd == kNeedUnknown || payPwdState == kPwdUnknown) text = kUnknownRefusal;
  if (needPayPwd == kNeedYes && payPwdState == kPwdNone) text = kNoPasswordRefusal;
  if (rowShown && typedPassword.empty()) text = kEmptyPasswordRefusal;
  return text;
}

Json OrderConfirmRules::submitBody(const std::string& password, const std::string& currentLocation) {
  Json body = Json::object();
  if (!password.empty()) {
    // When hashing yields nothing, the password key is left out of the body.
    if (const auto digest = commonUtilityTable.md5LowerHex(Json(password))) body["userPayPWD"] = *digest;
  }
  body["lnglatType"] = "1";
  if (currentLocation.empty()) return body;
  const auto separator = currentLocation.find('_');
  if (separator == std::string::npos) return body;
  // Only the first two parts are used: "116.4_39.9_x" gives lng "116.4" and lat "39.9". A location
  // without '_' adds neither key.
  const auto next = currentLocation.find('_', separator + 1);
  body["lng"] = currentLocation.substr(0, separator);
  body["lat"] = currentLocation.substr(separator + 1, next == std::string::npos ? std::string::npos : next - separator - 1);
  return body;
}

Json OrderConfirmRules::orderBody(const AddressModel& address) {
  const auto text = [](const AddressModel::Text& value) { return value.value_or(""); };
  return Json{{"id", text(address.addressId)},         {"name", text(address.name)},
              {"mobile", text(address.mobile)},        {"provinceId", text(address.provinceId)},
              {"cityId", text(address.cityId)},        {"countyId", text(address.countyId)},
              {"townId", text(address.townId)},        {"fullAddress", text(address.fullAddress)},
              {"addressDetail", text(address.addressDetail)}, {"longitude", text(address.longitude)},
              {"latitude", text(address.latitude)},    {"coord_type", text(address.coord_type)}};
}

std::optional<int64_t> OrderConfirmRules::placedOrderId(const Json& result) {
  const Json& id = valueForKey(result, "orderId");
  // A text id such as "123" is not a number and gives none.
  if (!id.is_number()) return std::nullopt;
  const long long value = integerOfValue(id);
  if (value == 0 && doubleOfValue(id) == 0) return std::nullopt;
  return value;
}

std::string OrderConfirmRules::submitRefusalText(const Json& result) {
  const Json& message = valueForKey(result, "message");
  return commonUtilityTable.isNonEmptyString(message) ? message.get<std::string>() : kCannotSubmit;
}

std::optional<int64_t> OrderConfirmRules::passwordState(const Json& reply) {
  if (!commonUtilityTable.isDictionary(reply) || !reply.contains("result")) return std::nullopt;
  const Json& result = reply["result"];
  // A true boolean or any non-zero number means a password is set. False, zero, null or a text all
  // read as no password.
  const bool yes = result.is_boolean() ? result.get<bool>() : (result.is_number() && doubleOfValue(result) != 0);
  return yes ? kPwdSet : kPwdNone;
}

}  // namespace mirevo
