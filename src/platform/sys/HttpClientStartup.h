#pragma once

#include <functional>

#include "platform/sys/HttpClient.h"

namespace mirevo::sys {

// Makes the shared HTTP client (library set-up, transfer thread, the cache
// file read) on a background thread and runs `configure` on it before any
// other caller can reach it; called at start-up so the first request does
// not pay for it on the main thread. A client already in place is set up at
// once, on the calling thread.
void prepareSharedHttpClient(std::function<void(HttpClient&)> configure = {});

}  // namespace mirevo::sys
