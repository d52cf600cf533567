#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/NetworkCommon/QZNetworkBase.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"

namespace mirevo {

class QZNetworkTarget;
class WaitDialogHandle;

// The main-gateway client: runs the requests of one owner, which keeps it
// (through a std::shared_ptr) and reuses it. For each description it builds
// the fields with the client parameters and the signature, keeps one worker
// per request key (an identical request replaces the running one without a
// callback), shows the shared wait dialog and the inline spinner when asked,
// answers from the response cache when asked, reads the reply as JSON or
// XML, lets its handler turn a server code into an error, retries on the
// description's schedule and calls the finish callback after every attempt.
//
// Main thread only, except for a synchronous description started on a
// background thread: that request shows no spinner or dialog, reports on the
// calling thread and schedules any retry on the main loop; a client used so
// is used from that thread alone.
class QZNetwork : public QZNetworkBaseDelegate, public std::enable_shared_from_this<QZNetwork> {
 public:
  // Judges a read reply: the error it makes of it, or nothing.
  using ExceptionHandlerBlock =
      std::function<std::optional<sys::Error>(const QZResultObject& reply)>;
  // Told of every error of reading or judging a reply.
  using ExceptionPostBlock = std::function<void(const sys::Error& error)>;

  // How long a stored reply answers (five days).
  static constexpr double kCacheMaxAgeSeconds = 432000;

  QZNetwork();
  ~QZNetwork() override;
  QZNetwork(const QZNetwork&) = delete;
  QZNetwork& operator=(const QZNetwork&) = delete;

  static std::shared_ptr<QZNetwork> network();
  static std::shared_ptr<QZNetwork> networkWithExceptionHandler(ExceptionHandlerBlock handler,
                                                                ExceptionPostBlock postBlock);

  // --- target-bound requests: one client per target, dropped with the target
  static void startWithTarget(QZNetworkTarget& target, const std::shared_ptr<QZRequestSetup>& setup,
                              QZRequestSetup::FinishBlock didFinish,
                              QZRequestSetup::CancelBlock didCancel);
  static void startWithTarget(QZNetworkTarget& target,
                              const std::vector<std::shared_ptr<QZRequestSetup>>& setups,
                              const std::optional<std::string>& loadingText, bool waitDailog,
                              bool canCancel);
  // Stops the target's requests (the one of `setup`, or all without one)
  // whatever their `canCancel`; no callback follows.
  static void cancel(QZNetworkTarget& target, const std::shared_ptr<QZRequestSetup>& setup);

  // --- cookies: the HTTP client's one cookie list, which is both its session
  // list and the shared storage
  static std::vector<sys::HttpCookie> sessionCookies();
  // Clears the session: its cookies (the client keeps no credentials).
  static void clearSession();
  static std::vector<sys::HttpCookie> cookiesWithURL(const std::string& url);
  // Removes the cookies a request to `url` would carry.
  static void clearCookiesWithURL(const std::string& url);

  // --- requests
  // Every outcome arrives through the callbacks: on the main loop, or on the
  // calling thread for a synchronous request started off the main thread.
  void startWithSetup(const std::shared_ptr<QZRequestSetup>& setup,
                      QZRequestSetup::FinishBlock didFinish, QZRequestSetup::CancelBlock didCancel);
  // One worker runs the descriptions one after another, each with the
  // callbacks it already holds; a description with `functionType` 0 is skipped.
  void startWithSetups(const std::vector<std::shared_ptr<QZRequestSetup>>& setups,
                       const std::optional<std::string>& loadingText, bool waitDailog,
                       bool canCancel);
  // Stops everything of this client; no callback is called.
  void cancel();

  void networkDidSuccess(QZNetworkBase& worker, const QZNetworkResult& result) override;
  void networkDidFail(QZNetworkBase& worker, const QZNetworkResult& result) override;

