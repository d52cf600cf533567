/*
 * Account operations on the facade: order details and the order list, user info, feedback and the
 * version check. Each one builds a single FacadeCall, sends it blocking and reads the reply,
 * treating a non-zero "code" as a failure.
 */
#include "Classes/NetService/QZNetServiceAccount.h"

#include "platform/sys/Bundle.h"

namespace mirevo {

const sys::Setting kUpdateVersionUrl{"UPDATE_VERSION_URL", "https://update.mirevo.com/app/version"};

std::shared_ptr<MyOrderInfoModel> QZNetServiceAccount::getOrderInfoByOrderId(const FacadeText& orderId,
                                                                            const FacadeText& pin) {
  // Null unless the reply's code is 0.
  return modelOfResult<MyOrderInfoModel>(
      FacadeCall("order/info").field("orderId", orderId).queryPair("pin", pin).send());
}

QZNetJsonResponse<MyOrderListModel> QZNetServiceAccount::getOrderListByPin(const FacadeText& pin, int page,
                                                                         int pageSize) {
  // Page and size go as decimal texts, so page 2 is sent as "2", and the pin goes in the query.
  return orderListOf(
      FacadeCall("order/list").field("page", page).field("size", pageSize).queryPair("pin", pin).send());
}

QZNetJsonResponse<MyOrderListModel> QZNetServiceAccount::orderListOf(const Json& reply) {
  std::vector<std::shared_ptr<MyOrderListModel>> orders;
  // Orders are read only from a zero-code reply whose "orderListInfos" is a list; the total comes
  // from countOf whatever the code.
  if (integerOfValue(valueForKey(reply, "code")) == 0) {
    const Json& entries = valueForKey(valueForKey(reply, "result"), "orderListInfos");
    if (entries.is_array()) {
      for (const Json& entry : entries) orders.push_back(MyOrderListModel::initWithJsonDictionary(entry));
    }
  }
  QZNetJsonResponse<MyOrderListModel> response;
  response.totalNum = QZNetService::countOf(reply);
  response.itemArray = std::move(orders);
  return response;
}

std::shared_ptr<UserInfoModel> QZNetServiceAccount::getUserInfoByPin(const FacadeText& pin) {
  // The whole reply, not its "result", is given to the model, and the code is not checked.
  return UserInfoModel::initWithJsonDictionary(
      FacadeCall("user/info").queryPair("pin", pin).send());
}

Json QZNetServiceAccount::addFeedBackByPin(const FacadeText& pin, const FacadeText& info,
                                           const FacadeText& contactInfo) {
  // Unset texts are left out of the body.
  return FacadeCall("user/addfeedback")
      .field("contact", contactInfo)
      .field("content", info)
      .field("createPin", pin)
      .send();
}

bool QZNetServiceAccount::updateVersion() {
  // The version check's function id is this setting's value rather than a facade path.
  FacadeCall call(kUpdateVersionUrl.value());
  call.field("version", sys::Bundle::mainBundle().shortVersion());
  return isNewerVersion(call.send());
}

bool QZNetServiceAccount::isNewerVersion(const Json& reply) {
  // Counts as newer only for a zero code with a true "detail".
  if (integerOfValue(valueForKey(reply, "code")) != 0) return false;
  return boolOfValue(valueForKey(reply, "detail"));
}

}  // namespace mirevo
