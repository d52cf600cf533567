/*
 * Turns a request description and its params into an HTTP request, sends it, and reports the
 * outcome to the delegate as a QZNetworkResult. A request can go out singly through the shared
 * HTTP client, synchronously on a background thread, or as one of a queue. Each asynchronous
 * completion goes through a reporter that holds the worker only weakly. Replies that arrive after
 * cancel or destroy are dropped. Every report ends in doneDataToTargetWithDic, which calls
 * networkDidFail or networkDidSuccess on the delegate while it still exists, and available_ tells
 * whether the worker is free.
 */
#include "Common/NetworkCommon/QZNetworkBase.h"

#include <utility>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/JsonWriter.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/NetworkCommon/URICode.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

// Used only when the description's timeOut is not positive: timeOut 0 on a POST gives 30 s, and
// timeOut 5 gives 5 s for either method.
constexpr double kPostTimeout = 30;
constexpr double kGetTimeout = 10;

// A field's value as it travels: texts as they are, lists and dictionaries as
// their JSON text (the one writer, so the body equals the signed text), a
// null as the empty text, anything else as its "%@" text.
std::string fieldText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_structured()) return JsonWriter::write(value);
  return textOfValue(value);
}

// An empty object or any non-object counts as having no entries, so such a group is skipped.
bool hasEntries(const Json& value) { return value.is_object() && !value.empty(); }

// What doneData reports when a result carries neither a body nor an error.
sys::Error baseUnknownError() {
  return {sys::kHttpErrorDomain, sys::kHttpUnknownError, "unknow error"};
}

}  // namespace

QZNetworkBase::QZNetworkBase(std::weak_ptr<QZNetworkBaseDelegate> delegateIn)
    : delegate(std::move(delegateIn)) {
  // Starts as a single, idle, non-cancellable request: a queue of one whose index 0 equals count
  // minus 1.
  reset();
}

// A dropped worker stops its request and queue and forgets its delegate, so nothing is reported
// after it is gone.
QZNetworkBase::~QZNetworkBase() { destroy(); }

void QZNetworkBase::reset() {
  countOfRequests = 1;
  indexOfCurrentRequest = 0;
  canCancel = false;
  isQueue = false;
  available_ = true;
  isCancel_ = false;
}

// ---------------------------------------------------------------- building

sys::HttpRequest QZNetworkBase::createRequestInstanceWithSetup(const QZRequestSetup& setup,
                                                               const QZRequestParams& params) {
  // "body" is always the first field; without entries it travels as the JSON text of an empty
  // object.
  const Json body = hasEntries(params.body) ? params.body : Json::object();
  // Field order is body, additionParams, specialParams, sign. If two groups share a name, the
  // query carries both values while form keeps only the last; for example, "t" in additionParams
  // and in sign gives "&t=a&t=b" but form["t"] = b.
  std::vector<std::pair<std::string, const Json*>> fields{{"body", &body}};
  const auto addGroup = [&fields](const Json& group) {
    for (const auto& [name, value] : group.items()) fields.emplace_back(name, &value);
  };
  if (setup.additionParams.is_object()) addGroup(setup.additionParams);
  if (hasEntries(params.specialParams)) addGroup(params.specialParams);
  if (hasEntries(params.sign)) addGroup(params.sign);

  std::string query;
  Json form = Json::object();
  for (const auto& [name, value] : fields) {
    const std::string text = fieldText(*value);
    // Every field, the first included, starts with "&", and the GET address is followed directly
    // by this text.
    query += "&" + name + "=" + URICode::escapeURIComponent(text);
    form[name] = text;
  }

  sys::HttpRequest request;
  // functionId is appended to the url with no separator.
  const std::string address = params.url + setup.functionId;
  const bool post = params.method == "POST";
  const double timeout = setup.timeOut > 0 ? setup.timeOut : (post ? kPostTimeout : kGetTimeout);
  request.timeout = sys::Seconds(timeout);
  // POST sends the fields as a form and reports upload progress; GET puts them in the address and
  // reports download progress.
  if (post) {
    request.url = address;
    setupRequestByPostWithRequest(request, form);
    request.uploadProgress = params.progress;
  } else {
    request.method = "GET";
    request.url = address + query;
    request.downloadProgress = params.progress;
  }
  // A requestHeader that is not an object adds no headers.
  if (params.requestHeader.is_object()) {
    for (const auto& [name, value] : params.requestHeader.items())
      request.headers.emplace_back(name, fieldText(value));
  }
  // The default User-Agent is added only when the caller set none.
  if (!sys::hasField(request.headers, "User-Agent")) {
    request.headers.emplace_back("User-Agent", BrisaNetWorkBase::userAgent());
  }
  request.useSessionCookies = setup.useSessionPersistence;
  // Device ids, pins and the user's profile travel here: none of it is logged.
  request.carriesSecrets = true;
  request.useCache = false;  // the client answers from the cache itself
  return request;
}

