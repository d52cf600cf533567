#pragma once

#include <optional>

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {

// Sends `request` through the shared HTTP client and runs the main loop
// until its outcome arrives; nothing when none came within the generous
// limit.
inline std::optional<sys::HttpResult> exchange(const sys::HttpRequest& request) {
  std::optional<sys::HttpResult> outcome;
  sys::HttpClient::shared().send(request, [&outcome](const sys::HttpResult& r) { outcome = r; });
  sys::RunLoop::main().runUntil([&] { return outcome.has_value(); }, sys::Seconds(kGenerousLimit));
  return outcome;
}

}  // namespace mirevo::testing
