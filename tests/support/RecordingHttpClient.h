#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/CurlHttpClient.h"
#include "platform/sys/HttpClient.h"

namespace mirevo::testing {

// The HTTP client of the application, writing down every request it is
// handed before it sends it. A listener, when set, hears each request at
// that moment, on the thread that hands it over, so a test can tell what
// else had happened by then; set it before the client is installed, as
// requests may be handed over from any thread.
class RecordingHttpClient : public sys::HttpClient {
 public:
  std::function<void(const sys::HttpRequest&)> onSend;

  sys::HttpRequestId send(sys::HttpRequest request, Completion completion) override {
    record(request);
    return inner_.send(std::move(request), std::move(completion));
  }
  void cancel(sys::HttpRequestId id) override { inner_.cancel(id); }
  sys::HttpResult sendSync(const sys::HttpRequest& request) override {
    record(request);
    return inner_.sendSync(request);
  }
  std::vector<std::string> sessionCookies() const override { return inner_.sessionCookies(); }
  void clearSessionCookies() override { inner_.clearSessionCookies(); }
  void clearCache() override { inner_.clearCache(); }
  std::vector<sys::HttpCookie> sessionCookieList() const override {
    return inner_.sessionCookieList();
  }
  void setSessionCookieList(const std::vector<sys::HttpCookie>& cookies) override {
    inner_.setSessionCookieList(cookies);
  }
  std::optional<sys::HttpResponse> cachedResponse(const std::string& key) const override {
    return inner_.cachedResponse(key);
  }
  void storeCachedResponse(const std::string& key, const sys::HttpResponse& response,
                           sys::Seconds maxAge, sys::HttpCacheStorage storage) override {
    inner_.storeCachedResponse(key, response, maxAge, storage);
  }
  void setDefaultUserAgent(std::string userAgent) override {
    inner_.setDefaultUserAgent(std::move(userAgent));
  }

  std::vector<sys::HttpRequest> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  void record(const sys::HttpRequest& request) {
    {
      std::lock_guard lock(mutex_);
      sent_.push_back(request);
    }
    if (onSend) onSend(request);
  }

  sys::CurlHttpClient inner_;
  mutable std::mutex mutex_;
  std::vector<sys::HttpRequest> sent_;
};

}  // namespace mirevo::testing
