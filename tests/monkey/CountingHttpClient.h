#pragma once

#include <memory>
#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"

namespace mirevo::testing {

// The application's HTTP client with a count of the requests not yet over,
// so the walk can wait until the network is quiet: an asynchronous request
// counts until its completion has run or it is cancelled, a synchronous one
// until it returns.
class CountingHttpClient final : public sys::HttpClient {
 public:
  explicit CountingHttpClient(std::shared_ptr<sys::HttpClient> inner) : inner_(std::move(inner)) {}

  size_t inFlight() const {
    std::lock_guard lock(mutex_);
    return open_ + synchronous_;
  }

  sys::HttpRequestId send(sys::HttpRequest request, Completion completion) override {
    // Requests may start on any thread, and the completion may run on the
    // main loop before `send` has returned the id there.
    auto ticket = std::make_shared<Ticket>();
    {
      std::lock_guard lock(mutex_);
      ++open_;
    }
    const auto id = inner_->send(std::move(request), [this, ticket, completion](const sys::HttpResult& result) {
      close(*ticket);
      if (completion) completion(result);
    });
    std::lock_guard lock(mutex_);
    ticket->id = id;
    if (!ticket->closed) tickets_[id] = ticket;
    return id;
  }
  void cancel(sys::HttpRequestId id) override {
    inner_->cancel(id);
    std::shared_ptr<Ticket> ticket;
    {
      std::lock_guard lock(mutex_);
      if (auto it = tickets_.find(id); it != tickets_.end()) ticket = it->second;
    }
    if (ticket) close(*ticket);
  }
  sys::HttpResult sendSync(const sys::HttpRequest& request) override {
    {
      std::lock_guard lock(mutex_);
      ++synchronous_;
    }
    auto result = inner_->sendSync(request);
    std::lock_guard lock(mutex_);
    --synchronous_;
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
  struct Ticket {
    sys::HttpRequestId id = 0;
    bool closed = false;
  };

  void close(Ticket& ticket) {
    std::lock_guard lock(mutex_);
    if (ticket.closed) return;
    ticket.closed = true;
    --open_;
    if (ticket.id != 0) tickets_.erase(ticket.id);
  }

  std::shared_ptr<sys::HttpClient> inner_;
  mutable std::mutex mutex_;
  std::map<sys::HttpRequestId, std::shared_ptr<Ticket>> tickets_;
  size_t open_ = 0;
  size_t synchronous_ = 0;
};

}  // namespace mirevo::testing