  // --- steps
  // A new worker filed under the description's request key, after the one
  // filed there before has been completed and destroyed; none without a key.
  std::shared_ptr<QZNetworkBase> createNetworkWithSetup(
      const std::shared_ptr<QZRequestSetup>& setup);
  // MD5 (lower-case hex) of serverURL, functionId and the JSON text of
  // params; none for a description with neither functionId nor params.
  static std::optional<std::string> keyForSetup(const QZRequestSetup& setup);
  // None without a serverURL.
  static std::optional<QZRequestParams> buildUpParamsWithRequestSetup(const QZRequestSetup& setup);
  // Where a reply is cached: serverURL and functionId, then "&" and the
  // query-string form of params when they have entries. The same for GET and
  // POST, for storing and for both lookups: a GET's address changes with
  // every signature, so it cannot be the key.
  static std::string cacheAddressForSetup(const QZRequestSetup& setup);
  void showWaitDailog(const std::optional<std::string>& text, bool canCancel);
  void hideWaitDailog();
  // The wait dialog's tap: stops the request that shows it and calls the
  // cancel callbacks of the descriptions it stands for; no finish callback.
  void cancelLoadingDailog();
  static std::optional<Json> parserJsonWithData(std::string_view data,
                                                std::optional<sys::Error>& errorMsg);
  static std::optional<Json> parseXMLWithData(std::string_view data,
                                              std::optional<sys::Error>& errorMsg);
  void complete(QZNetworkBase& worker, const std::shared_ptr<QZRequestSetup>& setup);
  void retryWithNetwork(QZNetworkBase& worker, const std::shared_ptr<QZRequestSetup>& setup);
  void relaunchWithSetup(const std::shared_ptr<QZRequestSetup>& setup);
  void destroyAll();

  // Stops the requests of `setup` (all without one) whatever their
  // `canCancel`, without callbacks; the target-bound `cancel` runs this.
  void cancelRequests(const std::shared_ptr<QZRequestSetup>& setup);

  // Workers filed (a finished one stays until it is replaced or cancelled).
  size_t requestCount() const { return requestList_.size(); }

 private:
  // Reads the reply's bytes as the description says.
  QZResultObject readReply(const QZRequestSetup& setup, const QZNetworkResult& result,
                           std::optional<sys::Error>& error) const;
  void fail(QZNetworkBase& worker, const QZNetworkResult& result,
            const std::optional<sys::Error>& error);
  void storeInCache(const QZRequestSetup& setup, const QZNetworkResult& result) const;
  // Ends a request that cannot be sent with `error`, on the main loop (or at
  // once on a background thread).
  void endUnsent(const std::shared_ptr<QZRequestSetup>& setup, QZRequestSetup::FinishBlock finish,
                 const sys::Error& error);
  void scheduleRetry(const std::shared_ptr<QZRequestSetup>& setup, double delaySeconds);
  void cancelPendingRetry(const std::shared_ptr<QZRequestSetup>& setup);

  std::map<std::string, std::shared_ptr<QZNetworkBase>> requestList_;
  std::vector<std::shared_ptr<QZRequestSetup>> currentShowLoadingSetups_;
  std::shared_ptr<QZRequestSetup> retryLastSetup_;
  std::shared_ptr<QZNetworkBase> currentShowLoadingNetworkBase_;
  ExceptionHandlerBlock exceptionHandlerBlock_;
  ExceptionPostBlock exceptionPostBlock_;
  // What the shared wait dialog knows this client by.
  std::shared_ptr<WaitDialogHandle> loadingTarget_;
  bool holdsWaitDialog_ = false;
};

// The form callers create: its client judges each reply's "code" (a code
// whose integer value is not 0 is a server error) and posts every error of
// reading or judging a reply as "ExceptionNotification"; transport errors
// are not posted.
class QZStoreNetwork : public QZNetwork {
 public:
  // A QZNetwork with the two callbacks below.
  static std::shared_ptr<QZNetwork> network();

  // The server-code handler: nothing for a reply that is no object.
  static std::optional<sys::Error> serverCodeHandler(const QZResultObject& reply);
  static void postException(const sys::Error& error);
};

}  // namespace mirevo
