#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/RequestSetupModel.h"
#include "Common/WaitDialog.h"
#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"

namespace mirevo {

class NetworkAPI;

// What the delegate layer's controller hands its driver for one request.
struct NetworkAPIParams {
  std::string body;
  std::optional<std::string> hash;  // no builder sets it
  Json specialParams;               // an object of further fields, or null
  Json sign;                        // the signature fields, or null
  std::optional<std::string> url;   // overrides every configured address
  std::string method = "GET";
  bool synchronous = false;
  std::optional<std::string> functionId;
  std::optional<std::string> identifier;
  QZRequestSetup::ProgressBlock progress;
  Json requestHeader;  // an object of header fields, or null
};

// What the driver reports of one request.
struct NetworkAPIResult {
  std::optional<std::string> result;  // the reply bytes, when there are any
  std::optional<sys::Error> error;
  // The description's function id, "_" and its identifier.
  std::optional<std::string> requestName;
  std::shared_ptr<const sys::HttpRequest> requestInstance;
};

// Receiver of the driver's reports.
class NetworkAPIDelegate {
 public:
  virtual ~NetworkAPIDelegate() = default;
  virtual void didSuccessAPI(NetworkAPI& api, const NetworkAPIResult& info) = 0;
  virtual void didFailAPI(NetworkAPI& api, const NetworkAPIResult& info) = 0;
  virtual void didCancelNetwork(NetworkAPI& api) = 0;
};

// The HTTP driver of the delegate request layer: turns the parameters its
// controller builds into one request to the main gateway (or a queue of
// them), sends it and reports the raw outcome. A reply without a body is
// read once more by a plain GET of its address before it counts as failed.
// `putup` and `cancel` drop everything running; a dropped request reports
// nothing. The wait dialog knows a driver as the owner of its loading look:
// a tap on the spinner sends `putup` and then `cancel`.
//
// Main thread, except a synchronous request started on another thread,
// which blocks that thread and reports on it.
class NetworkAPI : public WaitDialogHandle, public std::enable_shared_from_this<NetworkAPI> {
 public:
  static constexpr double kPostTimeout = 30;
  static constexpr double kGetTimeout = 10;

  explicit NetworkAPI(std::weak_ptr<NetworkAPIDelegate> delegate);  // initWithDelegate
  ~NetworkAPI() override;                                           // cancels first
  NetworkAPI(const NetworkAPI&) = delete;
  NetworkAPI& operator=(const NetworkAPI&) = delete;

  // Builds and starts one request; `isSecurity` has no effect.
  void visitServerWithFunName(const std::string& functionId, const NetworkAPIParams& params,
                              bool isSecurity);

  // The address a request goes to before its function id: the parameters'
  // "url", else the server-address picker's gateway, else the configured
  // main gateway.
  static std::string baseAddress(const NetworkAPIParams& params);
  // The unstarted single request: a POST carries every field in its form, a
  // GET in its query after "body=".
  static sys::HttpRequest requestWithFunName(const std::string& functionId,
                                             const NetworkAPIParams& params);
  // The unstarted queued request: no signature, no extra headers, and a GET
  // always joins its query with "&".
  static sys::HttpRequest queuedRequestWithFunName(const std::string& functionId,
                                                   const NetworkAPIParams& params);
  // Makes `request` a POST of `form`, or of `text` as its body when the form
  // is empty.
  static void setupRequestByPostWithRequest(sys::HttpRequest& request, const sys::HttpFields& form,
                                            const std::string& text);

  // Drops the request and the queue, then tells the delegate.
  void putup() override;
  // The same, and the queue forgets what it held.
  void cancel() override;
  bool answersPutup() const override { return true; }
  bool answersCancel() const override { return true; }

  // The queue: filled, then started; each request reports on its own.
  void readyQueueRequest();
  void addRequestToQueueWithFunctionId(const std::string& functionId,
                                       const NetworkAPIParams& params);
  void startQueueRequest();
  void cancelQueueRequest();

  // Routing of an outcome: a result without reply and error fails with
  // the client's code-12 "unknow error".
  void doneData(NetworkAPIResult result);
  void doneDataToTargetWithDic(const NetworkAPIResult& result);

  // The last asynchronous request started, until the next replaces it.
  const std::shared_ptr<const sys::HttpRequest>& asynchronousRequest() const {
    return asynchronousRequest_;
  }
  bool hasQueue() const { return networkQueue_ != nullptr; }
  // A request of this driver is on the wire.
  bool isRunning() const;

  std::weak_ptr<NetworkAPIDelegate> delegate;

 private:
  struct Sent {
    std::shared_ptr<const sys::HttpRequest> request;
    std::optional<std::string> requestName;
  };
  sys::HttpClient::Completion reporter(Sent sent, bool secondRead);
  void send(const Sent& sent);
  void success(const Sent& sent, const sys::HttpResponse& response, bool secondRead);
  void failed(const Sent& sent, const sys::Error& error);
  // Reads a bodiless reply's address once more.
  void readAgain(const Sent& sent);
  void sendSynchronously(const Sent& sent);
  void stopAll(bool forgetQueue);
  void refreshActivity();

  std::shared_ptr<const sys::HttpRequest> asynchronousRequest_;
  std::optional<sys::HttpRequestId> asynchronousId_;
  // Second reads of bodiless replies, by their own id.
  std::map<sys::HttpRequestId, Sent> secondReads_;
  std::unique_ptr<sys::HttpRequestQueue> networkQueue_;
  bool queueStarted_ = false;
  bool activityShown_ = false;
};

}  // namespace mirevo
