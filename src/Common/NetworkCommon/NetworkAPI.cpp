/*
 * Builds HTTP requests for gateway functions and sends them singly, synchronously or through a
 * queue, reporting each outcome to a weakly held delegate. requestWithFunName and
 * queuedRequestWithFunName put together the address, fields and timeouts. visitServerWithFunName
 * either blocks on sendSync off the main thread or goes through send, which tracks one
 * asynchronous request and cancels the previous one. The completion from reporter goes to success
 * or failed, and an empty body first triggers one plain re-read through readAgain.
 * doneDataToTargetWithDic picks didFailAPI or didSuccessAPI, and refreshActivity keeps the
 * activity indicator in step with what is in flight.
 */
#include "Common/NetworkCommon/NetworkAPI.h"

#include <string_view>
#include <utility>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/NetworkCommon/MainGateway.h"
#include "Common/NetworkCommon/NetworkActivityIndicator.h"
#include "Common/NetworkCommon/SetupManager.h"
#include "Common/NetworkCommon/URICode.h"
#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

constexpr const char* kNetworkAPIComponent = "NetworkAPI";
sys::Error apiUnknownError() {
  // Used when a reply carries neither a body nor an error.
  return {sys::kHttpErrorDomain, sys::kHttpUnknownError, "unknow error"};
}

// The fields in the order they travel, as texts.
struct Fields {
  std::string query;
  sys::HttpFields form;

  void add(const std::string& name, const std::string& value, bool first = false) {
    // The query gets escaped values and the form keeps raw ones. first drops the leading "&", so
    // body "x" then hash "h" gives "body=x&hash=h".
    query += (first ? "" : "&") + name + "=" + URICode::escapeURIComponent(value);
    form.emplace_back(name, value);
  }
  void addGroup(const Json& group) {
    if (!group.is_object()) return;
    // A group that is not an object adds nothing; each member value is turned into text with
    // textOfValue.
    for (const auto& [name, value] : group.items()) add(name, textOfValue(value));
  }
};

// The order is fixed: body, hash when present, the special params, then the sign members only when
// signedFields is set.
Fields fieldsOf(const NetworkAPIParams& params, bool signedFields) {
  Fields fields;
  fields.add("body", params.body, true);
  if (params.hash) fields.add("hash", *params.hash);
  fields.addGroup(params.specialParams);
  if (signedFields) fields.addGroup(params.sign);
  return fields;
}

std::optional<std::string> requestNameOf(const std::string& functionId,
                                         const NetworkAPIParams& params) {
  // Gives nothing only when both parts are missing; otherwise "search" with no identifier gives
  // "search_".
  if (functionId.empty() && !params.identifier) return std::nullopt;
  return functionId + "_" + params.identifier.value_or("");
}

// Pins, device ids and session-enciphered bodies travel here.
void markSecret(sys::HttpRequest& request) {
  request.carriesSecrets = true;
  request.useCache = false;
}

}  // namespace

NetworkAPI::NetworkAPI(std::weak_ptr<NetworkAPIDelegate> delegateIn)
    : delegate(std::move(delegateIn)) {}

NetworkAPI::~NetworkAPI() {
  // Nobody hears a driver that goes away.
  delegate.reset();
  // Cancels everything and clears queueStarted_; the delegate is already gone, so no report
  // follows.
  stopAll(true);
}

// ---------------------------------------------------------------- building

std::string NetworkAPI::baseAddress(const NetworkAPIParams& params) {
  // An explicit url in the params wins, then the setup manager's server, then the main gateway
  // address.
  if (params.url) return *params.url;
  if (const auto picked = SetupManager::sharedSetupManager().setupServerUrl()) return *picked;
  return mainGatewayUrl();
}

void NetworkAPI::setupRequestByPostWithRequest(sys::HttpRequest& request,
                                               const sys::HttpFields& form,
                                               const std::string& text) {
  request.method = "POST";
  request.body.clear();
  request.form = form;
  // A text body is used only when there are no form fields. requestWithFunName passes empty text,
  // so its POST without fields sends an empty body.
  if (form.empty()) request.body = text;
  request.timeout = sys::Seconds(kPostTimeout);
}

