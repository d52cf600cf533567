#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::sys {

// The HTTP client's own error domain and codes.
inline constexpr const char* kHttpErrorDomain = "HTTPClientErrorDomain";
enum HttpErrorCode : int {
  kHttpConnectionFailure = 1,
  kHttpTimedOut = 2,
  kHttpCancelled = 4,
  kHttpUnknownError = 12,
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpFields headers;
  // Sent as application/x-www-form-urlencoded (names and values encoded by
  // the client) when non-empty and `body` is empty.
  HttpFields form;
  // Raw body, sent as it stands; the caller sets its Content-Type header.
  std::string body;
  Seconds timeout{30};
  // Response cache: answer a GET from the cache while the stored reply is
  // younger than its maximum age, and store successful replies for `cacheMaxAge`.
  bool useCache = false;
  std::optional<Seconds> cacheMaxAge;
  // Keep and send the session cookie list.
  bool useSessionCookies = true;
  // Progress reports, delivered on the main loop.
  std::function<void(int64_t done, int64_t total)> uploadProgress;
  std::function<void(int64_t done, int64_t total)> downloadProgress;
};

struct HttpResponse {
  long status = 0;
  HttpFields headers;  // names as received
  std::string body;    // already inflated when the reply was gzip
  bool fromCache = false;

  // First header of that name, any case.
  std::optional<std::string> header(std::string_view name) const;
};

using HttpResult = Result<HttpResponse>;
using HttpRequestId = uint64_t;

// The platform's HTTP client. Asynchronous requests move data on the client's
// own transfer thread and report on the main run loop; synchronous requests
// run on the calling (background) thread. Certificate checks are always on.
class HttpClient {
 public:
  using Completion = std::function<void(const HttpResult&)>;

  virtual ~HttpClient() = default;

  // The client the application uses; tests may put another in its place.
  static HttpClient& shared();
  static void setSharedForTesting(std::shared_ptr<HttpClient> client);

  // Starts `request`; `completion` runs later on the main loop, exactly once,
  // unless the request is cancelled first.
  virtual HttpRequestId send(HttpRequest request, Completion completion) = 0;
  // Cancels a running request; its completion is never called.
  virtual void cancel(HttpRequestId id) = 0;
  // Runs `request` to its end on the calling thread. Not for the main thread.
  virtual HttpResult sendSync(const HttpRequest& request) = 0;

  // The session cookie list ("name=value" per cookie) and the response cache.
  virtual std::vector<std::string> sessionCookies() const = 0;
  virtual void clearSessionCookies() = 0;
  virtual void clearCache() = 0;

  // The User-Agent sent with every request unless the request sets its own.
  virtual void setDefaultUserAgent(std::string userAgent) = 0;
};

// A queue of requests that the client runs one after another, reporting each.
class HttpRequestQueue {
 public:
  explicit HttpRequestQueue(HttpClient& client = HttpClient::shared()) : client_(client) {}
  ~HttpRequestQueue() { cancelAll(); }

  void add(HttpRequest request, HttpClient::Completion completion);
  void start();
  void cancelAll();
  size_t pending() const { return queue_.size(); }

 private:
  void startNext();

  HttpClient& client_;
  std::vector<std::pair<HttpRequest, HttpClient::Completion>> queue_;
  size_t next_ = 0;
  std::optional<HttpRequestId> running_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mirevo::sys
