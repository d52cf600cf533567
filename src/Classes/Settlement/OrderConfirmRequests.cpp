/*
 * Builds POST request setups that carry the login pin, and sorts gateway replies into three kinds.
 * `make` is called before a request starts, and `read` is called on the reply's parsed components.
 */
#include "Classes/Settlement/OrderConfirmRequests.h"

#include "Classes/Login/UserManager.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<RequestSetupModel> OrderConfirmRequests::make(const std::string& functionId, Json body,
                                                               PinPlace pinPlace) {
  const auto pin = UserManager::sharedUserManager().getUserPin();
  // No pin, or an empty one, yields no setup, so every caller must expect null.
  if (!pin || pin->empty()) return nullptr;
  auto setup = RequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = "POST";
  // A non-object body is replaced with an empty object, so the pin key can always be set on it.
  if (!body.is_object()) body = Json::object();
  if (pinPlace == PinPlace::Body) {
    body["pin"] = *pin;
  } else {
    setup->additionParams = Json{{"pin", *pin}};
  }
  setup->params = std::move(body);
  return setup;
}

OrderConfirmRequests::Reply OrderConfirmRequests::read(const std::optional<Json>& components) {
  Reply reply;
  if (!components || !commonUtilityTable.isDictionary(*components)) return reply;
  const Json& code = valueForKey(*components, "code");
  // Only the text "0" accepts: a numeric 0, another text or a missing code all count as a refusal.
  if (!code.is_string() || code.get<std::string>() != "0") {
    reply.kind = Reply::Kind::Refused;
    reply.msg = textOfValue(valueForKey(*components, "msg"));
    return reply;
  }
  reply.kind = Reply::Kind::Accepted;
  reply.result = valueForKey(*components, "result");
  return reply;
}

}  // namespace mirevo
