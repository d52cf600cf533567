#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/NetworkCommon/NetworkAPI.h"
#include "Common/NetworkCommon/NetworkControllerQZCategory.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

class NetworkController;

// Receives a delegate-layer controller's outcomes. Both operations are
// optional: an empty slot does not answer. A controller retries a failed
// request on its description's schedule only for a delegate that answers
// `didFinishResponse`.
class NetworkControllerDelegate {
 public:
  // The controller, the description, the reply object (nothing without
  // one) and the error (nothing on success).
  using DidFinishResponse = std::function<void(
      NetworkController& controller, const std::shared_ptr<QZRequestSetup>& requestSetup,
      const std::optional<Json>& components, const std::optional<NetworkControllerError>& msg)>;
  using DidCancelNetwork = std::function<void(NetworkController& controller, NetworkAPI& api)>;

  virtual ~NetworkControllerDelegate() = default;

  DidFinishResponse didFinishResponse;
  DidCancelNetwork didCancelNetwork;
};

// The outcome a reply hands the controller's finish operation.
struct NetworkOutcome {
  std::optional<Json> result;  // the reply object, when there is one
  std::shared_ptr<QZRequestSetup> requestSetupModel;
};

// The controller of the delegate request layer: runs one request at a time,
// or one queue of descriptions sent together, and refuses new work while
// busy. It shows the shared wait dialog tied to its driver and the inline
// spinner the description names, lets its driver send, reads and judges the
// reply, keeps the reply's "code" as `responseCode`, retries on the
// description's schedule and tells its delegate, always on the main loop.
// Every error it hands a delegate is also posted as "ExceptionNotification"
// with the controller as the object. Owned through a std::shared_ptr; main
// thread only.
class NetworkController : public NetworkAPIDelegate,
                          public std::enable_shared_from_this<NetworkController> {
 public:
  // How long a reply kept for `failUseCache` answers (five days).
  static constexpr double kCacheMaxAgeSeconds = 432000;

  NetworkController() = default;
  explicit NetworkController(std::weak_ptr<NetworkControllerDelegate> delegate);
  ~NetworkController() override;
  NetworkController(const NetworkController&) = delete;
  NetworkController& operator=(const NetworkController&) = delete;

  static std::shared_ptr<NetworkController> initWithDelegate(
      std::weak_ptr<NetworkControllerDelegate> delegate);

  // Starts one request; dropped without a word while busy or for a
  // description of function type 0.
  void startGetDataWithRequestSetup(const std::shared_ptr<QZRequestSetup>& setup);
  // Starts a queue of the descriptions of a function type other than 0; the
  // dialog (when shown) stays up until the last of them has replied.
  // `canCancel` has no effect.
  void startGetDataQueueWithSetupList(const std::vector<std::shared_ptr<QZRequestSetup>>& setups,
                                      const std::optional<std::string>& loading,
                                      bool showWaitDailog, bool canCancel);

  // Neither a request nor a queue is in flight.
  bool isAvailable() const { return !requestSetup_ && !setupList_; }

  void resetRequestParam();
  void resetQueueParam();
  // A tap on the shown dialog cancels the request only when `cancellable`.
  void showWaitDailog(bool show, const std::optional<std::string>& loadingText, bool cancellable = true);
  void showActivity(bool start, const std::vector<std::shared_ptr<QZRequestSetup>>& list);

  // The finish operations.
  void didFinishHttpRequest(const NetworkOutcome& outcome,
                            const std::optional<NetworkControllerError>& msg);
  void didFinishGetQueueResponse(const NetworkOutcome& outcome,
                                 const std::optional<NetworkControllerError>& msg);

  // Builds the description's parameters and hands them to the driver.
  void handleFunctionWithSetup(const std::shared_ptr<QZRequestSetup>& setup);
  // Queues the descriptions that are sent and starts the queue; returns
  // those queued.
  std::vector<std::shared_ptr<QZRequestSetup>> handleFunctionWithSetupList(
      const std::vector<std::shared_ptr<QZRequestSetup>>& setups);
  // The description of the queue whose function id, "_" and identifier make
  // `requestName`.
  std::shared_ptr<QZRequestSetup> getRequestSetupWithIdentifier(
      const std::optional<std::string>& requestName) const;

  // The driver's reports.
  void didSuccessAPI(NetworkAPI& api, const NetworkAPIResult& info) override;
  void didFailAPI(NetworkAPI& api, const NetworkAPIResult& info) override;
  void didCancelNetwork(NetworkAPI& api) override;

  const std::shared_ptr<QZRequestSetup>& requestSetup() const { return requestSetup_; }
  const std::optional<std::vector<std::shared_ptr<QZRequestSetup>>>& setupList() const {
    return setupList_;
  }
  // The "code" of the reply being delivered; kept while the delegate hears
  // of it, cleared when the next request starts.
  const std::optional<std::string>& responseCode() const { return responseCode_; }
  // The driver: none before the first start.
  const std::shared_ptr<NetworkAPI>& httpApi() const { return httpApi_; }

  std::weak_ptr<NetworkControllerDelegate> delegate;

 private:
  enum class FinishOperation { Single, Queue };

  void finish(const NetworkOutcome& outcome, const std::optional<NetworkControllerError>& msg);
  // Reads reply bytes as a reply of `setup` and finishes with them.
  void deliverReply(const std::shared_ptr<QZRequestSetup>& setup, const std::string& bytes);
  void tellDelegate(const std::shared_ptr<QZRequestSetup>& setup,
                    const std::optional<Json>& components,
                    const std::optional<NetworkControllerError>& msg);
  void scheduleRetry(const std::shared_ptr<QZRequestSetup>& setup,
                     const std::optional<NetworkControllerError>& msg);
  void postException(const NetworkControllerError& error);
  void ensureDriver();

  std::shared_ptr<QZRequestSetup> requestSetup_;
  std::optional<std::vector<std::shared_ptr<QZRequestSetup>>> setupList_;
  std::optional<std::string> responseCode_;
  std::shared_ptr<NetworkAPI> httpApi_;
  FinishOperation finishOperation_ = FinishOperation::Single;
  int64_t reqeustCount_ = 0;
  bool showWaitDailog_ = false;
  bool holdsWaitDialog_ = false;
};

}  // namespace mirevo
