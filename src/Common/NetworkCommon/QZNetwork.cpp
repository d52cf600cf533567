/*
 * Runs described requests asynchronously through workers filed by a key made from the address,
 * function id and params, so an identical second request replaces the first. Starting builds the
 * send parameters, may answer from the HTTP cache, shows a spinner and the shared wait dialog on
 * the main thread, and hands the work to a worker. The worker reports through networkDidSuccess or
 * networkDidFail, which parse, judge, cache, call the finish block and schedule retries from
 * retryInterval. The client must be owned by a std::shared_ptr, because delayed calls and workers
 * reach it weakly.
 */
#include "Common/NetworkCommon/QZNetwork.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/NetworkCommon/ExceptionNotification.h"
#include "Common/NetworkCommon/QZNetworkTarget.h"
#include "Common/NetworkCommon/ServerErrorRule.h"
#include "Common/URLQueryEncoder.h"
#include "Common/WaitDialog.h"
#include "platform/sys/HttpCookies.h"
#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

constexpr const char* kQZNetworkComponent = "QZNetwork";

bool onMainThread() { return sys::RunLoop::main().isMainThread(); }

// Runs `work` on the main loop: now when already there.
void onMainLoop(std::function<void()> work) {
  // On the main thread the work runs at once, before this returns; elsewhere it is only queued, so
  // a caller must not assume it has run.
  if (onMainThread()) {
    work();
  } else {
    sys::MainQueue::async(std::move(work));
  }
}

bool hasEntries(const Json& value) { return value.is_object() && !value.empty(); }

std::string methodOf(const QZRequestSetup& setup) {
  return setup.reqeustMethod.empty() ? std::string("GET") : setup.reqeustMethod;
}

// The key of a delayed call for a description: what it does and the
// description's identity, which the pending call keeps alive.
std::string networkCallKey(const char* what, const QZRequestSetup& setup) {
  // The description's address makes the key, so two descriptions with equal content get separate
  // delayed calls, and a "retry" and an "unsent" call of one description never cancel each other.
  return std::string(what) + ":" + std::to_string(reinterpret_cast<std::uintptr_t>(&setup));
}

int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Each client owns its own wait-dialog handle, which showWaitDailog compares with the shared
// dialog's to tell whether this client holds it.
QZNetwork::QZNetwork() : loadingTarget_(std::make_shared<WaitDialogHandle>()) {}

QZNetwork::~QZNetwork() { destroyAll(); }

// A client made here has no exception handler, so parsed replies are never judged and an empty
// reply still counts as a success.
std::shared_ptr<QZNetwork> QZNetwork::network() { return std::make_shared<QZNetwork>(); }

std::shared_ptr<QZNetwork> QZNetwork::networkWithExceptionHandler(ExceptionHandlerBlock handler,
                                                                  ExceptionPostBlock postBlock) {
  auto client = std::make_shared<QZNetwork>();
  client->exceptionHandlerBlock_ = std::move(handler);
  client->exceptionPostBlock_ = std::move(postBlock);
  return client;
}

// ---------------------------------------------------------------- building

std::optional<std::string> QZNetwork::keyForSetup(const QZRequestSetup& setup) {
  // With neither a function id nor a non-empty params object there is no key, and such a
  // description is never filed. Otherwise the key is the lower-case MD5 hex of address, function
  // id and params JSON, so one operation to one address with the same params always maps to one
  // key.
  const bool withParams = hasEntries(setup.params);
  if (setup.functionId.empty() && !withParams) return std::nullopt;
  std::string text = setup.serverURL + setup.functionId;
  if (withParams) text += commonUtilityTable.jsonStringFromDictionary(setup.params).value_or("");
  return commonUtilityTable.md5LowerHex(Json(text));
}

