/*
 * Carries one login command through a single HTTP exchange. The caller's thread copies the request
 * state; a global-queue task then builds the TLV message, wraps it, posts it synchronously, times
 * it on the monotonic clock, unwraps and decodes the reply, and calls back. The random key chosen
 * while wrapping stays in a member so the same task can decipher the reply. Exchanges given a
 * response callback end by starting a login report service that carries the task's copy of the
 * state.
 */
#include "loginlib/VQLoginServiceBase.h"

#include <chrono>
#include <cmath>

#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginClientService.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginServices.h"
#include "loginlib/VQLoginTLVDecoder.h"
#include "loginlib/VQLoginTLVHeader.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Log.h"

namespace mirevo {
namespace {

constexpr const char* kLogComponent = "loginlib";
constexpr auto kTimeout = sys::Seconds(15);

bool isReport(int32_t serviceType) {
  // Both report types travel as plain Base64 in both directions, skipping the cipher and its key.
  return serviceType == kVQLoginReportServiceType || serviceType == kVQLoginOnlineReportServiceType;
}

// An address the HTTP client can take: an http or https scheme and a host.
bool isUsableUrl(const std::string& url) {
  for (const char* scheme : {"https://", "http://"}) {
    const std::string prefix(scheme);
    if (url.compare(0, prefix.size(), prefix) == 0) {
      return url.size() > prefix.size() && url[prefix.size()] != '/';
    }
  }
  return false;
}

// Seconds on the monotonic clock: a step of the calendar clock during an
// exchange must not give the login report a negative or huge elapsed time.
double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

sys::Error vqloginError(int code) {
  // Three codes get their own message; any other code, kVQLoginErrorBadReply included, becomes
  // BadReply with the generic message.
  switch (code) {
    case kVQLoginErrorNoRequest: return {kVQLoginErrorDomain, code, "网络请求失败，请检查您的网络设置!"};
    case kVQLoginErrorTransport: return {kVQLoginErrorDomain, code, "网络在开小差，检查后再试吧!"};
    case kVQLoginErrorBusy: return {kVQLoginErrorDomain, code, "系统繁忙，请稍后再试!"};
    default: return {kVQLoginErrorDomain, kVQLoginErrorBadReply, "矮油，程序出错了!"};
  }
}

VQLoginServiceBase::VQLoginServiceBase(std::shared_ptr<VQLoginSharedTLVInfo> tlvInfo, int16_t mainCmd,
                                       int16_t subCmd, int32_t serviceType)
    : tlvInfo_(std::move(tlvInfo)), mainCmd_(mainCmd), subCmd_(subCmd), serviceType_(serviceType) {}

void VQLoginServiceBase::serviceWithService(const std::shared_ptr<VQLoginClientService>& service) {
  if (!service) return;
  // The development host serves all three paths; production sends commands to the server and both
  // reports to the monitor host.
  if (service->isDevelop()) {
    const std::string host = kVQLoginDevelopUrl.value();
    loginURL_ = host + "/applogin_v2";
    loginReportURL_ = host + "/login_report";
    onlineReportURL_ = host + "/online_report";
  } else {
    loginURL_ = kVQLoginServerUrl.value() + "/applogin_v2";
    const std::string monitor = kVQLoginMonitorUrl.value();
    loginReportURL_ = monitor + "/login_report";
    onlineReportURL_ = monitor + "/online_report";
  }
}

void VQLoginServiceBase::encodeTLVS(VQLoginTLVEncoder&) {}

VQLoginBytes VQLoginServiceBase::requestData(const VQLoginTLVInfo& info) {
  VQLoginTLVEncoder encoder(info);
  encoder.pushHeader();
  encodeTLVS(encoder);
  // The length is patched in after the fields are pushed, when it is known; above 32767 it keeps
  // its uint16 bit pattern, so 40000 is stored as -25536.
  encoder.buffer.replaceWithInt16(static_cast<int16_t>(static_cast<uint16_t>(encoder.getLength())),
                                  VQLoginTLVHeader::kLenOffset);
  encoder.buffer.replaceWithInt16(mainCmd_, VQLoginTLVHeader::kMainCmdOffset);
  encoder.buffer.replaceWithInt16(subCmd_, VQLoginTLVHeader::kSubCmdOffset);
  return encoder.takeData();
}

std::optional<sys::HttpRequest> VQLoginServiceBase::getRequestFromRequestData(const VQLoginBytes& data,
                                                                              const std::string& url,
                                                                              int32_t serviceType) {
  if (!isUsableUrl(url)) return std::nullopt;
  std::string body;
  if (isReport(serviceType)) {
    body = VQLoginBase64::base64StringFromData(data, kVQLoginBase64MessageFlags);
  } else {
    // A fresh key for each command request, kept in the member because runExchange deciphers the
    // reply under it.
    cryptKey_ = VQLoginRequestCryptor::getRandomKey();
    auto enciphered = VQLoginRequestCryptor::encryptMsg(data, cryptKey_);
    if (!enciphered) return std::nullopt;
    body = std::move(*enciphered);
  }
  sys::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.headers = {
      {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
      {"Content-Length", std::to_string(body.size())},
      {"User-Agent", "iOS VQLoginSDK 1.0.0"},
  };
  request.body = std::move(body);
  request.timeout = kTimeout;
  // Commands carry passwords and tickets (their key travels with them), and
  // reports hold the pin in plain Base64.
  request.carriesSecrets = true;
  return request;
}

std::optional<VQLoginResponseInfo> VQLoginServiceBase::responseInfoFromResponse(const VQLoginBytes& data) {
  // An empty message gives nothing before any decoding.
  if (data.empty()) return std::nullopt;
  VQLoginTLVDecoder decoder(data);
  return decoder.getResponseInfo();
}

int32_t VQLoginServiceBase::elapsedMilliseconds(double t0, double t1) {
  // Both readings are scaled before subtracting, then truncated: t0 = 10.0 and t1 = 10.2504 give
  // 250. Results outside int32 clamp to the nearer limit; NaN fails both comparisons and, not
  // being above 0, becomes INT32_MIN.
  const double ms = std::trunc(t1 * 1000 - t0 * 1000);
  if (!(ms >= INT32_MIN && ms <= INT32_MAX)) return ms > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int32_t>(ms);
}

void VQLoginServiceBase::handleRequestWithUrl(const std::string& url, ResponseBlock onResponse, ErrorBlock onError) {
  // A report uses the state it was given; other commands copy the shared state now, on the
  // caller's thread, so later changes do not reach this exchange.
  VQLoginTLVInfo info = taskInfo_ ? *taskInfo_ : tlvInfo_->snapshot();
  // self keeps the service alive until the task ends, even after the caller lets go of it.
  sys::DispatchQueue::global().async(
      [self = shared_from_this(), info = std::move(info), url, onResponse = std::move(onResponse),
       onError = std::move(onError)]() mutable { self->runExchange(std::move(info), url, onResponse, onError); });
}

void VQLoginServiceBase::runExchange(VQLoginTLVInfo info, const std::string& url, const ResponseBlock& onResponse,
                                     const ErrorBlock& onError) {
  const VQLoginBytes message = requestData(info);
  const auto request = getRequestFromRequestData(message, url, serviceType_);
  if (!request) {
    sys::Log::error(kLogComponent, "no request for service type " + std::to_string(serviceType_));
    if (onError) onError(vqloginError(kVQLoginErrorNoRequest));
    return;
  }

  const double t0 = monotonicSeconds();
  const sys::HttpResult result = sys::HttpClient::shared().sendSync(*request);
  const double t1 = monotonicSeconds();
  // Stored in the task's copy for this exchange's login report and in the shared state for
  // requests that snapshot it later.
  info.elapsedTime = elapsedMilliseconds(t0, t1);
  tlvInfo_->update([&](VQLoginTLVInfo& shared) { shared.elapsedTime = info.elapsedTime; });

  // A transport success with an empty body falls to the failure path below.
  if (result.ok() && !result->body.empty()) {
    // A body with any byte outside ASCII unwraps to nothing: Base64 rejects it.
    const std::optional<VQLoginBytes> unwrapped =
        isReport(serviceType_) ? VQLoginBase64::dataFromBase64String(result->body, kVQLoginBase64MessageFlags)
                               : VQLoginRequestCryptor::decryptMsg(result->body, cryptKey_);
    std::optional<VQLoginResponseInfo> reply;
    if (unwrapped) reply = responseInfoFromResponse(*unwrapped);
    // A reply echoing another sequence number is treated like an unreadable one.
    if (reply && reply->seq == info.seq) {
      sys::Log::debug(kLogComponent, "service type " + std::to_string(serviceType_) + " answered status " +
                                         std::to_string(reply->status));
      if (onResponse) {
        // The report is started before the callback and only when a response callback exists;
        // without one, a good reply is just logged.
        startLoginReport(info, reply->status);
        onResponse(*reply);
      }
      return;
    }
    sys::Log::error(kLogComponent, "unreadable reply for service type " + std::to_string(serviceType_));
    if (onError) onError(vqloginError(kVQLoginErrorBadReply));
    // Reply code 255 marks an exchange without a usable reply.
    if (onResponse) startLoginReport(info, 255);
    return;
  }

  sys::Log::error(kLogComponent, "exchange failed for service type " + std::to_string(serviceType_));
  if (onResponse) startLoginReport(info, 255);
  // Reaching here with a transport success means the body was empty, hence BadReply; otherwise the
  // error is Transport.
  if (onError) onError(vqloginError(result.ok() ? kVQLoginErrorBadReply : kVQLoginErrorTransport));
}

void VQLoginServiceBase::startLoginReport(VQLoginTLVInfo info, uint8_t replyCode) {
  info.replyCode = replyCode;
  tlvInfo_->update([&](VQLoginTLVInfo& shared) { shared.replyCode = replyCode; });
  auto report = std::make_shared<VQLoginService0x0x1>(tlvInfo_, mainCmd_, subCmd_);
  report->setLoginReportURL(loginReportURL_);
  // The report carries this command's elapsed time and reply code, whatever
  // other exchanges write into the shared state meanwhile.
  report->setTaskInfo(std::move(info));
  // Handed no client; the login report address it needs was set just above.
  report->serviceWithService(nullptr);
}

}  // namespace mirevo
