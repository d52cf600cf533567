#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/ReplyFaults.h"

namespace mirevo::testing {

// The application's HTTP client, telling the walk which requests a client
// still waits for and how. Each request carries a tag the peers see
// (`ReplyFaults::kTagHeader`). A held reply whose request was cancelled
// would hide another request on the wire from the wait for rest (held
// replies are not waited for), and one a thread is blocked on would keep a
// queue task, and so the application, from rest as long as the hold lasts:
// the walk lets both go. Each request also carries its number among the
// requests of its operation, in the order they were sent
// (`ReplyFaults::kSequenceHeader`), so the peers spoil the same ones again
// whichever of two requests sent at once reaches them first.
class TaggingHttpClient final : public sys::HttpClient {
 public:
  explicit TaggingHttpClient(std::shared_ptr<sys::HttpClient> inner) : inner_(std::move(inner)) {}

  // Whether a client still waits for the reply to the request tagged `tag`:
  // its completion has not run, it is not cancelled, its `sendSync` has not
  // returned.
  bool waitsFor(const std::string& tag) const {
    std::lock_guard lock(mutex_);
    return waiting_.contains(tag) || blocked_.contains(tag);
  }
  // Whether a thread is blocked on it (`sendSync`).
  bool blocksOn(const std::string& tag) const {
    std::lock_guard lock(mutex_);
    return blocked_.contains(tag);
  }

  sys::HttpRequestId send(sys::HttpRequest request, Completion completion) override {
    // Requests may start on any thread, and the completion may run on the
    // main loop before `send` has returned the id here.
    auto tag = std::make_shared<const std::string>(tagged(request, waiting_));
    auto id = inner_->send(std::move(request), [this, tag, completion](const sys::HttpResult& result) {
      answered(*tag);
      if (completion) completion(result);
    });
    std::lock_guard lock(mutex_);
    if (waiting_.contains(*tag)) tags_[id] = *tag;
    return id;
  }
  void cancel(sys::HttpRequestId id) override {
    inner_->cancel(id);
    std::optional<std::string> tag;
    {
      std::lock_guard lock(mutex_);
      if (auto it = tags_.find(id); it != tags_.end()) tag = it->second;
    }
    if (tag) answered(*tag);
  }
  sys::HttpResult sendSync(const sys::HttpRequest& request) override {
    sys::HttpRequest copy = request;
    const std::string tag = tagged(copy, blocked_);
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
  // Tags and numbers `request`; the tag is noted in `into`.
  std::string tagged(sys::HttpRequest& request, std::set<std::string>& into) {
    std::lock_guard lock(mutex_);
    std::string tag = std::to_string(++last_);
    request.headers.emplace_back(ReplyFaults::kTagHeader, tag);
    request.headers.emplace_back(ReplyFaults::kSequenceHeader,
                                 std::to_string(sentOf_[sys::operationOf(request.url)]++));
    into.insert(tag);
    return tag;
  }
  void answered(const std::string& tag) {
    std::lock_guard lock(mutex_);
    waiting_.erase(tag);
    std::erase_if(tags_, [&tag](const auto& entry) { return entry.second == tag; });
  }

  std::shared_ptr<sys::HttpClient> inner_;
  mutable std::mutex mutex_;
  uint64_t last_ = 0;
  std::map<std::string, size_t> sentOf_;
  std::set<std::string> waiting_;
  std::set<std::string> blocked_;
  std::map<sys::HttpRequestId, std::string> tags_;
};

}  // namespace mirevo::testing
