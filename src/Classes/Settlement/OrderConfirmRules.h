#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/Address/AddressModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The rules of the order confirmation screen, apart from the screen.
struct OrderConfirmRules {
  // Whether the order needs the payment password: not yet known, no, yes.
  static constexpr int32_t kNeedUnknown = -1;
  static constexpr int32_t kNeedNo = 0;
  static constexpr int32_t kNeedYes = 1;
  // Whether the buyer has a payment password: not yet known, yes, no.
  static constexpr int64_t kPwdUnknown = 0;
  static constexpr int64_t kPwdSet = 1;
  static constexpr int64_t kPwdNone = 2;

  static constexpr const char* kUnknownRefusal = "无法确定您是否需要输入支付密码！";
  static constexpr const char* kNoPasswordRefusal = "您没有设置支付密码！";
  static constexpr const char* kEmptyPasswordRefusal = "请输入支付密码";
  static constexpr const char* kCannotSubmit = "暂时无法提交，稍后重试。";

  // The password row shows exactly when the order needs a password and the
  // buyer has one.
  static bool showsPasswordRow(int32_t needPayPwd, int64_t payPwdState) {
    return needPayPwd == kNeedYes && payPwdState == kPwdSet;
  }
  // Why a submission is refused, later rules overriding earlier ones; none
  // when it may go.
  static std::optional<std::string> refusal(int32_t needPayPwd, int64_t payPwdState, bool rowShown,
                                            const std::string& typedPassword);
  // Whether a tap refused because the password rule is not known asks
  // again for what would tell it: the order while the need is unknown, or
  // the password state while that is, each when its request is not under
  // way. Before the first load went nothing is asked for early.
  static bool asksAgain(bool loadWent, int32_t needPayPwd, bool orderUnderWay, int64_t payPwdState,
                        bool stateUnderWay) {
    if (!loadWent) return false;
    return (needPayPwd == kNeedUnknown && !orderUnderWay) || (payPwdState == kPwdUnknown && !stateUnderWay);
  }
  // The body of "order/submit": the password's MD5 (lower hex) only with a
  // password, "lnglatType" "1", and "lng"/"lat" from a location "lng_lat"
  // that splits into two parts or more.
  static Json submitBody(const std::string& password, const std::string& currentLocation);
  // The body of "order/getCurrentOrder": the address fields, "" for none.
  static Json orderBody(const AddressModel& address);
  // The placed order's id: a non-zero number at "orderId" (a text does not
  // count); none otherwise.
  static std::optional<int64_t> placedOrderId(const Json& result);
  // The text of a refused submission: the server's non-empty "message", or
  // the standard text.
  static std::string submitRefusalText(const Json& result);
  // The password state a "order/checkFundsPwdResult" reply gives; none when
  // it has no "result".
  static std::optional<int64_t> passwordState(const Json& reply);
};

}  // namespace mirevo
