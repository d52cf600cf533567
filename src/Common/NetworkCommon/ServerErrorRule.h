#pragma once

#include <optional>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

inline constexpr const char* kServerReturnErrorDomain = "ServerReturnErrorDomain";
inline constexpr const char* kServerReturnErrorMessage = "服务器处理问题";

// The server-code rule shared by the exception manager and the main-gateway client:
// a reply's "code" whose integer value is 0 (also a missing code, a text without
// digits, or a value that is neither number nor text) is no error; any other value
// is an error of the server domain carrying that value.
std::optional<sys::Error> handleErrorWithCode(const Json& code);

}  // namespace mirevo
