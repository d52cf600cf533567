#pragma once

#include <memory>

#include "Classes/Login/UserInfoModel.h"
#include "Classes/NetService/FacadeCall.h"
#include "Classes/Order/MyOrderInfoModel.h"
#include "Classes/Order/MyOrderListModel.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The web address the version check sends where a function id would go.
extern const sys::Setting kUpdateVersionUrl;

// The synchronous facade's order, user, feedback and version operations.
// Each blocks its (background) thread; the pin travels only in the extra
// query, except the feedback's, which the server reads as "createPin".
class QZNetServiceAccount {
 public:
  // "order/info": the order of "result" when "code" is 0, else none.
  static std::shared_ptr<MyOrderInfoModel> getOrderInfoByOrderId(const FacadeText& orderId,
                                                                 const FacadeText& pin);
  // "order/list" ("page" and "size"): the orders read by `orderListOf`.
  static QZNetJsonResponse<MyOrderListModel> getOrderListByPin(const FacadeText& pin, int page,
                                                               int pageSize);
  // The entries of "result"."orderListInfos" when "code" is 0, and the
  // top-level "count" (never the one inside "result") whatever the code.
  static QZNetJsonResponse<MyOrderListModel> orderListOf(const Json& reply);
  // "user/info": the figures of the whole reply, whatever its "code", so a
  // failure gives figures of nothing.
  static std::shared_ptr<UserInfoModel> getUserInfoByPin(const FacadeText& pin);
  // "user/addfeedback": "contact", "content" and "createPin" in the body.
  static Json addFeedBackByPin(const FacadeText& pin, const FacadeText& info,
                               const FacadeText& contactInfo);
  // Whether a newer version is out: the reply's "detail" when its "code"
  // is 0, else false.
  static bool updateVersion();
  static bool isNewerVersion(const Json& reply);
};

}  // namespace mirevo