sys::HttpRequest NetworkAPI::requestWithFunName(const std::string& functionId,
                                                const NetworkAPIParams& params) {
  const Fields fields = fieldsOf(params, true);
  const std::string base = baseAddress(params);
  sys::HttpRequest request;
  if (params.method == "POST") {
    // For POST the fields go in the form, so the address ends with the function id.
    request.url = base + functionId;
    setupRequestByPostWithRequest(request, fields.form, {});
    request.uploadProgress = params.progress;
  } else {
    request.method = "GET";
    // When endsWithFunctionIdMark(base) holds, the fields join with "&"; otherwise a "?" starts
    // the query.
    request.url = base + functionId + (endsWithFunctionIdMark(base) ? "&" : "?") + fields.query;
    request.timeout = sys::Seconds(kGetTimeout);
    request.downloadProgress = params.progress;
  }
  if (params.requestHeader.is_object()) {
    for (const auto& [name, value] : params.requestHeader.items())
      request.headers.emplace_back(name, textOfValue(value));
  }
  // Headers from the params come first; the default User-Agent is added only when none of them
  // sets one.
  if (!sys::hasField(request.headers, "User-Agent"))
    request.headers.emplace_back("User-Agent", BrisaNetWorkBase::userAgent());
  markSecret(request);
  return request;
}

sys::HttpRequest NetworkAPI::queuedRequestWithFunName(const std::string& functionId,
                                                      const NetworkAPIParams& params) {
  // Queued requests carry no sign fields, no headers from the params and no User-Agent.
  const Fields fields = fieldsOf(params, false);
  const std::string base = baseAddress(params);
  sys::HttpRequest request;
  if (params.method == "POST") {
    request.url = base + functionId;
    setupRequestByPostWithRequest(request, fields.form, fields.query);
    request.uploadProgress = params.progress;
  } else {
    request.method = "GET";
    // The GET form always joins with "&", whatever the base ends with.
    request.url = base + functionId + "&" + fields.query;
    request.timeout = sys::Seconds(kGetTimeout);
    request.downloadProgress = params.progress;
  }
  markSecret(request);
  return request;
}

// ---------------------------------------------------------------- sending

void NetworkAPI::visitServerWithFunName(const std::string& functionId,
                                        const NetworkAPIParams& params, bool isSecurity) {
  (void)isSecurity;
  // The request name uses params.functionId, not the functionId argument that builds the address.
  Sent sent{std::make_shared<const sys::HttpRequest>(requestWithFunName(functionId, params)),
            requestNameOf(params.functionId.value_or(""), params)};
  // The main thread never waits for the network: there a synchronous
  // request runs as any other.
  if (params.synchronous && !sys::RunLoop::main().isMainThread()) {
    sendSynchronously(sent);
    return;
  }
  send(sent);
}

void NetworkAPI::send(const Sent& sent) {
  // Only one asynchronous request is tracked: a new send cancels the one in flight.
  if (asynchronousId_) sys::HttpClient::shared().cancel(*std::exchange(asynchronousId_, std::nullopt));
  asynchronousRequest_ = sent.request;
  asynchronousId_ = sys::HttpClient::shared().send(*sent.request, reporter(sent, false));
  refreshActivity();
}

void NetworkAPI::sendSynchronously(const Sent& sent) {
  // Blocks this thread until the reply is in, and the delegate is then called on this thread.
  const sys::HttpResult outcome = sys::HttpClient::shared().sendSync(*sent.request);
  NetworkAPIResult result;
  result.requestName = sent.requestName;
  result.requestInstance = sent.request;
  if (!outcome.ok()) {
    result.error = outcome.error();
    doneDataToTargetWithDic(result);
    return;
  }
  // An empty body counts as no result, so doneData reports the unknown error; this path does no
  // re-read.
  if (!outcome->body.empty()) result.result = outcome->body;
  doneData(std::move(result));
}

sys::HttpClient::Completion NetworkAPI::reporter(Sent sent, bool secondRead) {
  // The completion holds the driver weakly, so a driver destroyed in the meantime gets no report.
  return [weak = weak_from_this(), sent = std::move(sent), secondRead](const sys::HttpResult& outcome) {
    const auto self = weak.lock();
    if (!self) return;
    // Only the tracked asynchronous request clears asynchronousId_. Queued requests, re-reads and
    // a request already replaced by a newer send leave it alone.
    if (sent.request == self->asynchronousRequest_ && !secondRead) self->asynchronousId_.reset();
    if (outcome.ok()) {
      self->success(sent, outcome.value(), secondRead);
    } else {
      self->failed(sent, outcome.error());
    }
    self->refreshActivity();
  };
}

void NetworkAPI::success(const Sent& sent, const sys::HttpResponse& response, bool secondRead) {
  // The first empty body sends one re-read. An empty body on the re-read is passed on and becomes
  // the unknown error.
  if (response.body.empty() && !secondRead) {
    readAgain(sent);
    return;
  }
  NetworkAPIResult result;
  if (!response.body.empty()) result.result = response.body;
  result.requestName = sent.requestName;
  result.requestInstance = sent.request;
  doneData(std::move(result));
}