std::optional<QZRequestParams> QZNetwork::buildUpParamsWithRequestSetup(
    const QZRequestSetup& setup) {
  // Without an address there is nothing to send; startWithSetup turns the empty result into an
  // unsent failure.
  if (setup.serverURL.empty()) return std::nullopt;
  QZRequestParams built;
  built.method = methodOf(setup);
  if (hasEntries(setup.params)) built.body = setup.params;
  built.synchronous = setup.synchronous;
  built.functionId = setup.functionId;
  built.identifier = setup.identifier;
  built.url = setup.serverURL;
  built.progress = setup.progressView;
  if (hasEntries(setup.requestHeader)) built.requestHeader = setup.requestHeader;

  if (setup.specialParamsBlock) {
    Json fields = Json::object();
    // The client block's fields start the set and the market block's fields are laid over them,
    // replacing any of the same name. The market block is only consulted when a special-params
    // block exists, and an empty outcome still gives an empty object rather than no field.
    if (const Json client = setup.specialParamsBlock(setup); hasEntries(client)) fields = client;
    if (setup.marketUsidBlock) {
      const Json market = setup.marketUsidBlock(setup);
      if (hasEntries(market)) {
        for (const auto& [name, value] : market.items()) fields[name] = value;
      }
    }
    built.specialParams = std::move(fields);
  }

  if (setup.signBlock && !setup.functionId.empty() && setup.params.is_object()) {
    // The writer of the "body" field, so the signed text is the sent one;
    // every build signs anew, so a retry carries a new "st".
    Json toSign = Json::object();
    toSign["functionId"] = setup.functionId;
    toSign["body"] = commonUtilityTable.jsonStringFromDictionary(setup.params).value_or("{}");
    if (const auto sign = setup.signBlock(toSign); sign && sign->is_object()) built.sign = *sign;
  }
  return built;
}

std::string QZNetwork::cacheAddressForSetup(const QZRequestSetup& setup) {
  std::string address = setup.serverURL + setup.functionId;
  if (const std::string query = URLQueryEncoder::queryString(setup.params); !query.empty()) {
    address += "&" + query;
  }
  return address;
}

// ---------------------------------------------------------------- starting

std::shared_ptr<QZNetworkBase> QZNetwork::createNetworkWithSetup(
    const std::shared_ptr<QZRequestSetup>& setup) {
  // A null description or one without a key gives no worker, which startWithSetup reports as an
  // unsent request.
  if (!setup) return nullptr;
  const auto key = keyForSetup(*setup);
  if (!key) return nullptr;
  if (const auto it = requestList_.find(*key); it != requestList_.end()) {
    // The earlier request of the same key ends without any callback.
    const auto earlier = it->second;
    // The earlier worker leaves the list before it is completed and destroyed, so nothing it
    // triggers can still find it under the key.
    requestList_.erase(it);
    sys::Log::debug(kQZNetworkComponent,
                    "an identical request replaces the running one: " + setup->functionId);
    complete(*earlier, setup);
    earlier->destroy();
  }
  // The worker holds this client weakly and reports through it. It is filed under the key so a
  // later identical request, or cancelRequests, finds it.
  auto worker = std::make_shared<QZNetworkBase>(weak_from_this());
  requestList_[*key] = worker;
  return worker;
}

void QZNetwork::startWithSetup(const std::shared_ptr<QZRequestSetup>& setup,
                               QZRequestSetup::FinishBlock didFinish,
                               QZRequestSetup::CancelBlock didCancel) {
  if (!setup) return;
  if (weak_from_this().expired()) {
    // Reports find their client through a weak reference; a client that no
    // std::shared_ptr owns would never hear back.
    sys::Log::error(kQZNetworkComponent,
                    "a client must be owned by a std::shared_ptr: " + setup->functionId);
  }
  // A pending retry for the same key would resend the request after this one starts, so the fresh
  // start cancels it.
  if (retryLastSetup_ && keyForSetup(*retryLastSetup_) == keyForSetup(*setup))
    cancelPendingRetry(retryLastSetup_);

  const auto worker = createNetworkWithSetup(setup);
  if (!worker) {
    endUnsent(
        setup, std::move(didFinish),
        {sys::kHttpErrorDomain, sys::kHttpInvalidRequest, "no operation or parameters to send"});
    return;
  }
  // The blocks are stored on the description only once a worker exists; the outcome handlers read
  // them back from the description.
  worker->canCancel = setup->canCancel();
  setup->finishBlock = std::move(didFinish);
  setup->cancelBlock = std::move(didCancel);
  // This build runs the sign block again, so every start carries a fresh signature.
  const auto params = buildUpParamsWithRequestSetup(*setup);
  if (!params) {
    endUnsent(
        setup, setup->finishBlock,
        {sys::kHttpErrorDomain, sys::kHttpInvalidRequest, "no address to send the request to"});
    return;
  }

  // Off the main thread (a synchronous request) nothing is shown.
  if (onMainThread()) {
    setup->showActivity(true);
    // Only one request per client drives the dialog at a time. A later one that wants it while
    // another holds it gets the spinner only.
    if (setup->showDailog() && !currentShowLoadingNetworkBase_) {
      currentShowLoadingNetworkBase_ = worker;
      currentShowLoadingSetups_ = {setup};
      showWaitDailog(setup->loadingText, setup->canCancel());
    }
  }

  // A cached body goes through the same success path as a network reply, so parsing, judging and
  // the finish block all run, and no request is sent.
  if (setup->shouldCache) {
    if (const auto cached =
            sys::HttpClient::shared().cachedResponse(cacheAddressForSetup(*setup))) {
      QZNetworkResult result;
      result.result = cached->body;
      result.requestSetupModel = setup;
      networkDidSuccess(*worker, result);
      return;
    }
  }
  worker->requestWithSetup(setup, *params);
}

