/*
 * Blocking calls to the main gateway. A call writes the body as JSON and signs the function id,
 * the "body=" text and the device id. It then posts the signature and client parameters as a form
 * to an address carrying the function id, the escaped body and any extra pairs, and parses the
 * reply. Calls started on the main thread are refused before any network work. The request*
 * variants turn every missing reply into the fallback object; the reply* variants return nothing
 * instead.
 */
#include "Common/NetworkCommon/QZNetService.h"

#include <algorithm>

#include "Common/JsonWriter.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "Common/NetworkCommon/URICode.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

constexpr const char* kQZNetServiceComponent = "QZNetService";
// The address without its query: the extra query carries the user's pin and
// the body the user's data, and neither belongs in a log line.
std::string loggedAddress(std::string_view url) { return std::string(url.substr(0, url.find('?'))); }

sys::HttpFields formOf(const Json& parameters) {
  sys::HttpFields form;
  if (!parameters.is_object()) return form;
  // Each value is turned into text by textOfValue. A parameter set that is not an object gives an
  // empty form.
  for (const auto& [name, value] : parameters.items()) form.emplace_back(name, textOfValue(value));
  return form;
}

}  // namespace

Json QZNetService::fallbackResult() {
  Json fallback = Json::object();
  fallback["code"] = 1;
  fallback["reason"] = "网络问题";
  return fallback;
}

std::string QZNetService::parametersToBodyURL(const Json& body) {
  // A body that is not an object is written as an empty object, so null gives "body={}".
  return "body=" + JsonWriter::write(body.is_object() ? body : Json::object());
}

std::string QZNetService::requestAddress(const std::string& functionId, const std::string& bodyJson,
                                         const std::optional<QueryPairs>& additionalParams) {
  const std::string gateway = mainGatewayUrl();
  // A gateway address ending in the function-id mark already has a query, so the body joins it
  // with "&"; otherwise "?" starts one.
  std::string address = gateway + functionId + (endsWithFunctionIdMark(gateway) ? "&" : "?");
  address += "body=" + URICode::escapeURIComponent(bodyJson);
  if (additionalParams) {
    for (const auto& [name, value] : *additionalParams)
      address += "&" + URICode::escapeURIComponent(name) + "=" + URICode::escapeURIComponent(value);
  }
  return address;
}

Json QZNetService::requestWithFunctionId(const std::string& functionId, const Json& body,
                                         const std::optional<QueryPairs>& additionalParams,
                                         bool showHUD, std::optional<sys::Error>* error) {
  (void)showHUD;  // the facade never shows anything
  // The fallback replaces every missing reply, so a caller of this variant can only tell a
  // transfer failure from an unparseable reply through `error`.
  return replyToFunctionId(functionId, body, additionalParams, error).value_or(fallbackResult());
}

std::optional<Json> QZNetService::replyToFunctionId(const std::string& functionId, const Json& body,
                                                    const std::optional<QueryPairs>& additionalParams,
                                                    std::optional<sys::Error>* error) {
  const std::string bodyJson = JsonWriter::write(body.is_object() ? body : Json::object());
  const std::string bodyText = "body=" + bodyJson;

  // The whole body text, "body=" included, is what the gateway signs.
  Json toSign = Json::object();
  toSign["functionId"] = functionId;
  // The signed body includes the "body=" prefix, while the address carries only the escaped JSON
  // text.
  toSign["body"] = bodyText;
  toSign["openudid"] = commonUtilityTable.sharedDeviceId();
  Json form = Json::object();
  if (const auto sign =
          SecurityManager::signWithDict(toSign, {"functionId", "body", "openudid"});
      sign && sign->is_object()) {
    form.update(*sign);
  }
  // Client parameters are merged after the signature, so a client field named like a signature
  // field replaces it.
  form.update(commonUtilityTable.clientDeviceParams());
  return replyToUrl(requestAddress(functionId, bodyJson, additionalParams), form, true, error);
}

std::optional<Json> QZNetService::readReply(std::string_view text, bool jsonGlobalWrapper) {
  // Parsed without exceptions: bad text comes back as a discarded value instead of throwing.
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded() || value.is_null()) return std::nullopt;
  // Without the wrapper flag, a scalar such as 5 or "ok" is rejected; a literal null is rejected
  // either way.
  if (!jsonGlobalWrapper && !value.is_structured()) return std::nullopt;
  return value;
}

Json QZNetService::requestUrl(const std::string& url, const Json& parameters, bool showHUD,
                              bool jsonGlobalWrapper, std::optional<sys::Error>* error) {
  (void)showHUD;  // the facade never shows anything
  return replyToUrl(url, parameters, jsonGlobalWrapper, error).value_or(fallbackResult());
}

std::optional<Json> QZNetService::replyToUrl(const std::string& url, const Json& parameters, bool jsonGlobalWrapper,
                                             std::optional<sys::Error>* error) {
  sys::Log::info(kQZNetServiceComponent, "Request URL: " + loggedAddress(url));
  // Waiting here would hold the main loop for up to kTimeoutSeconds, so the call fails at once
  // with an invalid-request error.
  if (sys::RunLoop::main().isMainThread()) {
    const sys::Error refused{sys::kHttpErrorDomain, sys::kHttpInvalidRequest,
                             "a blocking request may not run on the main thread"};
    sys::Log::error(kQZNetServiceComponent, "error: " + refused.message);
    if (error) *error = refused;
    return std::nullopt;
  }

  sys::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.form = formOf(parameters);
  request.timeout = sys::Seconds(kTimeoutSeconds);
  request.headers.emplace_back("User-Agent", BrisaNetWorkBase::userAgent());
  // Device ids and the user's pin travel here.
  request.carriesSecrets = true;
  const sys::HttpResult outcome = sys::HttpClient::shared().sendSync(request);

  std::optional<Json> reply;
  // `error` is set only for a transfer failure or the refusal above. A reply that arrives but does
  // not parse leaves it untouched.
  if (!outcome.ok()) {
    sys::Log::error(kQZNetServiceComponent, "error: " + outcome.error().message);
    if (error) *error = outcome.error();
  } else {
    reply = readReply(outcome->body, jsonGlobalWrapper);
  }
  if (!reply) sys::Log::error(kQZNetServiceComponent, "网络问题Request URL: " + loggedAddress(url));
  return reply;
}

int32_t QZNetService::countOf(const Json& reply) {
  const long long count = integerOfValue(valueForKey(reply, "count"));
  // The count is clamped before narrowing so a huge count cannot wrap; 5000000000 becomes
  // 2147483647.
  return static_cast<int32_t>(std::clamp<long long>(count, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace mirevo
