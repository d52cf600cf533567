#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"

namespace mirevo {

// Domains of the reply rules' own errors.
inline constexpr const char* kParserJsonErrorDomain = "ParserJsonErrorDomain";
inline constexpr const char* kPaserXMLErrorDomain = "PaserXMLErrorDomain";

class BrisaNetWorkBase;

// What a worker tells its client about one request.
struct BrisaReport {
  std::shared_ptr<BrisaRequestSetup> requestSetupModel;
  // The headers the request went out with (finish path only).
  sys::HttpFields requestHeader;
  // The parsed reply: an object or an array.
  std::optional<Json> resultData;
  std::optional<sys::Error> error;
};

// Receiver of a worker's reports; every operation is optional.
class BrisaNetworkBaseDelegate {
 public:
  virtual ~BrisaNetworkBaseDelegate() = default;
  virtual void networkDidSuccess(BrisaNetWorkBase& worker, const BrisaReport& report) {
    (void)worker;
    (void)report;
  }
  virtual void networkDidFail(BrisaNetWorkBase& worker, const BrisaReport& report) {
    (void)worker;
    (void)report;
  }
  // Never called by the worker.
  virtual void networkDidCancel(BrisaNetWorkBase& worker, bool cancelled) {
    (void)worker;
    (void)cancelled;
  }
};

// Carries one product-gateway request: builds the HTTP request from the
// description and the field dictionary, sends it, reads the reply as JSON and
// reports once to its delegate (or never, when dropped first). It does not
// look at the reply's "code".
class BrisaNetWorkBase : public std::enable_shared_from_this<BrisaNetWorkBase> {
 public:
  explicit BrisaNetWorkBase(std::weak_ptr<BrisaNetworkBaseDelegate> delegate);  // initWithDelegate
  // Cancels the request: a dropped worker is silent.
  ~BrisaNetWorkBase();
  BrisaNetWorkBase(const BrisaNetWorkBase&) = delete;
  BrisaNetWorkBase& operator=(const BrisaNetWorkBase&) = delete;

  // "Brisa <version>[ rv:<build>] (<model>; <system> <version>; <locale>)":
  // every request carries it, and start-up makes it the HTTP client's default.
  static std::string userAgent();

  // Builds and starts the request; the outcome arrives through the handlers
  // on the main loop. Must be owned by a std::shared_ptr.
  void requestWithSetup(const std::shared_ptr<BrisaRequestSetup>& setup, const Json& params);

  // The configured, unstarted request. An empty `url` means there is no
  // address to send to.
  static sys::HttpRequest createRequestInstanceWithSetup(const BrisaRequestSetup& setup,
                                                        const Json& params);
  // Appends form fields (an object), or a text, to a form request.
  static void setupRequestByPostWithRequest(sys::HttpRequest& request, const Json& data);

  // The reply rules: the parsed value or nothing; `errorMsg` is written only
  // when there is an error (and a value may come with it).
  static std::optional<Json> parserJsonWithData(std::string_view data,
                                                std::optional<sys::Error>& errorMsg);
  static std::optional<Json> parseXMLWithData(std::string_view data,
                                              std::optional<sys::Error>& errorMsg);

  void cancel();
  // The client lets go of the worker: it reports to nobody from now on.
  void dropDelegate();

  void didRequestFinished(const sys::HttpResponse& response);
  void didRequestFailed(const sys::Error& error);

  std::weak_ptr<BrisaNetworkBaseDelegate> delegate;

  // The request in flight (or last sent).
  const sys::HttpRequest& request() const { return request_; }

 private:
  std::shared_ptr<BrisaNetworkBaseDelegate> receiver();

  // A request may start on a background queue while the main loop drops,
  // cancels or hears from the worker: the delegate, the request handle and
  // the description are read and written under this lock.
  mutable std::mutex mutex_;
  sys::HttpRequest request_;
  std::optional<sys::HttpRequestId> requestId_;
  bool finished_ = false;
  // The request's user information, held until its report is made.
  std::shared_ptr<BrisaRequestSetup> requestSetupModel_;
};

}  // namespace mirevo