void QZNetwork::endUnsent(const std::shared_ptr<QZRequestSetup>& setup,
                          QZRequestSetup::FinishBlock finish, const sys::Error& error) {
  sys::Log::error(kQZNetworkComponent, error.message + ": " + setup->functionId);
  if (!finish) return;
  // Off the main thread the finish block runs at once, on the calling thread.
  if (!onMainThread()) {
    finish({}, error);
    return;
  }
  // Later on the main loop, like every other outcome; `cancel` drops it.
  sys::RunLoop::main().performAfter(this, networkCallKey("unsent", *setup), sys::Seconds(0),
                                    [weak = weak_from_this(), finish = std::move(finish), error] {
                                      // The client may be gone when the call fires; only a live
                                      // client's failure is reported.
                                      if (weak.lock()) finish({}, error);
                                    });
}

void QZNetwork::startWithSetups(const std::vector<std::shared_ptr<QZRequestSetup>>& setups,
                                const std::optional<std::string>& loadingText, bool waitDailog,
                                bool canCancel) {
  // The first description's key files the one worker that runs every queued description.
  if (setups.empty() || !setups.front()) return;
  const auto worker = createNetworkWithSetup(setups.front());
  if (!worker) return;
  worker->isQueue = true;
  worker->canCancel = canCancel;
  bool queued = false;
  for (const auto& setup : setups) {
    // Descriptions with function type 0 or no address are left out of the queue silently, with no
    // finish call.
    if (!setup || setup->functionType == 0) continue;
    const auto params = buildUpParamsWithRequestSetup(*setup);
    if (!params) continue;
    worker->addRequestToQueueWithSetup(setup, *params);
    queued = true;
  }
  if (!queued) return;
  // The dialog is shown only on the main thread and only if this client holds no dialog yet. Every
  // non-null description given is recorded as covered by it.
  if (waitDailog && !currentShowLoadingNetworkBase_ && onMainThread()) {
    currentShowLoadingNetworkBase_ = worker;
    currentShowLoadingSetups_.clear();
    for (const auto& setup : setups) {
      if (setup) currentShowLoadingSetups_.push_back(setup);
    }
    showWaitDailog(loadingText, canCancel);
  }
  worker->startQueueRequest();
}

// ---------------------------------------------------------------- replies

std::optional<Json> QZNetwork::parserJsonWithData(std::string_view data,
                                                  std::optional<sys::Error>& errorMsg) {
  // The same reading rules as the product gateway's.
  return BrisaNetWorkBase::parserJsonWithData(data, errorMsg);
}

// XML replies are read by the product gateway's XML reader, just as JSON replies use its JSON
// reader above.
std::optional<Json> QZNetwork::parseXMLWithData(std::string_view data,
                                                std::optional<sys::Error>& errorMsg) {
  return BrisaNetWorkBase::parseXMLWithData(data, errorMsg);
}

QZResultObject QZNetwork::readReply(const QZRequestSetup& setup, const QZNetworkResult& result,
                                    std::optional<sys::Error>& error) const {
  // A result with no body is read as empty bytes.
  const std::string_view bytes =
      result.result ? std::string_view(*result.result) : std::string_view();
  std::optional<Json> value;
  switch (setup.parseType) {
    case QZRequestSetup::kParseJSON:
      value = parserJsonWithData(bytes, error);
      break;
    case QZRequestSetup::kParseXML:
      value = parseXMLWithData(bytes, error);
      break;
    default:
      // Any other parse type hands back the raw text unparsed and never sets `error`.
      return {std::string(bytes)};
  }
  if (!value) return {};
  return {std::move(*value)};
}

