/*
 * Carries a request description from its start to its finish callback. startWithSetup files a
 * fresh worker under the request key, where createNetworkWithSetup silences any worker already
 * filed there. It then puts the callbacks on the description and hands the worker the dictionary
 * from buildUpParamsWithRequestSetup. The pin and device-token sources are process-wide behind one
 * mutex, while each client guards its own worker list. Envelope reading and the two signing
 * helpers stand apart from that flow.
 */
#include "Common/NetworkCommon/BrisaNetWork.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "Common/CommonUtilityTable.h"
#include "Common/NSStringMD5.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Log.h"

namespace mirevo {

// Read through value() at each body signature rather than cached here.
const sys::Setting kProductGatewaySignSalt{"PRODUCT_GATEWAY_SIGN_SALT", "K7Q2M9X4T1R8W3N6P5V0Z2H7J4L9C1B8"};

namespace {

constexpr const char* kBrisaNetWorkComponent = "BrisaNetWork";

// Process-wide providers shared by every client; they are set through the static setters and read
// by read().
struct Sources {
  std::mutex mutex;
  BrisaNetWork::TextSource pin;
  BrisaNetWork::TextSource deviceToken;
};

Sources& sources() {
  static Sources s;
  return s;
}

// The source is copied under the lock and called after it is released, so a provider that itself
// sets a source cannot deadlock on the non-recursive mutex; an unset source yields an empty text.
std::string read(BrisaNetWork::TextSource Sources::*which) {
  BrisaNetWork::TextSource source;
  {
    auto& s = sources();
    std::lock_guard lock(s.mutex);
    source = s.*which;
  }
  return source ? source() : std::string();
}

}  // namespace

const Json& BrisaEnvelope::result() const {
  static const Json kNothing;
  return reply ? valueForKey(*reply, "result") : kNothing;
}

BrisaEnvelope readBrisaEnvelope(const Json* reply) {
  BrisaEnvelope envelope;
  if (!reply || !reply->is_object()) return envelope;
  envelope.reply = reply;
  const Json& code = valueForKey(*reply, "code");
  // Only the text "0" counts: a numeric 0 or a missing code reads as failure.
  envelope.success = code.is_string() && code.get<std::string>() == "0";
  envelope.msg = textOfValue(valueForKey(*reply, "msg"));
  return envelope;
}

void BrisaNetWork::setPinSource(TextSource source) {
  auto& s = sources();
  std::lock_guard lock(s.mutex);
  s.pin = std::move(source);
}

void BrisaNetWork::setDeviceTokenSource(TextSource source) {
  auto& s = sources();
  std::lock_guard lock(s.mutex);
  s.deviceToken = std::move(source);
}

std::string BrisaNetWork::requestKey(const BrisaRequestSetup& setup) {
  // Address and function id are joined with no separator, and an empty params adds nothing, so
  // identical address, id and params always map to the same key; a failed JSON write or hash falls
  // back to "".
  std::string text = setup.serverURL + setup.functionId;
  if (!setup.params.empty()) text += commonUtilityTable.jsonStringFromDictionary(setup.params).value_or("");
  return commonUtilityTable.md5LowerHex(Json(text)).value_or("");
}

std::string BrisaNetWork::signKeyForBody(const Json& params) {
  // One writer for the body and its signature, so the gateway can check the
  // signature against the text it received.
  std::optional<std::string> body;
  // An empty object skips this line and signs as "{}", the same as any value that is neither
  // object nor array.
  if (params.is_object() && !params.empty()) body = commonUtilityTable.jsonStringFromDictionary(params);
  if (params.is_array()) body = commonUtilityTable.jsonStringFromArray(params);
  return NSStringMD5::MD5String(body.value_or("{}") + kProductGatewaySignSalt.value());
}

void BrisaNetWork::startWithSetup(const std::shared_ptr<BrisaRequestSetup>& setup,
                                  BrisaRequestSetup::FinishBlock didFinish,
                                  BrisaRequestSetup::CancelBlock didCancel) {
  // A null description returns at once, with no callback ever made.
  if (!setup) return;
  if (weak_from_this().expired()) {
    // Reports find their client through a weak reference; a client that no
    // std::shared_ptr owns would never hear back.
    sys::Log::error(kBrisaNetWorkComponent,
                    "a client must be owned by a std::shared_ptr: " + setup->functionId);
  }
  // The network type is empty exactly when there is no connection.
  if (commonUtilityTable.networkTypeName().empty()) {
    // Sent all the same: the HTTP client reports the failure.
    sys::Log::info(kBrisaNetWorkComponent, "无网络");
  }
  auto worker = createNetworkWithSetup(setup);
  // The callbacks must be on the description before sending, because the reports read finishBlock
  // from it.
  setup->finishBlock = std::move(didFinish);
  setup->cancelBlock = std::move(didCancel);
  worker->requestWithSetup(setup, buildUpParamsWithRequestSetup(*setup));
}

std::shared_ptr<BrisaNetWorkBase> BrisaNetWork::createNetworkWithSetup(
    const std::shared_ptr<BrisaRequestSetup>& setup) {
  // The worker holds the client only weakly; without a shared owner weak_from_this is empty and
  // every report is lost.
  auto worker = std::make_shared<BrisaNetWorkBase>(weak_from_this());
  const std::string key = requestKey(*setup);
  std::shared_ptr<BrisaNetWorkBase> replaced;
  {
    std::lock_guard lock(requestListMutex_);
    auto& slot = requestList_[key];
    // The slot is swapped under the lock, but the old worker is silenced after it is released, so
    // its own mutex is never taken while requestListMutex_ is held.
    replaced = std::exchange(slot, worker);
  }
  if (replaced) {
    // An identical request replaces the one filed before; the older one is
    // dropped and never calls back.
    sys::Log::debug(kBrisaNetWorkComponent,
                    "an identical request replaces the one still filed: " + setup->functionId);
    replaced->dropDelegate();
  }
  return worker;
}

Json BrisaNetWork::buildUpParamsWithRequestSetup(const BrisaRequestSetup& setup) const {
  // Starting from the caller's extra fields means the client fields written below replace any of
  // the same name.
  Json fields = setup.specialParams.is_object() ? setup.specialParams : Json::object();
  const auto& device = sys::DeviceInfo::current();

  if (setup.isMrvService) {
    if (const std::string pin = read(&Sources::pin); !pin.empty()) fields["mrvPin"] = pin;
  }
  // Only the exact text "POST" adds signKey; "post" goes unsigned.
  if (setup.reqeustMethod == "POST") fields["signKey"] = signKeyForBody(setup.params);
  fields["appName"] = getAppName();
  char scale[64];
  // "%f" prints six decimals: a scale of 2 becomes "2.000000".
  std::snprintf(scale, sizeof scale, "%f", device.screen().scale);
  fields["screen"] = scale;
  fields["partner"] = getChannel();
  fields["channel"] = getChannel();
  fields["platCode"] = getPlatForm();
  fields["platVersion"] = commonUtilityTable.systemVersionString();
  if (const std::string token = read(&Sources::deviceToken); !token.empty()) fields["deviceToken"] = token;
  fields["appVersion"] = sys::Bundle::mainBundle().shortVersion();
  fields["deviceId"] = device.identifierForVendor();
  fields["deviceModel"] = commonUtilityTable.deviceModelName();
  if (const std::string network = commonUtilityTable.networkTypeName(); !network.empty()) fields["networkType"] = network;

  Json params = Json::object();
  // An empty method becomes GET; other texts pass on unchanged, and the worker sends a form only
  // for "POST".
  params["method"] = setup.reqeustMethod.empty() ? std::string("GET") : setup.reqeustMethod;
  if (!setup.params.empty()) params["body"] = setup.params;
  if (!setup.serverURL.empty()) params["serverUrl"] = setup.serverURL;
  if (!setup.requestHeader.is_null()) params["requestHeader"] = setup.requestHeader;
  params["specialParams"] = std::move(fields);
  return params;
}

// Reports never remove entries, so finished workers are counted too.
size_t BrisaNetWork::requestCount() const {
  std::lock_guard lock(requestListMutex_);
  return requestList_.size();
}

void BrisaNetWork::cancel() {
  // The whole list is swapped out under the lock, so the cancels run without it and a start made
  // meanwhile files into the fresh list.
  std::map<std::string, std::shared_ptr<BrisaNetWorkBase>> dropped;
  {
    std::lock_guard lock(requestListMutex_);
    dropped.swap(requestList_);
  }
  const size_t count = dropped.size();
  for (auto& [key, worker] : dropped) {
    // The delegate is dropped before cancelling, so a report handled after this point finds no
    // receiver.
    worker->dropDelegate();
    worker->cancel();
  }
  sys::Log::info(kBrisaNetWorkComponent, "销毁了" + std::to_string(count) + "个请求");
}

void BrisaNetWork::networkDidSuccess(BrisaNetWorkBase&, const BrisaReport& report) {
  // A report without parsed data, without a description or without a finish callback is dropped
  // silently.
  if (!report.resultData || !report.requestSetupModel || !report.requestSetupModel->finishBlock) return;
  // Held locally: the callback may drop this client or start the same request again.
  const auto finish = report.requestSetupModel->finishBlock;
  finish(sys::Result<Json>(*report.resultData));
}

void BrisaNetWork::networkDidFail(BrisaNetWorkBase&, const BrisaReport& report) {
  if (!report.requestSetupModel || !report.requestSetupModel->finishBlock) return;
  const auto finish = report.requestSetupModel->finishBlock;
  // A value that came with the error (an empty "{}" reply) is not passed on.
  finish(sys::Result<Json>(report.error.value_or(
      sys::Error{sys::kHttpErrorDomain, sys::kHttpUnknownError, "unknow error"})));
}

std::optional<Json> BrisaNetWork::signWithSetup(const BrisaRequestSetup& setup) {
  // The text "{}" stands in when params has no "body", a null one or an empty text.
  Json body = "{}";
  if (const auto it = setup.params.find("body"); it != setup.params.end() && !it->is_null() &&
                                                  !(it->is_string() && it->get<std::string>().empty())) {
    body = *it;
  }
  Json openudid;
  // A missing "openudid" stays null in the signed dictionary.
  if (const auto it = setup.params.find("openudid"); it != setup.params.end()) openudid = *it;
  Json dict = Json::object();
  dict["functionId"] = setup.functionId;
  dict["body"] = body;
  dict["openudid"] = openudid;
  return SecurityManager::signWithDict(dict, {"functionId", "body", "openudid"});
}

}  // namespace mirevo
