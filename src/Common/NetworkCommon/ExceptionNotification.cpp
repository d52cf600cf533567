/*
 * Packs a sys::Error into a notification's user info under "data" and reads it back, so the
 * posting and observing sides share one layout.
 */
#include "Common/NetworkCommon/ExceptionNotification.h"

namespace mirevo {

void postExceptionNotification(const sys::Error& error) {
  // No object and null user info, so no "userInfo" member is added.
  postExceptionNotification(error, {}, nullptr);
}

void postExceptionNotification(const sys::Error& error, std::any object, const Json& errorUserInfo) {
  Json data = Json::object();
  data["domain"] = error.domain;
  data["code"] = error.code;
  data["message"] = error.message;
  // Added only for a non-empty object, so null or {} leaves the member out.
  if (errorUserInfo.is_object() && !errorUserInfo.empty()) data["userInfo"] = errorUserInfo;
  Json userInfo = Json::object();
  userInfo["data"] = std::move(data);
  sys::NotificationCenter::defaultCenter().post(kExceptionNotification, std::move(object),
                                                std::move(userInfo));
}

std::optional<sys::Error> exceptionNotificationError(const sys::Notification& notification) {
  if (!notification.userInfo.is_object()) return std::nullopt;
  const auto data = notification.userInfo.find("data");
  if (data == notification.userInfo.end() || !data->is_object()) return std::nullopt;
  const auto domain = data->find("domain");
  const auto code = data->find("code");
  const auto message = data->find("message");
  // Every field must be present and of the right type; a code stored as a float or a string yields
  // nothing.
  if (domain == data->end() || !domain->is_string() || code == data->end() ||
      !code->is_number_integer() || message == data->end() || !message->is_string()) {
    return std::nullopt;
  }
  return sys::Error{domain->get<std::string>(), code->get<int>(), message->get<std::string>()};
}

}  // namespace mirevo