// Clearing first keeps nothing from an earlier body or form. A string becomes the body, an object
// becomes form fields, and anything else leaves both empty.
void QZNetworkBase::setupRequestByPostWithRequest(sys::HttpRequest& request, const Json& data) {
  request.method = "POST";
  request.body.clear();
  request.form.clear();
  if (data.is_string()) {
    request.body = data.get<std::string>();
  } else if (data.is_object()) {
    for (const auto& [name, value] : data.items())
      request.form.emplace_back(name, fieldText(value));
  }
}

// ---------------------------------------------------------------- sending

sys::HttpClient::Completion QZNetworkBase::reporter(
    const std::shared_ptr<QZRequestSetup>& setupIn,
    const std::shared_ptr<const sys::HttpRequest>& request, bool single) {
  // Only single requests own requestId_, so only their completion clears it.
  return [weak = weak_from_this(), setupIn, request, single](const sys::HttpResult& outcome) {
    const auto self = weak.lock();
    if (!self) return;
    if (single) self->requestId_.reset();
    if (outcome.ok()) {
      self->didRequestFinished(setupIn, request, outcome.value());
    } else {
      self->didRequestFailed(setupIn, request, outcome.error());
    }
  };
}

void QZNetworkBase::requestWithSetup(const std::shared_ptr<QZRequestSetup>& setupIn,
                                     const QZRequestParams& params) {
  // Clearing isCancel_ lets this request's reply through after an earlier cancel; available_ stays
  // false until the reply is handled.
  isCancel_ = false;
  available_ = false;
  request_ =
      std::make_shared<const sys::HttpRequest>(createRequestInstanceWithSetup(*setupIn, params));
  requestSetupModel_ = setupIn;
  // On the main thread a synchronous description is sent like any other.
  if (params.synchronous && !sys::RunLoop::main().isMainThread()) {
    sendSynchronously(setupIn);
    return;
  }
  requestId_ = sys::HttpClient::shared().send(*request_, reporter(setupIn, request_, true));
}

void QZNetworkBase::sendSynchronously(const std::shared_ptr<QZRequestSetup>& setupIn) {
  // Blocks the calling thread, so the delegate is told on that thread.
  const sys::HttpResult outcome = sys::HttpClient::shared().sendSync(*request_);
  QZNetworkResult result;
  result.requestSetupModel = setupIn;
  result.requestInstance = request_;
  if (!outcome.ok()) {
    result.error = outcome.error();
  } else {
    // An empty body leaves result unset, and doneData then turns it into the unknown error.
    if (!outcome->body.empty()) result.result = outcome->body;
    result.responseHeader = outcome->headers;
    result.responseStatus = outcome->status;
  }
  requestSetupModel_.reset();
  doneData(std::move(result));
  // Set after the report, so the delegate sees the worker still busy during its callback.
  available_ = true;
}

// A second call cancels what is pending in the existing queue rather than making a new one.
void QZNetworkBase::readyQueueRequest() {
  if (!networkQueue_) {
    networkQueue_ = std::make_unique<sys::HttpRequestQueue>(sys::HttpClient::shared());
  } else {
    networkQueue_->cancelAll();
  }
}