void QZNetwork::networkDidSuccess(QZNetworkBase& worker, const QZNetworkResult& result) {
  const auto setup = result.requestSetupModel;
  // A cancelled worker's late reply, or a result without its description, is dropped with no
  // callback.
  if (worker.isCancel() || !setup) return;
  std::optional<sys::Error> error;
  const QZResultObject reply = readReply(*setup, result, error);
  if (!error && exceptionHandlerBlock_) {
    // With a handler installed, an empty reply fails without an error, so the finish block gets
    // the raw result and nothing is posted.
    if (reply.isEmpty()) {
      fail(worker, result, std::nullopt);
      return;
    }
    // The handler judges the parsed reply; an error it returns turns this success into a failure.
    error = exceptionHandlerBlock_(reply);
  }
  if (error) {
    fail(worker, result, error);
    return;
  }
  // Only successful replies are stored. failUseCache stores too, so a later failure has something
  // to fall back on.
  if (setup->shouldCache || setup->failUseCache) storeInCache(*setup, result);
  // complete runs before the finish block, so the dialog is already down when the caller hears the
  // outcome.
  complete(worker, setup);
  if (const auto finish = setup->finishBlock) finish(reply, std::nullopt);
}

void QZNetwork::fail(QZNetworkBase& worker, const QZNetworkResult& result,
                     const std::optional<sys::Error>& error) {
  const auto setup = result.requestSetupModel;
  // With a retry schedule the request is not complete yet; retryWithNetwork completes it once the
  // schedule runs out.
  const bool retries = setup->retryInterval.is_array() && !setup->retryInterval.empty();
  if (!retries) complete(worker, setup);
  if (const auto finish = setup->finishBlock) finish({result}, error);
  // Only failures carrying an error are posted; an empty reply failed without one is not.
  if (error && exceptionPostBlock_) exceptionPostBlock_(*error);
  retryWithNetwork(worker, setup);
}

void QZNetwork::networkDidFail(QZNetworkBase& worker, const QZNetworkResult& result) {
  const auto setup = result.requestSetupModel;
  if (worker.isCancel() || !setup) return;
  // A cached reply for the address stands in for the failed one. It goes down the success path
  // with the cached status and headers, and its error is cleared.
  if (setup->failUseCache) {
    if (const auto cached =
            sys::HttpClient::shared().cachedResponse(cacheAddressForSetup(*setup))) {
      QZNetworkResult answered = result;
      answered.error.reset();
      answered.result = cached->body;
      answered.responseHeader = cached->headers;
      answered.responseStatus = cached->status;
      networkDidSuccess(worker, answered);
      return;
    }
  }
  const bool retries = setup->retryInterval.is_array() && !setup->retryInterval.empty();
  if (!retries) complete(worker, setup);
  // The finish block hears of every failed attempt, retries included, with the transport error and
  // no reply.
  if (const auto finish = setup->finishBlock) finish({}, result.error);
  retryWithNetwork(worker, setup);
}

void QZNetwork::storeInCache(const QZRequestSetup& setup, const QZNetworkResult& result) const {
  if (!result.result) return;
  sys::HttpResponse response;
  response.status = result.responseStatus;
  response.headers = result.responseHeader;
  response.body = *result.result;
  // A POST reply outlives the session.
  const auto storage =
      methodOf(setup) == "POST" ? sys::HttpCacheStorage::Permanent : sys::HttpCacheStorage::Session;
  // Stored under the same address that startWithSetup and networkDidFail look up, for
  // kCacheMaxAgeSeconds.
  sys::HttpClient::shared().storeCachedResponse(cacheAddressForSetup(setup), response,
                                                sys::Seconds(kCacheMaxAgeSeconds), storage);
}

// ---------------------------------------------------------------- completing and retrying

void QZNetwork::complete(QZNetworkBase& worker, const std::shared_ptr<QZRequestSetup>& setup) {
  // The spinner is touched only on the main thread. A queue worker counts each finished
  // description and reaches hideWaitDailog only when the index reaches countOfRequests; with 3
  // requests, the step from 2 to 3 hides it. A single request hides the dialog only when its own
  // description shows one.
  const bool ui = onMainThread();
  if (worker.isQueue) {
    if (setup && ui) setup->showActivity(false);
    ++worker.indexOfCurrentRequest;
    if (worker.indexOfCurrentRequest < worker.countOfRequests) return;
  } else {
    if (!setup) return;
    if (ui) setup->showActivity(false);
    if (!setup->showDailog()) return;
  }
  hideWaitDailog();
}

