/*
 * Turns a request description into the parameters its driver sends, and turns reply bytes back
 * into an object and an error. On the way out, the body text may be enciphered with the session
 * key, the client and affiliate fields are merged in, and the body is signed after enciphering. On
 * the way in, the text is parsed, a code "6" reply has its "des" deciphered, and the chosen code
 * is judged against the table below. Nothing is kept between calls; the session key and the
 * affiliate context are read from their shared managers on each call.
 */
#include "Common/NetworkCommon/NetworkControllerQZCategory.h"

#include <array>
#include <utility>

#include "Common/CommonUtilityTable.h"
#include "Common/JsonWriter.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/NetworkCommon/CPACPSManager.h"
#include "Common/NetworkCommon/DES.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "Common/NetworkCommon/ServerErrorRule.h"
#include "Common/URLQueryEncoder.h"
#include "Common/codec/Utf8.h"

namespace mirevo {
namespace {

// One row of the reply-code table: the code as it appears in the reply text, the numeric code of
// the error made from it, and the error's message. The scan in errorForCode compares only `code`,
// so a reply matches a row only by its exact text.
struct CodeEntry {
  const char* code;
  int errorCode;
  const char* message;
};

// The layer's own texts per reply code.
constexpr std::array<CodeEntry, 13> kCodeTable{{
    {"-1", -1, "系统错误"},
    {"-2", -2, "网络异常"},
    {"1", 1, "参数错误"},
    {"2", 2, "未知错误"},
    {"3", 3, "用户没有登录"},
    {"4", 4, "非法登录"},
    {"7", 7, "加密失败"},
    {"8", 8, "需要key"},
    {"9", 9, "没有生成指纹。需要先调用key接口得到指纹"},
    {"10", 10, "envelopeKey错误"},
    {"11", 11, "解密失败"},
    {"12", 12, "需要修改加密状态"},
    {"20", 20, "登记访问时，该设备没有注册。需要调用注册接口"},
}};

// Values of the description's functionType. 0 means the description is never sent, and 4 means its
// body is enciphered; any other value sends the body as plain text.
constexpr int kFunctionModeNotSent = 0;
constexpr int kFunctionModeEnciphered = 4;

// The reply's "code" as text: a text as it is, a number as its text.
std::optional<std::string> codeOf(const Json& object) {
  const Json& code = valueForKey(object, "code");
  if (code.is_string() || code.is_number()) return textOfValue(code);
  return std::nullopt;
}

// The body text: a list or a dictionary as its JSON text, a text as it is.
std::string bodyTextOf(const Json& params) {
  // A dictionary or list is written out as JSON text. Any other value, such as a number or null,
  // gives an empty body.
  if (params.is_structured()) return JsonWriter::write(params);
  if (params.is_string()) return params.get<std::string>();
  return {};
}

Json specialParamsOf(const QZRequestSetup& setup, bool enciphered) {
  // The device fields are the base, so every later assignment overrides them. The extra parameters
  // are merged last and win over any field of the same name, "encrypted" included.
  Json fields = commonUtilityTable.clientDeviceParams();
  if (setup.isUseQZAppClientVersion) fields["clientVersion"] = commonUtilityTable.requestSdkVersion();
  auto& affiliate = CPACPSManager::sharedCPACPSManager();
  if (const Json context = affiliate.handleOpenURLContext();
      setup.handleOpenURL && context.is_object() && !context.empty()) {
    // The usid is added only when the description asks for the opened-URL context, that context is
    // a non-empty object, and the manager has a usid.
    if (const auto usid = affiliate.usid()) fields["usid"] = *usid;
  }
  // The mark is only added when there are already fields to mark, so an empty field set stays
  // empty.
  if (enciphered && !fields.empty()) fields["encrypted"] = "true";
  if (setup.additionParams.is_object()) {
    for (const auto& [name, value] : setup.additionParams.items()) fields[name] = value;
  }
  return fields;
}

}  // namespace

std::optional<sys::Result<NetworkAPIParams>> NetworkControllerQZCategory::buildUpParamsWithRequestSetup(
    const QZRequestSetup& setup) {
  // Type 0 gives nothing at all, which is not an error: the caller sends nothing and has no
  // failure to report.
  if (setup.functionType == kFunctionModeNotSent) return std::nullopt;
  NetworkAPIParams params;
  // The body text is fixed before enciphering, so the cipher works on the JSON text and the
  // signature below sees the enciphered text.
  params.body = bodyTextOf(setup.params);
  const bool enciphered = setup.functionType == kFunctionModeEnciphered;
  if (enciphered) {
    const auto key = SecurityManager::sharedSecurityManager().sessionKey();
    // Without a session key no enciphered body can be made, so the build fails with a DES-domain
    // error instead of sending plain text.
    if (!key) {
      return sys::Result<NetworkAPIParams>(
          sys::Error{kDESErrorDomain, 0, "no session key to encipher the body with"});
    }
    auto cipher = DES::doCipher(params.body, *key, DES::kEncrypt);
    if (!cipher.ok()) return sys::Result<NetworkAPIParams>(cipher.error());
    params.body = std::move(cipher).value();
  }
  params.synchronous = setup.synchronous;
  params.method = setup.reqeustMethod.empty() ? std::string("GET") : setup.reqeustMethod;
  if (!setup.functionId.empty()) params.functionId = setup.functionId;
  if (!setup.identifier.empty()) params.identifier = setup.identifier;
  if (!setup.serverURL.empty()) params.url = setup.serverURL;
  params.progress = setup.progressView;
  if (setup.requestHeader.is_object() && !setup.requestHeader.empty())
    params.requestHeader = setup.requestHeader;
  if (setup.specialParams) params.specialParams = specialParamsOf(setup, enciphered);
  // Signing needs both a sign block and a function id. A block that returns nothing, or a
  // non-object, leaves the parameters unsigned.
  if (setup.signBlock && !setup.functionId.empty()) {
    Json toSign = Json::object();
    toSign["functionId"] = setup.functionId;
    toSign["body"] = params.body;  // exactly as it is sent
    if (const auto sign = setup.signBlock(toSign); sign && sign->is_object()) params.sign = *sign;
  }
  return sys::Result<NetworkAPIParams>(std::move(params));
}

std::optional<Json> NetworkControllerQZCategory::parserJsonWithData(
    std::string_view data, std::optional<sys::Error>& errorMsg) {
  const sys::Error unreadable{kParserJsonErrorDomain, 1, "无法解析JSON数据"};
  // The first byte decides the reading, so leading whitespace fails: " {}" is rejected here with
  // the code-1 error before any parser runs.
  if (data.empty() || !codec::isValidUtf8(data) || (data.front() != '{' && data.front() != '[')) {
    errorMsg = unreadable;
    return std::nullopt;
  }
  auto parsed = data.front() == '{' ? commonUtilityTable.dictionaryFromJsonString(data)
                                    : commonUtilityTable.arrayFromJsonString(data);
  if (!parsed.ok()) {
    errorMsg = parsed.error();
    return std::nullopt;
  }
  return std::move(parsed).value();
}

std::optional<NetworkControllerError> NetworkControllerQZCategory::errorForCode(
    const std::optional<std::string>& code, const std::string& functionId) {
  // An absent code equals neither "0" nor any table entry, so it falls through to the
  // unknown-error result below.
  if (code == "0") return std::nullopt;
  for (const auto& entry : kCodeTable) {
    if (code != entry.code) continue;
    NetworkControllerError error{{kServerReturnErrorDomain, entry.errorCode, entry.message}};
    // Only the code-12 error carries the function id in its user information.
    if (entry.errorCode == 12) error.userInfo["functionId"] = functionId;
    return error;
  }
  // Codes outside the table become code 2. For example, "5" yields the code-2 unknown error.
  return NetworkControllerError{{kServerReturnErrorDomain, 2, "未知错误"}};
}

DelegateReply NetworkControllerQZCategory::readReply(std::string_view bytes,
                                                     const std::string& functionId,
                                                     const std::optional<std::string>& sessionKey) {
  DelegateReply reply;
  std::optional<sys::Error> parseError;
  reply.object = parserJsonWithData(bytes, parseError);
  if (!reply.object) {
    // The default keeps a reply that has no object from also having no error, should the parser
    // leave `parseError` empty.
    reply.error = NetworkControllerError{parseError.value_or(sys::Error{kParserJsonErrorDomain, 1, "无法解析JSON数据"})};
    return reply;
  }
  reply.responseCode = codeOf(*reply.object);
  std::optional<std::string> judged = reply.responseCode;
  const Json& des = valueForKey(*reply.object, "des");
  // If deciphering or the inner parse fails, the outer object and code "6" stay in place. "6" is
  // not in the table, so the reply is judged as the code-2 unknown error.
  if (reply.responseCode == "6" && des.is_string() && sessionKey) {
    // The enciphered reply is judged by the code it holds.
    if (auto plain = DES::doCipher(des.get<std::string>(), *sessionKey, DES::kDecrypt); plain.ok()) {
      if (auto inner = commonUtilityTable.dictionaryFromJsonString(plain.value()); inner.ok()) {
        reply.object = std::move(inner).value();
        judged = codeOf(*reply.object);
      }
    }
  }
  // A reply whose judged code is "0" (the outer one, or for "6" the inner one) ends with no error.
  reply.error = errorForCode(judged, functionId);
  return reply;
}

std::string NetworkControllerQZCategory::cacheKey(const sys::HttpRequest& request,
                                                  const QZRequestSetup& setup) {
  // A GET is keyed by its address alone. A POST adds its params, so two POSTs to one address with
  // different params are cached apart.
  if (request.method != "POST") return request.url;
  return request.url + "&" + URLQueryEncoder::queryString(setup.params);
}

}  // namespace mirevo