void NetworkAPI::readAgain(const Sent& sent) {
  // A plain read of the address: no form, no headers of the request's own.
  sys::HttpRequest plain;
  plain.url = sent.request->url;
  plain.timeout = sys::Seconds(kGetTimeout);
  markSecret(plain);
  // The id is shared with the completion so that it can erase its own entry; it is filled in once
  // send returns.
  const auto id = std::make_shared<sys::HttpRequestId>(0);
  auto report = reporter(sent, true);
  *id = sys::HttpClient::shared().send(
      std::move(plain), [weak = weak_from_this(), id, report](const sys::HttpResult& outcome) {
        // Erased before reporting, so isRunning no longer counts this re-read when refreshActivity
        // runs.
        if (const auto self = weak.lock()) self->secondReads_.erase(*id);
        report(outcome);
      });
  secondReads_.emplace(*id, sent);
}

void NetworkAPI::failed(const Sent& sent, const sys::Error& error) {
  NetworkAPIResult result;
  result.error = error;
  result.requestName = sent.requestName;
  result.requestInstance = sent.request;
  doneDataToTargetWithDic(result);
}

void NetworkAPI::doneData(NetworkAPIResult result) {
  // A result with neither a body nor an error gets the unknown error, so the delegate always hears
  // something.
  if (!result.result && !result.error) result.error = apiUnknownError();
  doneDataToTargetWithDic(result);
}

void NetworkAPI::doneDataToTargetWithDic(const NetworkAPIResult& result) {
  const auto receiver = delegate.lock();
  if (!receiver) return;
  if (result.error) {
    receiver->didFailAPI(*this, result);
  } else if (result.result || result.requestName || result.requestInstance) {
    receiver->didSuccessAPI(*this, result);
  }
}

// ---------------------------------------------------------------- the queue

void NetworkAPI::readyQueueRequest() {
  if (!networkQueue_) {
    networkQueue_ = std::make_unique<sys::HttpRequestQueue>(sys::HttpClient::shared());
  } else {
    // Readying an existing queue drops everything pending in it.
    networkQueue_->cancelAll();
  }
  queueStarted_ = false;
}

void NetworkAPI::addRequestToQueueWithFunctionId(const std::string& functionId,
                                                 const NetworkAPIParams& params) {
  // The queue is made on first use.
  if (!networkQueue_) readyQueueRequest();
  Sent sent{std::make_shared<const sys::HttpRequest>(queuedRequestWithFunName(functionId, params)),
            requestNameOf(functionId, params)};
  networkQueue_->add(*sent.request, reporter(sent, false));
}

void NetworkAPI::startQueueRequest() {
  if (!networkQueue_) return;
  // isRunning counts pending queued requests only once this flag is set.
  queueStarted_ = true;
  networkQueue_->start();
  refreshActivity();
}

void NetworkAPI::cancelQueueRequest() {
  if (networkQueue_) networkQueue_->cancelAll();
  queueStarted_ = false;
  refreshActivity();
}

// ---------------------------------------------------------------- dropping

void NetworkAPI::stopAll(bool forgetQueue) {
  auto& client = sys::HttpClient::shared();
  if (asynchronousId_) client.cancel(*std::exchange(asynchronousId_, std::nullopt));
  // The re-read map is emptied before cancelling, so late completions find nothing to erase.
  for (const auto& [id, sent] : std::exchange(secondReads_, {})) client.cancel(id);
  if (networkQueue_) networkQueue_->cancelAll();
  if (forgetQueue) queueStarted_ = false;
  refreshActivity();
}

void NetworkAPI::putup() {
  const auto keepAlive = shared_from_this();  // the delegate may let go of this driver
  stopAll(false);
  queueStarted_ = false;
  if (const auto receiver = delegate.lock()) receiver->didCancelNetwork(*this);
}

void NetworkAPI::cancel() {
  const auto keepAlive = shared_from_this();
  stopAll(true);
  if (const auto receiver = delegate.lock()) receiver->didCancelNetwork(*this);
}

// ---------------------------------------------------------------- activity

bool NetworkAPI::isRunning() const {
  // Busy while an asynchronous request or a re-read is out, or while the started queue has
  // requests pending.
  return asynchronousId_.has_value() || !secondReads_.empty() ||
         (queueStarted_ && networkQueue_ && networkQueue_->pending() > 0);
}

void NetworkAPI::refreshActivity() {
  // The indicator lives on the main thread; a synchronous request off it
  // shows nothing.
  if (!sys::RunLoop::main().isMainThread()) return;
  const bool running = isRunning();
  // The indicator is told only on a change, and this driver passes itself along with the state.
  if (running == activityShown_) return;
  activityShown_ = running;
  NetworkActivityIndicator::setBusy(this, running);
}

}  // namespace mirevo
