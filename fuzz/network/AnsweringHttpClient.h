#pragma once

#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::fuzzing {

// An HTTP client that answers every request with `body` (status 200), on
// the main loop as the real one does, and keeps nothing.
class AnsweringHttpClient : public sys::HttpClient {
 public:
  std::string body;

  sys::HttpRequestId send(sys::HttpRequest, Completion completion) override {
    const sys::HttpRequestId id = ++next_;
    sys::RunLoop::main().post([completion = std::move(completion), reply = body] {
      sys::HttpResponse response;
      response.status = 200;
      response.body = reply;
      completion(sys::HttpResult(response));
    });
    return id;
  }
  void cancel(sys::HttpRequestId) override {}
  sys::HttpResult sendSync(const sys::HttpRequest&) override {
    return sys::Error{sys::kHttpErrorDomain, sys::kHttpUnknownError, "not here"};
  }
  std::vector<std::string> sessionCookies() const override { return {}; }
  void clearSessionCookies() override {}
  void clearCache() override {}
  void setDefaultUserAgent(std::string) override {}

 private:
  sys::HttpRequestId next_ = 0;
};

}  // namespace mirevo::fuzzing
