/*
 * Runs one request or one queue of request descriptions through a NetworkAPI driver created on
 * first use, and turns the driver's reports into delegate callbacks. Starting sets either
 * requestSetup_ or setupList_ together with finishOperation_, which later routes every reply to
 * didFinishHttpRequest or didFinishGetQueueResponse. While either of the two is set, isAvailable
 * refuses new work. Failures may be answered from a reply kept by an earlier success, and errors
 * are posted as notifications before the delegate hears of them. Delayed calls are keyed by this
 * controller and the description's address, and all of them are dropped when the controller is
 * destroyed.
 */
#include "Common/NetworkCommon/NetworkController.h"

#include <cstdint>
#include <utility>

#include "Common/NetworkCommon/ExceptionNotification.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "Common/WaitDialog.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

constexpr const char* kNetworkControllerComponent = "NetworkController";

// The key of a delayed call for a description: what it does and the
// description's identity.
std::string controllerCallKey(const char* what, const QZRequestSetup& setup) {
  // The key follows the description object, not its function id, so two descriptions with the same
  // id still get separate retry and failure-report calls.
  return std::string(what) + ":" + std::to_string(reinterpret_cast<std::uintptr_t>(&setup));
}

// Stands in when the driver reports a failure that carries no error of its own.
sys::Error controllerUnknownError() {
  return {sys::kHttpErrorDomain, sys::kHttpUnknownError, "unknow error"};
}

}  // namespace

NetworkController::NetworkController(std::weak_ptr<NetworkControllerDelegate> delegateIn)
    : delegate(std::move(delegateIn)) {}

std::shared_ptr<NetworkController> NetworkController::initWithDelegate(
    std::weak_ptr<NetworkControllerDelegate> delegateIn) {
  return std::make_shared<NetworkController>(std::move(delegateIn));
}

NetworkController::~NetworkController() {
  // Pending retries and delayed failure reports for this controller are dropped first.
  sys::RunLoop::main().cancelPerforms(this);
  // Without a driver nothing was ever started, so there is no dialog, spinner or request to undo.
  if (!httpApi_) return;
  showWaitDailog(false, std::nullopt);
  // A spinner left turning would hide its button's title for good.
  if (requestSetup_) requestSetup_->showActivity(false);
  if (setupList_) showActivity(false, *setupList_);
  // The delegate is detached before cancel, so the driver's cancel report cannot reach a
  // controller that is being destroyed.
  httpApi_->delegate.reset();
  httpApi_->cancel();
  httpApi_.reset();
}

// ---------------------------------------------------------------- state

void NetworkController::ensureDriver() {
  if (httpApi_) return;
  if (weak_from_this().expired()) {
    // The driver reports through a weak reference; a controller that no
    // std::shared_ptr owns would never hear back.
    sys::Log::error(kNetworkControllerComponent, "a controller must be owned by a std::shared_ptr");
  }
  // There is one driver per controller, reused for every later request and queue, and it holds the
  // controller only weakly.
  httpApi_ = std::make_shared<NetworkAPI>(weak_from_this());
}

void NetworkController::resetRequestParam() {
  // Clearing responseCode_ here is why it lasts until the next start.
  requestSetup_.reset();
  responseCode_.reset();
  ensureDriver();
}

void NetworkController::resetQueueParam() {
  setupList_.reset();
  showWaitDailog_ = false;
  reqeustCount_ = 0;
  ensureDriver();
}

void NetworkController::showWaitDailog(bool show, const std::optional<std::string>& loadingText, bool cancellable) {
  if (show) {
    ensureDriver();
    auto& dialog = WaitDialog::sharedWaitDialog();
    // The dialog takes the driver as its handle, so a tap on it reaches the driver's putup and
    // cancel, which come back here through didCancelNetwork.
    dialog.startLoading(loadingText, std::static_pointer_cast<WaitDialogHandle>(httpApi_), cancellable);
    // The dialog may be held by another owner; recording whether it took this driver keeps a later
    // hide from closing someone else's dialog.
    holdsWaitDialog_ = dialog.networkHandle() == httpApi_;
  } else if (holdsWaitDialog_) {
    holdsWaitDialog_ = false;
    WaitDialog::sharedWaitDialog().endLoading(httpApi_, false);
  }
}

