#pragma once

#include <any>
#include <optional>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

// Posted with no object and the user info {"data": the error} for each
// error of reading or judging a main-gateway reply; the error travels as
// {"domain", "code", "message"}.
inline constexpr const char* kExceptionNotification = "ExceptionNotification";

void postExceptionNotification(const sys::Error& error);
// The delegate layer's form: posted with the object that met the error, and
// the error's own user information (when it has entries) as "userInfo" of
// the error.
void postExceptionNotification(const sys::Error& error, std::any object, const Json& errorUserInfo);
// The error a notification carries; nothing when it carries none.
std::optional<sys::Error> exceptionNotificationError(const sys::Notification& notification);

}  // namespace mirevo