void QZNetwork::retryWithNetwork(QZNetworkBase& worker,
                                 const std::shared_ptr<QZRequestSetup>& setup) {
  // Taken by reference, so clearing the schedule below ends retries for the description itself.
  Json& schedule = setup->retryInterval;
  if (!schedule.is_array() || schedule.empty()) return;
  ++setup->retryIndex;
  // The index steps through the schedule. From -1, a two-entry schedule waits schedule[0], then
  // schedule[1]. A third failure brings the index to 2, which resets it to -1, drops the schedule
  // and completes the request.
  if (setup->retryIndex < 0 || static_cast<size_t>(setup->retryIndex) >= schedule.size()) {
    setup->retryIndex = -1;
    schedule = nullptr;
    if (retryLastSetup_) cancelPendingRetry(retryLastSetup_);
    complete(worker, setup);
    return;
  }
  // Remembered so an identical start can cancel this pending retry.
  retryLastSetup_ = setup;
  scheduleRetry(setup, retryDelaySeconds(schedule[static_cast<size_t>(setup->retryIndex)]));
}

void QZNetwork::scheduleRetry(const std::shared_ptr<QZRequestSetup>& setup, double delaySeconds) {
  // The delayed call is always set up from the main loop, hence the hop there first. The
  // description is held strongly until the call fires or is cancelled.
  onMainLoop([weak = weak_from_this(), setup, delaySeconds] {
    const auto self = weak.lock();
    if (!self) return;
    sys::RunLoop::main().performAfter(self.get(), networkCallKey("retry", *setup),
                                      sys::Seconds(delaySeconds), [weak, setup] {
                                        if (const auto client = weak.lock())
                                          client->relaunchWithSetup(setup);
                                      });
  });
}

void QZNetwork::cancelPendingRetry(const std::shared_ptr<QZRequestSetup>& setup) {
  // The key is computed now, on the caller's thread, from the description's address.
  onMainLoop([weak = weak_from_this(), key = networkCallKey("retry", *setup)] {
    if (const auto self = weak.lock()) sys::RunLoop::main().cancelPerform(self.get(), key);
  });
}

void QZNetwork::relaunchWithSetup(const std::shared_ptr<QZRequestSetup>& setup) {
  // The failed worker, still filed under the key, is completed and destroyed
  // first; the spinner and the dialog are not shown again.
  const auto worker = createNetworkWithSetup(setup);
  if (!worker) return;
  worker->canCancel = setup->canCancel();
  // A description that has lost its address is not resent, and no finish call follows.
  if (const auto params = buildUpParamsWithRequestSetup(*setup))
    worker->requestWithSetup(setup, *params);
}

// ---------------------------------------------------------------- the dialog

void QZNetwork::showWaitDailog(const std::optional<std::string>& text, bool canCancel) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  dialog.startQZNetworkLoading(
      text, loadingTarget_,
      [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->cancelLoadingDailog();
      },
      canCancel);
  // The shared dialog may already belong to another client. This one holds it only if the dialog
  // reports this client's handle, and only then will hideWaitDailog end it.
  holdsWaitDialog_ = dialog.networkHandle() == loadingTarget_;
}

void QZNetwork::hideWaitDailog() {
  // The current worker and setups are cleared whether or not this client held the dialog.
  if (holdsWaitDialog_ && onMainThread()) {
    holdsWaitDialog_ = false;
    WaitDialog::sharedWaitDialog().endQZNetworkLoadingWithTarget(loadingTarget_);
  }
  currentShowLoadingNetworkBase_.reset();
  currentShowLoadingSetups_.clear();
}

void QZNetwork::cancelLoadingDailog() {
  const auto keepAlive = shared_from_this();  // a cancel callback may drop this client
  const auto worker = currentShowLoadingNetworkBase_;
  if (worker) worker->cancel();
  // Copied because complete can reach hideWaitDailog, which clears the list being walked.
  const auto shown = currentShowLoadingSetups_;
  for (const auto& setup : shown) {
    if (const auto cancelled = setup->cancelBlock) cancelled();
    if (worker) {
      complete(*worker, setup);
    } else {
      setup->showActivity(false);
    }
  }
  // With no worker, nothing above calls complete, so the dialog is hidden here.
  if (!worker) hideWaitDailog();
}

// ---------------------------------------------------------------- stopping