void NetworkController::showActivity(bool start,
                                     const std::vector<std::shared_ptr<QZRequestSetup>>& list) {
  for (const auto& setup : list) {
    if (setup) setup->showActivity(start);
  }
}

// ---------------------------------------------------------------- starting

void NetworkController::startGetDataWithRequestSetup(const std::shared_ptr<QZRequestSetup>& setup) {
  // isAvailable is checked first, so a busy controller drops the call without touching its state.
  if (!setup || !isAvailable() || setup->functionType == 0) return;
  // This clears the last responseCode_ and makes sure a driver exists before the dialog and the
  // send use it.
  resetRequestParam();
  requestSetup_ = setup;
  finishOperation_ = FinishOperation::Single;
  setup->showActivity(true);
  // A request asked for without a cancel button cannot be dropped from its dialog.
  if (setup->showDailog()) showWaitDailog(true, setup->loadingText, setup->canCancel());
  handleFunctionWithSetup(setup);
}

void NetworkController::startGetDataQueueWithSetupList(
    const std::vector<std::shared_ptr<QZRequestSetup>>& setups,
    const std::optional<std::string>& loading, bool showWaitDailogIn, bool canCancel) {
  (void)canCancel;
  if (!isAvailable()) return;
  resetQueueParam();
  setupList_ = setups;
  showWaitDailog_ = showWaitDailogIn;
  finishOperation_ = FinishOperation::Queue;
  if (showWaitDailog_) showWaitDailog(true, loading);
  // Descriptions that fail to build are logged and left out of the returned list.
  const auto queued = handleFunctionWithSetupList(setups);
  // Only what is sent is counted, so the last reply ends the queue.
  reqeustCount_ = static_cast<int64_t>(queued.size());
  showActivity(true, queued);
  // With at least one request out, the queue stays busy until its replies count reqeustCount_ down
  // to zero.
  if (reqeustCount_ > 0) return;
  // Nothing was queued, so no reply will come; the dialog and queue state are cleared here, or the
  // controller would never become available again.
  if (showWaitDailog_) showWaitDailog(false, std::nullopt);
  resetQueueParam();
}

void NetworkController::handleFunctionWithSetup(const std::shared_ptr<QZRequestSetup>& setup) {
  auto built = NetworkControllerQZCategory::buildUpParamsWithRequestSetup(*setup);
  // A null build result sends nothing and reports nothing.
  if (!built) return;
  if (!built->ok()) {
    // Reported as a failed transfer, later on the main loop like any other.
    NetworkAPIResult failed;
    failed.error = built->error();
    // A zero delay lets the failure arrive after the start call has returned, as a driver reply
    // would; the weak capture skips it for a destroyed controller.
    sys::RunLoop::main().performAfter(this, controllerCallKey("unbuilt", *setup), sys::Seconds(0),
                                      [weak = weak_from_this(), failed] {
                                        const auto self = weak.lock();
                                        if (self && self->httpApi_)
                                          self->didFailAPI(*self->httpApi_, failed);
                                      });
    return;
  }
  httpApi_->visitServerWithFunName(setup->functionId, built->value(), false);
}

std::vector<std::shared_ptr<QZRequestSetup>> NetworkController::handleFunctionWithSetupList(
    const std::vector<std::shared_ptr<QZRequestSetup>>& setups) {
  std::vector<std::shared_ptr<QZRequestSetup>> queued;
  ensureDriver();
  for (const auto& setup : setups) {
    if (!setup) continue;
    auto built = NetworkControllerQZCategory::buildUpParamsWithRequestSetup(*setup);
    if (!built) continue;
    if (!built->ok()) {
      sys::Log::error(kNetworkControllerComponent,
                      built->error().message + ": " + setup->functionId);
      continue;
    }
    // The driver's queue is readied once, before the first built description, so a list where
    // nothing builds never touches it.
    if (queued.empty()) httpApi_->readyQueueRequest();
    httpApi_->addRequestToQueueWithFunctionId(setup->functionId, built->value());
    queued.push_back(setup);
  }
  // The queue starts only after every description is added.
  if (!queued.empty()) httpApi_->startQueueRequest();
  return queued;
}

