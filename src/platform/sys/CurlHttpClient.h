#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "platform/sys/HttpResponseCache.h"

namespace mirevo::sys {

// The HTTP client on libcurl. Every transfer, synchronous ones included, runs
// on one transfer thread of the client's own (a curl multi handle), which the
// destructor stops and joins; a synchronous
// caller blocks until its transfer has ended. libcurl does not support one
// cookie list used by several threads at once, so the list, shared by the
// requests that keep session cookies, is only ever touched on that thread.
// This one list is both the session cookie list and the shared cookie
// storage. The response cache keeps permanent entries in a file.
class CurlHttpClient final : public HttpClient {
 public:
  // Monotonic time for the cache's ages; tests put a clock they control here.
  using Clock = std::function<Nanos()>;
  struct Options {
    Clock clock;  // empty: the steady clock
    // Calendar time for the ages of permanent cache entries; empty: the main
    // run loop's.
    std::function<WallTime()> wallClock = {};
    // The file of permanent cache entries; empty: HttpResponseCache::defaultFile().
    std::optional<std::filesystem::path> cacheFile = {};
  };

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId send(HttpRequest request, Completion completion) override;
  void cancel(HttpRequestId id) override;
  HttpResult sendSync(const HttpRequest& request) override;

  std::vector<std::string> sessionCookies() const override;
  void clearSessionCookies() override;
  std::vector<HttpCookie> sessionCookieList() const override;
  void setSessionCookieList(const std::vector<HttpCookie>& cookies) override;

  void clearCache() override;
  std::optional<HttpResponse> cachedResponse(const std::string& key) const override;
  void storeCachedResponse(const std::string& key, const HttpResponse& response, Seconds maxAge,
                           HttpCacheStorage storage = HttpCacheStorage::Session) override;

  void setDefaultUserAgent(std::string userAgent) override;

  // Makes libcurl ready for threads; safe to call any number of times.
  static void initializeLibrary();

  struct Call;
  struct Transfer;

 private:
  struct Share;

  // `onTheWire`: the number `Activity` counts the transfer by.
  std::unique_ptr<Transfer> makeTransfer(const HttpRequest& request, std::shared_ptr<Call> call,
                                         uint64_t onTheWire) const;
  HttpResult finish(Transfer& transfer, int curlCode);
  std::optional<HttpResponse> cachedReplyFor(const HttpRequest& request) const;
  void post(const std::shared_ptr<Call>& call, HttpResult result);
  void report(Transfer& transfer, HttpResult result);
  // Hands `transfer` to the transfer thread; false when the client is stopping.
  bool enqueue(std::unique_ptr<Transfer> transfer);
  // Runs `work` on the transfer thread and waits for it.
  void onTransferThread(const std::function<void()>& work) const;
  void run();
  std::string userAgent() const;

  Options options_;
  std::unique_ptr<Share> share_;
  void* multi_ = nullptr;  // CURLM*

  mutable std::mutex mutex_;
  std::thread thread_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Transfer>> pendingAdds_;
  std::vector<HttpRequestId> pendingCancels_;
  mutable std::vector<std::function<void()>> pendingWork_;
  std::string userAgent_ = "Mirevo";

  // Calls whose completion may still be delivered, for `cancel`; shared with
  // the delivery tasks so a finished call can take itself out.
  struct Registry {
    std::mutex mutex;
    std::unordered_map<HttpRequestId, std::weak_ptr<Call>> calls;
  };
  std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
  std::atomic<HttpRequestId> nextId_{1};

  HttpResponseCache cache_;

  // Transfer thread only.
  std::unordered_map<Transfer*, std::unique_ptr<Transfer>> active_;
};

}  // namespace mirevo::sys
