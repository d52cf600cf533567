// Any reply body through the readers of the session's older login,
// registration and WeChat replies and the response-cookie reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/Login/LegacyLoginRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  using namespace mirevo::legacy_login;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Json reply = Json::parse(text, nullptr, false);
  if (reply.is_discarded()) return 0;
  const auto login = readLoginReply(reply);
  // Only a non-empty "logInfo" list reads further.
  if (!login.hasLogInfo && (login.successHasContent || login.captcha || login.hasSubcode))
    std::abort();
  if (login.captcha && !login.captcha->is_object()) std::abort();
  const auto weChat = readWeChatReply(&reply);
  if (weChat.kind == WeChatOutcome::Kind::Finished && !weChat.thirdLoginInfo.is_object())
    std::abort();
  if (weChat.kind == WeChatOutcome::Kind::Registered &&
      weChat.registerUrl.find("&action=weixin") == std::string::npos)
    std::abort();
  const auto registration = readRegisterReply(reply);
  const auto cookie = responseCookieOf(reply);
  if (cookie && cookie->empty()) std::abort();
  (void)mobileRegistrationHeld(reply);
  return static_cast<int>((registration.info.size() + login.failure.size()) & 0);
}
