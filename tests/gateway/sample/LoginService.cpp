/*
 * Installs the product gateway's sign-in operations over the sample world's "accounts" and
 * "smsLogins" lists, and gives the login server the sample maker account. Every handler reads and
 * changes that data only inside world.locked. The calls build on each other in order:
 * "gw/getSMSToken" issues a token, a POST to "login/getMobileSign" must carry one, and that call
 * records the phone under "codesSent". "login/login" and "login/bindMobilePin" accept a phone only
 * once it is recorded there and "signKey" equals the sample code. "login/autoBind" needs a ticket
 * pin the login server issued.
 */
#include "tests/gateway/sample/LoginService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

using replies::bodyText;

// Writes two lower-case hex digits per digest byte, high nibble first: byte 0xA3 becomes "a3", so
// an MD5 gives 32 characters, the form the client sends its password in.
std::string lowerHexMd5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

// Only eleven ASCII digits with a leading '1' pass: "13800000000" does, while "+8613800000000"
// fails on its length.
bool isPhoneNumber(const std::string& text) {
  return text.size() == 11 && text[0] == '1' && std::all_of(text.begin(), text.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

// What is wrong with the device fields every sign-in carries in its body;
// the client's own fields beside the body are the gateway's to check.
std::vector<std::string> deviceFieldProblems(const GatewayCall& call) {
  // Gathers every problem rather than stopping at the first, so one refusal names them all.
  // deviceToken is judged by its length alone.
  std::vector<std::string> problems;
  if (bodyText(call, "deviceId").empty()) problems.push_back("deviceId is missing");
  if (bodyText(call, "platCode") != "ios") problems.push_back("platCode is not ios");
  if (bodyText(call, "platVersion") != "1.0") problems.push_back("platVersion is not 1.0");
  if (bodyText(call, "deviceToken").size() != 36) problems.push_back("deviceToken is not a UUID");
  return problems;
}

// Separates the problems with "; ": {"a", "b"} gives "a; b", and an empty list gives "".
std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// The pin of the account holding `value` under `key`, made when none does.
std::string accountPin(Json& data, const char* key, const std::string& value, const std::string& newPin) {
  // The first account with a matching value wins. A new account holds only its pin and that one
  // key, so the caller must hold the world lock while it runs.
  Json& accounts = data["accounts"];
  for (const auto& account : accounts) {
    if (account.value(key, "") == value) return account.value("pin", "");
  }
  accounts.push_back({{"pin", newPin}, {key, value}});
  return newPin;
}

}  // namespace

// A maker pin "abc" with no bound account gets the new account pin "mrv_abc".
std::string sample::accountPinOfMaker(Json& data, const std::string& makerPin) {
  return accountPin(data, "makerPin", makerPin, "mrv_" + makerPin);
}

void installLoginService(SamplePeers& peers) {
  // Overwrites any accounts and SMS records already in the world.
  peers.world.locked([](Json& data) {
    data["accounts"] = Json::array({{{"pin", sample::kAccountPin},
                                     {"mobile", sample::kPhone},
                                     {"makerPin", sample::kMakerPin}}});
    data["smsLogins"] = {{"tokens", Json::array()}, {"codesSent", Json::array()}};
  });
  peers.login.addAccount(sample::kMakerAccount, lowerHexMd5(sample::kMakerPassword), sample::kMakerPin);

  auto& gateway = peers.productGateway;
  SampleWorld& world = peers.world;
  gateway.on("gw/getSMSToken", [&world](const GatewayCall&) {
    const std::string token = world.locked([](Json& data) {
      Json& tokens = data["smsLogins"]["tokens"];
      // Numbers each token by how many were issued before it: the first is "smstoken-1", the
      // second "smstoken-2". Tokens are never removed, so every issued one stays valid.
      std::string made = "smstoken-" + std::to_string(tokens.size() + 1);
      tokens.push_back(made);
      return made;
    });
    return replies::success(token);
  });
  gateway.on("login/getMobileSign", [&world](const GatewayCall& call) {
    const std::string mobile = bodyText(call, "mobile");
    const std::string token = call.field("token").value_or("");
    if (!isPhoneNumber(mobile)) return replies::refuse("mobile is not a phone number");
    if (call.body && call.body->contains("token"))
      return replies::refuse("token travels inside the body");
    // The login overlay posts with a token; the bind-phone overlay asks by GET without one.
    const bool needsToken = call.raw.method == "POST";
    return world.locked([&](Json& data) {
      Json& logins = data["smsLogins"];
      const Json& tokens = logins["tokens"];
      // A GET skips this check. A POST without the token field looks up an empty token.
      if (needsToken && std::find(tokens.begin(), tokens.end(), Json(token)) == tokens.end()) {
        return replies::refuse("token is unknown");
      }
      // The code is always the sample one.
      logins["codesSent"].push_back(mobile);
      return replies::success(nullptr);
    });
  });
  gateway.on("login/login", [&world](const GatewayCall& call) {
    auto problems = deviceFieldProblems(call);
    // A token sent as a field beside the body is refused even when the device fields are correct.
    if (call.field("token")) problems.push_back("a sign-in carries a token");
    if (!problems.empty()) return replies::refuse(joined(problems));
    const std::string mobile = bodyText(call, "mobile");
    return world.locked([&](Json& data) {
      const Json& sent = data["smsLogins"]["codesSent"];
      // A phone never sent a code and a wrong code get the same message. A phone not seen before
      // gets a new account with pin "mrv_" plus the number.
      if (std::find(sent.begin(), sent.end(), Json(mobile)) == sent.end() ||
          bodyText(call, "signKey") != sample::kSmsCode) {
        return replies::refuse("验证码错误");
      }
      return replies::success(accountPin(data, "mobile", mobile, "mrv_" + mobile));
    });
  });
  gateway.on("login/autoBind", [&peers](const GatewayCall& call) {
    const auto problems = deviceFieldProblems(call);
    if (!problems.empty()) return replies::refuse(joined(problems));
    const std::string ticketPin = bodyText(call, "pin");
    // An empty ticket from the login server means it never issued this pin.
    if (ticketPin.empty() || peers.login.ticketFor(ticketPin).empty())
      return replies::refuse("绑定失败");
    return replies::success(
        peers.world.locked([&](Json& data) { return sample::accountPinOfMaker(data, ticketPin); }));
  });
  gateway.on("login/bindMobilePin", [&peers](const GatewayCall& call) {
    const std::string mobile = bodyText(call, "mobile");
    const std::string ticketPin = bodyText(call, "qzPin");
    // Refusals come in this order: method, phone, ticket, code.
    if (call.raw.method != "GET") return replies::refuse("binding is a GET");
    if (!isPhoneNumber(mobile)) return replies::refuse("mobile is not a phone number");
    if (ticketPin.empty() || peers.login.ticketFor(ticketPin).empty())
      return replies::refuse("绑定失败");
    return peers.world.locked([&](Json& data) {
      const Json& sent = data["smsLogins"]["codesSent"];
      if (std::find(sent.begin(), sent.end(), Json(mobile)) == sent.end() ||
          bodyText(call, "signKey") != sample::kSmsCode) {
        return replies::refuse("验证码错误");
      }
      // Sets the number on every account whose makerPin matches. When none match, it still answers
      // success and changes nothing, and unlike autoBind it makes no account.
      for (auto& account : data["accounts"]) {
        if (account.value("makerPin", "") == ticketPin) account["mobile"] = mobile;
      }
      return replies::success(nullptr);
    });
  });
  // The agreement page is registered once at install, and every call gets the same answer.
  gateway.answer("gw/getRegister", peers.pictures.addPage(sample::kAgreementPath, "Mirevo用户协议",
                                                         "欢迎使用Mirevo。注册即表示您同意本协议的全部条款。"));
}

}  // namespace mirevo::testing
