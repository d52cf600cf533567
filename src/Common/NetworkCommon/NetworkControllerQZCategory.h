#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/NetworkAPI.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

// An error the delegate layer hands its delegates and posts: the error and
// its user information (the code-12 error names its "functionId").
struct NetworkControllerError {
  sys::Error error;
  Json userInfo = Json::object();

  friend bool operator==(const NetworkControllerError&, const NetworkControllerError&) = default;
};

// A reply as the delegate layer reads it.
struct DelegateReply {
  // The reply object: the parsed reply, or the deciphered "des" of a code
  // "6" reply; nothing when the reply did not parse.
  std::optional<Json> object;
  // The reply's "code" as text (a number read as its text); nothing when the
  // reply has none.
  std::optional<std::string> responseCode;
  std::optional<NetworkControllerError> error;
};

// The delegate layer's work on both sides of its driver, apart from the
// controller's state: the parameters of a description, and the reading and
// judging of a reply through the layer's own code table. Stateless.
class NetworkControllerQZCategory {
 public:
  // The parameters the driver sends for a description: nothing for function
  // type 0 (not sent); an error when a type-4 body cannot be enciphered
  // (no session key). Reads the session key and the affiliate context.
  static std::optional<sys::Result<NetworkAPIParams>> buildUpParamsWithRequestSetup(
      const QZRequestSetup& setup);

  // UTF-8 text beginning with "{" as an object, with "[" as a list; anything
  // else is the code-1 "无法解析JSON数据" error.
  static std::optional<Json> parserJsonWithData(std::string_view data,
                                                std::optional<sys::Error>& errorMsg);

  // The code table: nothing for "0"; the table's error for a known code
  // (code 12 carrying `functionId`); code 2 "未知错误" for any other code
  // or none.
  static std::optional<NetworkControllerError> errorForCode(const std::optional<std::string>& code,
                                                            const std::string& functionId);

  // Reads reply bytes: parses them, deciphers the "des" of a code "6" reply
  // with the session key and judges the code (that of the deciphered object
  // for "6"). A reply that does not parse gives its parse error.
  static DelegateReply readReply(std::string_view bytes, const std::string& functionId,
                                 const std::optional<std::string>& sessionKey);

  // Where a reply is cached: the request's address, and for a POST "&" and
  // the query-string form of the description's params.
  static std::string cacheKey(const sys::HttpRequest& request, const QZRequestSetup& setup);
};

}  // namespace mirevo
