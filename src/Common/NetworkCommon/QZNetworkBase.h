#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"

namespace mirevo {

class QZNetworkBase;

// The parameters the client builds from a description for its worker.
struct QZRequestParams {
  Json body;  // the description's params when they have entries, else null
  bool synchronous = false;
  std::string method;
  std::string functionId;
  std::string identifier;  // carried, not sent
  std::string url;         // the description's serverURL
  QZRequestSetup::ProgressBlock progress;
  Json requestHeader;  // an object of extra header fields, or null
  Json specialParams;  // the client fields: an object, or null
  Json sign;           // {"st", "sv", "sign"} of a signed request, or null
};

// Receiver of a worker's reports; both operations are optional.
class QZNetworkBaseDelegate {
 public:
  virtual ~QZNetworkBaseDelegate() = default;
  virtual void networkDidSuccess(QZNetworkBase& worker, const QZNetworkResult& result) {
    (void)worker;
    (void)result;
  }
  virtual void networkDidFail(QZNetworkBase& worker, const QZNetworkResult& result) {
    (void)worker;
    (void)result;
  }
};

// Carries one main-gateway request, or one batch, of a client: turns the
// built parameters into an HTTP request, sends it and reports what came back
// to its delegate: any reply with a body as success (the client judges the
// content), no reply or an empty one as failure. A cancelled or destroyed
// worker reports nothing more. Used on one thread: the main thread, or the
// thread of a synchronous request.
class QZNetworkBase : public std::enable_shared_from_this<QZNetworkBase> {
 public:
  explicit QZNetworkBase(std::weak_ptr<QZNetworkBaseDelegate> delegate);  // initWithDelegate
  ~QZNetworkBase();                                                       // destroys first
  QZNetworkBase(const QZNetworkBase&) = delete;
  QZNetworkBase& operator=(const QZNetworkBase&) = delete;

  void reset();

  // Builds and starts one request. A synchronous one, started off the main
  // thread, runs to its end on the calling thread and reports there; any
  // other reports later on the main loop. Must be owned by a std::shared_ptr.
  void requestWithSetup(const std::shared_ptr<QZRequestSetup>& setup,
                        const QZRequestParams& params);

  // The unstarted request: the fields in the order body, additionParams,
  // client fields, signature; a GET carries them all in its query (a field
  // given twice goes twice), a POST in its form (the later value wins).
  static sys::HttpRequest createRequestInstanceWithSetup(const QZRequestSetup& setup,
                                                         const QZRequestParams& params);
  // Makes `request` a POST whose body is `data`: a text as it stands, an
  // object as form fields.
  static void setupRequestByPostWithRequest(sys::HttpRequest& request, const Json& data);

  // Batches: the requests run one after another on the HTTP client's
  // queue, each reporting on its own.
  void readyQueueRequest();
  void addRequestToQueueWithSetup(const std::shared_ptr<QZRequestSetup>& setup,
                                  const QZRequestParams& params);
  void startQueueRequest();

  // Stops the requests when `canCancel`; nothing reports afterwards.
  void cancel();
  // Stops the requests whatever `canCancel` says, hides the inline spinner
  // and lets go of the delegate; nothing reports afterwards.
  void destroy();

  // The description of the single request, until its report is made.
  std::shared_ptr<QZRequestSetup> getSingleSetup() const { return requestSetupModel_; }

  void didRequestFinished(const std::shared_ptr<QZRequestSetup>& setup,
                          const std::shared_ptr<const sys::HttpRequest>& request,
                          const sys::HttpResponse& response);
  void didRequestFailed(const std::shared_ptr<QZRequestSetup>& setup,
                        const std::shared_ptr<const sys::HttpRequest>& request,
                        const sys::Error& error);
  // A result with neither reply nor error counts as failed ("unknow error").
  void doneData(QZNetworkResult result);
  void doneDataToTargetWithDic(const QZNetworkResult& result);
  void resetAvailable();

  bool available() const { return available_; }
  bool isCancel() const { return isCancel_; }
  // The single request as last built.
  const std::shared_ptr<const sys::HttpRequest>& request() const { return request_; }

  std::weak_ptr<QZNetworkBaseDelegate> delegate;
  bool isQueue = false;
  int32_t countOfRequests = 1;
  // Requests of the batch completed so far (the client advances it); -1
  // after a cancel or destroy.
  int32_t indexOfCurrentRequest = 0;
  bool canCancel = false;
  std::shared_ptr<QZRequestSetup> setup;  // kept; nothing sets it
  double startTimer = 0;                  // kept; nothing uses it

 private:
  sys::HttpClient::Completion reporter(const std::shared_ptr<QZRequestSetup>& setup,
                                       const std::shared_ptr<const sys::HttpRequest>& request,
                                       bool single);
  void sendSynchronously(const std::shared_ptr<QZRequestSetup>& setup);

  std::shared_ptr<const sys::HttpRequest> request_;
  std::shared_ptr<QZRequestSetup> requestSetupModel_;
  std::optional<sys::HttpRequestId> requestId_;
  std::unique_ptr<sys::HttpRequestQueue> networkQueue_;
  bool available_ = true;
  bool isCancel_ = false;
};

}  // namespace mirevo
