/*
 * Stands in for the HTTP client in UI tests: send only records a request and queues its completion
 * under a fresh id, and nothing is answered until the test calls answerAll. Tests fill replies
 * before answering, read sent to see which URLs were requested, and cancel marks an id so
 * answerAll later drops it.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sys/HttpClient.h"

namespace mirevo::ui::testing {

// Answers requests from a table of replies by address, when the test says
// so; an address not in the table fails as unreachable, a cancelled
// request never answers.
class FakeHttpClient : public sys::HttpClient {
 public:
  // Maps a URL to the status code and body that answerAll answers with.
  std::map<std::string, std::pair<long, std::string>> replies;
  std::vector<std::tuple<sys::HttpRequestId, std::string, Completion>> waiting;
  std::vector<std::string> sent;
  std::set<sys::HttpRequestId> cancelled;

  sys::HttpRequestId send(sys::HttpRequest request, Completion completion) override {
    sent.push_back(request.url);
    // Ids come from a pre-increment, so the first request gets 1 and each send gets a new id.
    waiting.emplace_back(++lastId_, request.url, std::move(completion));
    return lastId_;
  }
  void answerAll() {
    // Moving the queue out first means requests sent from inside a completion land in a fresh
    // waiting list and wait for the next answerAll rather than being answered in this pass.
    auto list = std::move(waiting);
    waiting.clear();
    for (auto& [id, url, done] : list) {
      // A cancelled request is dropped from the queue without its completion ever being called.
      if (cancelled.contains(id)) continue;
      auto it = replies.find(url);
      if (it == replies.end()) {
        done(sys::Error{sys::kHttpErrorDomain, sys::kHttpConnectionFailure, "no route"});
      } else {
        sys::HttpResponse r;
        r.status = it->second.first;
        r.body = it->second.second;
        done(r);
      }
    }
  }
  void cancel(sys::HttpRequestId id) override { cancelled.insert(id); }
  // Synchronous sends always fail, with code 1.
  sys::HttpResult sendSync(const sys::HttpRequest&) override { return sys::Error{"", 1, ""}; }
  std::vector<std::string> sessionCookies() const override { return {}; }
  void clearSessionCookies() override {}
  void clearCache() override {}
  void setDefaultUserAgent(std::string) override {}

 private:
  sys::HttpRequestId lastId_ = 0;
};

}  // namespace mirevo::ui::testing