void QZNetworkBase::addRequestToQueueWithSetup(const std::shared_ptr<QZRequestSetup>& setupIn,
                                               const QZRequestParams& params) {
  if (!networkQueue_) readyQueueRequest();
  auto request =
      std::make_shared<const sys::HttpRequest>(createRequestInstanceWithSetup(*setupIn, params));
  // Queued requests are not kept in request_; each reporter holds its own request and description.
  networkQueue_->add(*request, reporter(setupIn, request, false));
}

void QZNetworkBase::startQueueRequest() {
  if (!networkQueue_) return;
  available_ = false;
  isCancel_ = false;
  indexOfCurrentRequest = 0;
  // For example, three queued requests give countOfRequests 3, and resetAvailable frees the worker
  // only at index 2.
  countOfRequests = static_cast<int32_t>(networkQueue_->pending());
  networkQueue_->start();
}

// ---------------------------------------------------------------- stopping

void QZNetworkBase::cancel() {
  // Does nothing unless canCancel; destroy stops the worker regardless.
  if (!canCancel) return;
  isCancel_ = true;
  available_ = true;
  if (requestId_) sys::HttpClient::shared().cancel(*std::exchange(requestId_, std::nullopt));
  if (networkQueue_) networkQueue_->cancelAll();
  indexOfCurrentRequest = -1;
}

void QZNetworkBase::destroy() {
  // Set first so that any completion arriving later is dropped.
  isCancel_ = true;
  // Spinners live on the main thread; off it none was shown.
  if (requestSetupModel_ && sys::RunLoop::main().isMainThread())
    requestSetupModel_->showActivity(false);
  if (requestId_) sys::HttpClient::shared().cancel(*std::exchange(requestId_, std::nullopt));
  if (networkQueue_) networkQueue_->cancelAll();
  indexOfCurrentRequest = -1;
  // After this doneDataToTargetWithDic finds no receiver and reports nothing.
  delegate.reset();
}

void QZNetworkBase::resetAvailable() {
  // A single request frees the worker at once; a queue frees it only at its last index.
  if (!isQueue || indexOfCurrentRequest == countOfRequests - 1) available_ = true;
}

// ---------------------------------------------------------------- reporting

void QZNetworkBase::didRequestFinished(const std::shared_ptr<QZRequestSetup>& setupIn,
                                       const std::shared_ptr<const sys::HttpRequest>& request,
                                       const sys::HttpResponse& response) {
  if (isCancel_) return;
  QZNetworkResult result;
  if (!response.body.empty()) result.result = response.body;
  result.requestSetupModel = setupIn;
  result.responseHeader = response.headers;
  result.responseStatus = response.status;
  result.requestInstance = request;
  // The report carries the description on; the worker lets go of it and of
  // what its callbacks hold.
  if (setupIn == requestSetupModel_) requestSetupModel_.reset();
  doneData(std::move(result));
}

void QZNetworkBase::didRequestFailed(const std::shared_ptr<QZRequestSetup>& setupIn,
                                     const std::shared_ptr<const sys::HttpRequest>& request,
                                     const sys::Error& error) {
  if (isCancel_) return;
  QZNetworkResult result;
  result.error = error;
  result.requestSetupModel = setupIn;
  result.requestInstance = request;
  // Queued replies carry their own description and leave the held one alone.
  if (setupIn == requestSetupModel_) requestSetupModel_.reset();
  // The error is already set, so this skips doneData.
  doneDataToTargetWithDic(result);
}

void QZNetworkBase::doneData(QZNetworkResult result) {
  // A reply with an empty body and no error, such as an empty 200, becomes a failure.
  if (!result.result && !result.error) result.error = baseUnknownError();
  doneDataToTargetWithDic(result);
}

void QZNetworkBase::doneDataToTargetWithDic(const QZNetworkResult& result) {
  const auto receiver = delegate.lock();
  if (!receiver) return;
  if (result.error) {
    receiver->networkDidFail(*this, result);
  } else if (result.result || result.requestSetupModel) {
    receiver->networkDidSuccess(*this, result);
  }
}

}  // namespace mirevo