std::shared_ptr<QZRequestSetup> NetworkController::getRequestSetupWithIdentifier(
    const std::optional<std::string>& requestName) const {
  if (!setupList_ || !requestName) return nullptr;
  for (const auto& setup : *setupList_) {
    // For example, function id "login" with identifier "2" matches the request name "login_2";
    // when two descriptions share both, the first in the list wins.
    if (setup && setup->functionId + "_" + setup->identifier == *requestName) return setup;
  }
  return nullptr;
}

// ---------------------------------------------------------------- replies

void NetworkController::didSuccessAPI(NetworkAPI&, const NetworkAPIResult& info) {
  auto setup = getRequestSetupWithIdentifier(info.requestName);
  // A name that matches nothing in setupList_, or no list at all, falls back to the single
  // request.
  if (!setup) setup = requestSetup_;
  if (!setup) return;  // nothing in flight any more
  // A successful reply is kept as a 200 response under the description's cache key for
  // kCacheMaxAgeSeconds, so a later failure of the same request can be answered from it.
  if (setup->failUseCache && info.result && info.requestInstance) {
    sys::HttpResponse kept;
    kept.status = 200;
    kept.body = *info.result;
    sys::HttpClient::shared().storeCachedResponse(
        NetworkControllerQZCategory::cacheKey(*info.requestInstance, *setup), kept,
        sys::Seconds(kCacheMaxAgeSeconds), sys::HttpCacheStorage::Permanent);
  }
  // A success without reply bytes is read as an empty reply.
  deliverReply(setup, info.result.value_or(""));
}

void NetworkController::didFailAPI(NetworkAPI&, const NetworkAPIResult& info) {
  auto setup = getRequestSetupWithIdentifier(info.requestName);
  if (!setup) setup = requestSetup_;
  if (!setup) return;
  if (setup->failUseCache && info.requestInstance) {
    if (const auto cached = sys::HttpClient::shared().cachedResponse(
            NetworkControllerQZCategory::cacheKey(*info.requestInstance, *setup))) {
      // The kept reply answers as if it had just arrived; the transfer's
      // error is not posted.
      deliverReply(setup, cached->body);
      return;
    }
  }
  // A failure report without an error gets the unknown error.
  const NetworkControllerError error{info.error.value_or(controllerUnknownError())};
  postException(error);
  // Only the description is passed, so the delegate receives no reply object.
  finish({std::nullopt, setup}, error);
}

void NetworkController::deliverReply(const std::shared_ptr<QZRequestSetup>& setup,
                                     const std::string& bytes) {
  DelegateReply reply = NetworkControllerQZCategory::readReply(
      bytes, setup->functionId, SecurityManager::sharedSecurityManager().sessionKey());
  // This is set before finishing so the delegate can read responseCode() during its callback.
  responseCode_ = reply.responseCode;
  // An error found inside the reply is posted as well, so each error a delegate sees also has a
  // notification.
  if (reply.error) postException(*reply.error);
  finish({std::move(reply.object), setup}, reply.error);
}

void NetworkController::postException(const NetworkControllerError& error) {
  std::any sender;
  // The sender stays empty when no shared_ptr owns the controller, as during its destruction.
  if (auto self = weak_from_this().lock()) sender = std::move(self);
  postExceptionNotification(error.error, std::move(sender), error.userInfo);
}

void NetworkController::finish(const NetworkOutcome& outcome,
                               const std::optional<NetworkControllerError>& msg) {
  // The mode chosen at start picks the finish; a report after a cancel finds its side cleared and
  // returns early.
  if (finishOperation_ == FinishOperation::Queue) {
    didFinishGetQueueResponse(outcome, msg);
  } else {
    didFinishHttpRequest(outcome, msg);
  }
}

// ---------------------------------------------------------------- finishing

