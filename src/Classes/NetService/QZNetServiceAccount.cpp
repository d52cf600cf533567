#include "Classes/NetService/QZNetServiceAccount.h"

#include "platform/sys/Bundle.h"

namespace mirevo {

const sys::Setting kUpdateVersionUrl{"UPDATE_VERSION_URL", "https://update.mirevo.com/app/version"};

FacadeCall QZNetServiceAccount::orderInfoCall(const FacadeText& orderId, const FacadeText& pin) {
  FacadeCall call("order/info");
  call.field("orderId", orderId).queryPair("pin", pin);
  return call;
}

FacadeCall QZNetServiceAccount::orderListCall(const FacadeText& pin, int page, int pageSize) {
  FacadeCall call("order/list");
  call.field("page", page).field("size", pageSize).queryPair("pin", pin);
  return call;
}

std::shared_ptr<UserInfoModel> QZNetServiceAccount::getUserInfoByPin(const FacadeText& pin) {
  return UserInfoModel::initWithJsonDictionary(
      FacadeCall("user/info").queryPair("pin", pin).send());
}

Json QZNetServiceAccount::addFeedBackByPin(const FacadeText& pin, const FacadeText& info,
                                           const FacadeText& contactInfo) {
  return FacadeCall("user/addfeedback")
      .field("contact", contactInfo)
      .field("content", info)
      .field("createPin", pin)
      .send();
}

bool QZNetServiceAccount::updateVersion() {
  FacadeCall call(kUpdateVersionUrl.value());
  call.field("version", sys::Bundle::mainBundle().shortVersion());
  return isNewerVersion(call.send());
}

bool QZNetServiceAccount::isNewerVersion(const Json& reply) {
  if (integerOfValue(valueForKey(reply, "code")) != 0) return false;
  return boolOfValue(valueForKey(reply, "detail"));
}

}  // namespace mirevo
