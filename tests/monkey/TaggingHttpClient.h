#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/ReplyFaults.h"

namespace mirevo::testing {

// The application's HTTP client, telling the walk which requests a thread
// is blocked on. Each request carries a tag the peers see
// (`ReplyFaults::kTagHeader`). A held reply a thread is blocked on would keep
// a queue task, and so the application, from rest as long as the hold lasts:
// the walk lets it go. Each request also carries its number among the
// requests of its operation, in the order they were sent
// (`ReplyFaults::kSequenceHeader`), so the peers spoil the same ones again
// whichever of two requests sent at once reaches them first.
class TaggingHttpClient final : public sys::HttpClient {
 public:
  explicit TaggingHttpClient(std::shared_ptr<sys::HttpClient> inner) : inner_(std::move(inner)) {}

  // Whether a thread is blocked on the request tagged `tag` (`sendSync`).
  bool blocksOn(const std::string& tag) const {
    std::lock_guard lock(mutex_);
    return blocked_.contains(tag);
  }

  sys::HttpRequestId send(sys::HttpRequest request, Completion completion) override {
    (void)tagged(request);
    return inner_->send(std::move(request), std::move(completion));
  }
  void cancel(sys::HttpRequestId id) override { inner_->cancel(id); }
  sys::HttpResult sendSync(const sys::HttpRequest& request) override {
    sys::HttpRequest copy = request;
    const std::string tag = tagged(copy, true);
    auto result = inner_->sendSync(copy);
    std::lock_guard lock(mutex_);
    blocked_.erase(tag);
    return result;
  }

  std::vector<std::string> sessionCookies() const override { return inner_->sessionCookies(); }
  void clearSessionCookies() override { inner_->clearSessionCookies(); }
  void clearCache() override { inner_->clearCache(); }
  std::vector<sys::HttpCookie> sessionCookieList() const override { return inner_->sessionCookieList(); }
  void setSessionCookieList(const std::vector<sys::HttpCookie>& cookies) override {
    inner_->setSessionCookieList(cookies);
  }
  std::optional<sys::HttpResponse> cachedResponse(const std::string& key) const override {
    return inner_->cachedResponse(key);
  }
  void storeCachedResponse(const std::string& key, const sys::HttpResponse& response, sys::Seconds maxAge,
                           sys::HttpCacheStorage storage) override {
    inner_->storeCachedResponse(key, response, maxAge, storage);
  }
  void setDefaultUserAgent(std::string userAgent) override { inner_->setDefaultUserAgent(std::move(userAgent)); }

 private:
  // Tags and numbers `request`; a blocking one is noted until it returns.
  std::string tagged(sys::HttpRequest& request, bool blocking = false) {
    std::lock_guard lock(mutex_);
    std::string tag = std::to_string(++last_);
    request.headers.emplace_back(ReplyFaults::kTagHeader, tag);
    request.headers.emplace_back(ReplyFaults::kSequenceHeader,
                                 std::to_string(sentOf_[sys::operationOf(request.url)]++));
    if (blocking) blocked_.insert(tag);
    return tag;
  }

  std::shared_ptr<sys::HttpClient> inner_;
  mutable std::mutex mutex_;
  uint64_t last_ = 0;
  std::map<std::string, size_t> sentOf_;
  std::set<std::string> blocked_;
};

}  // namespace mirevo::testing
