#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::sys {

// The HTTP client's own error domain and codes.
inline constexpr const char* kHttpErrorDomain = "HTTPClientErrorDomain";
enum HttpErrorCode : int {
  // refused, unreachable, name not found, TLS or certificate failure, reply
  // cut off or too large, a redirect from https to http
  kHttpConnectionFailure = 1,
  kHttpTimedOut = 2,
  kHttpCancelled = 4,
  kHttpInvalidRequest = 5,  // an address or header the client refuses to send
  kHttpUnknownError = 12,
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// What a request asks for, for a person reading what still runs: the
// operation its address names ("…/client?functionId=order%2Flistn" gives
// "order/listn"), else its path without the leading "/" ("local/getLL"),
// else its host. Never the rest of the query, which may carry secrets.
std::string operationOf(std::string_view url);

// `text` with its %XX escapes decoded (and, with `plusIsSpace`, "+" read as
// a space, as in a query); a malformed escape is kept as it stands.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);

// Header names compare in any case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// The first field named `name`, in any case.
std::optional<std::string> fieldValue(const HttpFields& fields, std::string_view name);
inline bool hasField(const HttpFields& fields, std::string_view name) { return fieldValue(fields, name).has_value(); }

// One cookie of the session list. `domain` is written as cookie stores write
// it: a leading "." means the cookie also goes to the domain's sub-domains.
struct HttpCookie {
  std::string name;
  std::string value;
  std::string domain;
  std::string path = "/";
  bool secure = false;
  bool httpOnly = false;
  int64_t expires = 0;  // seconds since 1970; 0 = ends with the session

  friend bool operator==(const HttpCookie&, const HttpCookie&) = default;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpFields headers;
  // Sent as application/x-www-form-urlencoded (names and values encoded by
  // the client) when non-empty and `body` is empty.
  HttpFields form;
  // Raw body, sent as it stands; the caller sets its Content-Type header.
  std::string body;
  // Time the whole exchange may take; zero or less means the client's own
  // default of 10 seconds.
  Seconds timeout{30};
  // Response cache: answer a GET from the cache while the stored reply is
  // younger than its maximum age, and store successful (2xx) replies of a GET
  // for `cacheMaxAge`, keyed by the address.
  bool useCache = false;
  std::optional<Seconds> cacheMaxAge;
  // Keep and send the session cookie list.
  bool useSessionCookies = true;
  // The request carries secrets (a login message or report, a pin, password,
  // ticket, token or signature): the debug log then shows its method,
  // scheme, host, path, status, byte counts and time, never its query,
  // headers or bodies.
  bool carriesSecrets = false;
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

// How long a cached reply is kept: for the process (session), or also in a
// file of the private data folder so that it survives a restart (permanent).
enum class HttpCacheStorage { Session, Permanent };
using HttpRequestId = uint64_t;

// The platform's HTTP client. Asynchronous requests move data on the client's
// own transfer thread and report on the main run loop; synchronous requests
// block the calling (background) thread until they end. Certificate checks
// are always on.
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
  // Runs `request` to its end and returns its outcome, blocking the calling
  // thread meanwhile (meant for background threads); the outcome is not
  // posted to the main loop. Progress is not reported.
  virtual HttpResult sendSync(const HttpRequest& request) = 0;

  // The session cookie list ("name=value" per cookie) and the response cache.
  virtual std::vector<std::string> sessionCookies() const = 0;
  virtual void clearSessionCookies() = 0;
  virtual void clearCache() = 0;

  // The session cookie list in full, and its replacement as a whole (so a
  // caller can remove single cookies by domain, path and name).
  virtual std::vector<HttpCookie> sessionCookieList() const { return {}; }
  virtual void setSessionCookieList(const std::vector<HttpCookie>& cookies) { (void)cookies; }

  // The response cache by a key of the caller's choosing (usually an
  // address): a stored reply is given back while younger than its own
  // maximum age.
  virtual std::optional<HttpResponse> cachedResponse(const std::string& key) const {
    (void)key;
    return std::nullopt;
  }
  virtual void storeCachedResponse(const std::string& key, const HttpResponse& response, Seconds maxAge,
                                   HttpCacheStorage storage = HttpCacheStorage::Session) {
    (void)key;
    (void)response;
    (void)maxAge;
    (void)storage;
  }

  // The User-Agent sent with every request unless the request sets its own.
  virtual void setDefaultUserAgent(std::string userAgent) = 0;
};

// A queue of requests that the client runs one after another, reporting each.
// Once started, it also runs what is added later, in turn. Used on the main thread.
class HttpRequestQueue {
 public:
  explicit HttpRequestQueue(HttpClient& client = HttpClient::shared()) : client_(client) {}
  ~HttpRequestQueue() { cancelAll(); }
  HttpRequestQueue(const HttpRequestQueue&) = delete;
  HttpRequestQueue& operator=(const HttpRequestQueue&) = delete;

  void add(HttpRequest request, HttpClient::Completion completion);
  void start();
  // Cancels the running request and drops the waiting ones; none reports.
  void cancelAll();
  // Requests not yet finished: the waiting ones and the running one.
  size_t pending() const { return queue_.size() + (running_ ? 1 : 0); }

 private:
  void startNext();

  HttpClient& client_;
  std::deque<std::pair<HttpRequest, HttpClient::Completion>> queue_;
  bool started_ = false;
  std::optional<HttpRequestId> running_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mirevo::sys