void QZNetwork::destroyAll() {
  // Pending calls hold this client weakly: off the main thread they are left
  // to find it gone.
  if (onMainThread()) sys::RunLoop::main().cancelPerforms(this);
  // The map is moved out first, so a destroy that reaches back into this client sees an empty list
  // rather than the one being walked. The clear is needed because a moved-from map is only valid,
  // not guaranteed empty.
  auto workers = std::move(requestList_);
  requestList_.clear();
  for (auto& [key, worker] : workers) worker->destroy();
  hideWaitDailog();
}

void QZNetwork::cancel() { destroyAll(); }

void QZNetwork::cancelRequests(const std::shared_ptr<QZRequestSetup>& setup) {
  std::vector<std::shared_ptr<QZNetworkBase>> stopped;
  // A null description stops every worker. Otherwise only the one filed under its key stops, and a
  // description without a key stops nothing.
  if (!setup) {
    for (auto& [key, worker] : requestList_) stopped.push_back(worker);
    requestList_.clear();
  } else if (const auto key = keyForSetup(*setup)) {
    if (const auto it = requestList_.find(*key); it != requestList_.end()) {
      stopped.push_back(it->second);
      requestList_.erase(it);
    }
  }
  for (const auto& worker : stopped) {
    worker->cancel();
    // A worker that leaves the list is destroyed, whatever its canCancel.
    worker->destroy();
    // Nothing would end a dialog whose request is gone.
    if (worker == currentShowLoadingNetworkBase_) hideWaitDailog();
  }
}

// ---------------------------------------------------------------- target-bound requests

void QZNetwork::startWithTarget(QZNetworkTarget& target,
                                const std::shared_ptr<QZRequestSetup>& setup,
                                QZRequestSetup::FinishBlock didFinish,
                                QZRequestSetup::CancelBlock didCancel) {
  // Runs on the client that clientFor gives for the target.
  QZNetworkTarget::clientFor(target)->startWithSetup(setup, std::move(didFinish),
                                                     std::move(didCancel));
}

void QZNetwork::startWithTarget(QZNetworkTarget& target,
                                const std::vector<std::shared_ptr<QZRequestSetup>>& setups,
                                const std::optional<std::string>& loadingText, bool waitDailog,
                                bool canCancel) {
  QZNetworkTarget::clientFor(target)->startWithSetups(setups, loadingText, waitDailog, canCancel);
}

void QZNetwork::cancel(QZNetworkTarget& target, const std::shared_ptr<QZRequestSetup>& setup) {
  // A target with no existing client has nothing to cancel.
  if (const auto client = QZNetworkTarget::existingClientFor(target)) client->cancelRequests(setup);
}

// ---------------------------------------------------------------- cookies

std::vector<sys::HttpCookie> QZNetwork::sessionCookies() {
  return sys::HttpClient::shared().sessionCookieList();
}

void QZNetwork::clearSession() { sys::HttpClient::shared().clearSessionCookies(); }

std::vector<sys::HttpCookie> QZNetwork::cookiesWithURL(const std::string& url) {
  // nowSeconds passes the current time, in whole seconds since the epoch, to the matching.
  return sys::cookiesForURL(sessionCookies(), url, nowSeconds());
}

void QZNetwork::clearCookiesWithURL(const std::string& url) {
  auto& client = sys::HttpClient::shared();
  auto list = client.sessionCookieList();
  // Each matching cookie removes one equal entry from the copied list, and the list is written
  // back once at the end.
  for (const auto& cookie : sys::cookiesForURL(list, url, nowSeconds())) {
    const auto same = std::find_if(list.begin(), list.end(), [&cookie](const sys::HttpCookie& c) {
      return sys::isSameCookie(c, cookie);
    });
    if (same != list.end()) list.erase(same);
  }
  client.setSessionCookieList(list);
}

// ---------------------------------------------------------------- QZStoreNetwork

std::shared_ptr<QZNetwork> QZStoreNetwork::network() {
  // The store client judges every reply by its "code" and posts each error that judgement reports.
  return networkWithExceptionHandler(&QZStoreNetwork::serverCodeHandler,
                                     &QZStoreNetwork::postException);
}

std::optional<sys::Error> QZStoreNetwork::serverCodeHandler(const QZResultObject& reply) {
  const Json* value = reply.json();
  // A reply that is not a JSON object passes unjudged.
  if (!value || !value->is_object()) return std::nullopt;
  return handleErrorWithCode(valueForKey(*value, "code"));
}

void QZStoreNetwork::postException(const sys::Error& error) { postExceptionNotification(error); }

}  // namespace mirevo