void NetworkController::didFinishHttpRequest(const NetworkOutcome& outcome,
                                             const std::optional<NetworkControllerError>& msg) {
  if (!requestSetup_) return;
  const auto keepAlive = shared_from_this();  // the delegate may let go of this controller
  const auto setup = requestSetup_;
  setup->showActivity(false);
  if (setup->showDailog()) showWaitDailog(false, std::nullopt);
  // Cleared first, so the delegate may start its next request from inside
  // the callback; `responseCode` stays until then.
  requestSetup_.reset();
  const auto receiver = delegate.lock();
  // Returning here also skips scheduleRetry, so no retry is planned for such a delegate.
  if (!receiver || !receiver->didFinishResponse) return;
  // The retry is planned before the callback; it later goes through startGetDataWithRequestSetup
  // and is dropped if the controller is busy by then.
  scheduleRetry(setup, msg);
  receiver->didFinishResponse(*this, setup, outcome.result, msg);
}

void NetworkController::scheduleRetry(const std::shared_ptr<QZRequestSetup>& setup,
                                      const std::optional<NetworkControllerError>& msg) {
  // A reference, so index and schedule changes stay on the description across retries.
  Json& schedule = setup->retryInterval;
  // Success resets the index to -1 and drops the schedule, so a later failure gets no retries.
  if (!msg) {
    setup->retryIndex = -1;
    schedule = nullptr;
    return;
  }
  if (!schedule.is_array() || schedule.empty()) return;
  // With a schedule of [2, 5], the first failure moves retryIndex from -1 to 0 and waits 2
  // seconds, the second moves it to 1 and waits 5, and the third reaches 2, past the end, so the
  // schedule is dropped.
  ++setup->retryIndex;
  const std::string key = controllerCallKey("retry", *setup);
  if (setup->retryIndex < 0 || static_cast<size_t>(setup->retryIndex) >= schedule.size()) {
    setup->retryIndex = -1;
    schedule = nullptr;
    // Any retry still pending for this description is dropped as well.
    sys::RunLoop::main().cancelPerform(this, key);
    return;
  }
  const double delay = retryDelaySeconds(schedule[static_cast<size_t>(setup->retryIndex)]);
  sys::RunLoop::main().performAfter(this, key, sys::Seconds(delay),
                                    [weak = weak_from_this(), setup] {
                                      if (const auto self = weak.lock())
                                        self->startGetDataWithRequestSetup(setup);
                                    });
}

void NetworkController::didFinishGetQueueResponse(const NetworkOutcome& outcome,
                                                  const std::optional<NetworkControllerError>& msg) {
  // A report arriving after the queue ended or was cancelled finds no list and is ignored.
  if (!setupList_) return;
  const auto keepAlive = shared_from_this();
  // The count drops before the description check, so even a report without a description moves the
  // queue toward its end.
  --reqeustCount_;
  const auto setup = outcome.requestSetupModel;
  if (!setup) return;
  setup->showActivity(false);
  // The last reply clears the queue before the delegate hears of it, so the delegate may start new
  // work from its callback.
  if (reqeustCount_ < 1) {
    if (showWaitDailog_) showWaitDailog(false, std::nullopt);
    resetQueueParam();
  }
  tellDelegate(setup, outcome.result, msg);
}

void NetworkController::tellDelegate(const std::shared_ptr<QZRequestSetup>& setup,
                                     const std::optional<Json>& components,
                                     const std::optional<NetworkControllerError>& msg) {
  const auto receiver = delegate.lock();
  if (receiver && receiver->didFinishResponse)
    receiver->didFinishResponse(*this, setup, components, msg);
}

// ---------------------------------------------------------------- dropping

void NetworkController::didCancelNetwork(NetworkAPI& api) {
  const auto keepAlive = shared_from_this();
  // The delegate hears first, while requestSetup() or setupList() still show what was dropped.
  if (const auto receiver = delegate.lock(); receiver && receiver->didCancelNetwork)
    receiver->didCancelNetwork(*this, api);
  // Only the side in flight has its dialog and spinners undone.
  if (requestSetup_) {
    showWaitDailog(false, std::nullopt);
    requestSetup_->showActivity(false);
  } else if (setupList_) {
    showWaitDailog(false, std::nullopt);
    showActivity(false, *setupList_);
  }
  // Clearing both sides makes the controller available again.
  resetRequestParam();
  resetQueueParam();
}

}  // namespace mirevo
