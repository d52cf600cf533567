/*
 * Keeps one process-wide HTTP client in a mutex-guarded slot. The client is made lazily as a
 * CurlHttpClient, either by the first caller of shared() or by a background task that
 * prepareSharedHttpClient queues, and any pending set-up function runs once on whichever of them
 * makes it. A singleton-reset hook, registered once per client, empties the slot and destroys the
 * client outside the lock. The file also holds address helpers (percent decoding, naming a
 * request's operation) and case-insensitive header lookup. HttpRequestQueue sends its queued
 * requests one at a time through a client, starting the next from each completion.
 */
#include "platform/sys/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/sys/CurlHttpClient.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/HttpClientStartup.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo::sys {
namespace {

struct SharedClient {
  std::mutex mutex;
  std::shared_ptr<HttpClient> client;
  // Set-up for the client still to be made, run by whoever makes it.
  std::function<void(HttpClient&)> configure;
  // True while a reset hook is registered; the hook sets it back to false, so a client made after
  // a reset registers again.
  bool resetRegistered = false;
};

SharedClient& sharedClient() {
  // libcurl (with its TLS library) and the log are made ready first, so that
  // at exit the shared client, and with it the transfer thread, goes before them.
  static const bool ready = (CurlHttpClient::initializeLibrary(), Log::debugEnabled(), true);
  (void)ready;
  static SharedClient slot;
  return slot;
}

// Called with the slot's lock held.
void registerReset(SharedClient& slot) {
  if (slot.resetRegistered) return;
  slot.resetRegistered = true;
  registerSingletonReset([] {
    auto& s = sharedClient();
    std::shared_ptr<HttpClient> dropped;
    {
      std::lock_guard lock(s.mutex);
      // The client is moved out under the lock, so no other thread can reach it while it is
      // destroyed below.
      dropped.swap(s.client);
      s.configure = nullptr;
      s.resetRegistered = false;
    }
    // `dropped` goes here, outside the lock: its destructor joins a thread.
  });
}

}  // namespace

std::string percentDecode(std::string_view text, bool plusIsSpace) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after it: "a%2Fb+c" with plusIsSpace gives "a/b c", while
    // "%G1" and a trailing "100%" are copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      // Skips the two digits; the loop's own increment then moves past them.
      i += 2;
    } else {
      out.push_back(plusIsSpace && text[i] == '+' ? ' ' : text[i]);
    }
  }
  return out;
}

std::string operationOf(std::string_view url) {
  const auto schemeEnd = url.find("://");
  // Without "://" the whole text is read as host, then path.
  std::string_view rest = schemeEnd == std::string_view::npos ? url : url.substr(schemeEnd + 3);
  const auto pathStart = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, pathStart);
  rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  rest = rest.substr(0, rest.find('#'));
  const auto queryStart = rest.find('?');
  std::string_view path = rest.substr(0, queryStart);
  if (queryStart != std::string_view::npos) {
    std::string_view query = rest.substr(queryStart + 1);
    while (!query.empty()) {
      const auto amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      if (pair.starts_with("functionId=") && pair.size() > 11) return percentDecode(pair.substr(11), true);
      query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
  }
  while (path.starts_with('/')) path.remove_prefix(1);
  if (!path.empty()) return percentDecode(path, true);
  return std::string(host);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Characters are cast to unsigned char, because std::tolower on a negative char is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> fieldValue(const HttpFields& fields, std::string_view name) {
  for (const auto& [key, value] : fields) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> HttpResponse::header(std::string_view name) const { return fieldValue(headers, name); }

namespace {

// Called with the slot's lock held.
HttpClient& clientIn(SharedClient& slot) {
  // The reset hook is registered before configure runs, and configure is taken out with exchange
  // so it runs at most once. It runs with the slot's non-recursive mutex held, so it must not call
  // HttpClient::shared().
  if (!slot.client) {
    slot.client = std::make_shared<CurlHttpClient>();
    registerReset(slot);
    if (auto configure = std::exchange(slot.configure, nullptr)) configure(*slot.client);
  }
  return *slot.client;
}

}  // namespace

HttpClient& HttpClient::shared() {
  auto& slot = sharedClient();
  std::lock_guard lock(slot.mutex);
  return clientIn(slot);
}

void prepareSharedHttpClient(std::function<void(HttpClient&)> configure) {
  auto& slot = sharedClient();
  {
    std::lock_guard lock(slot.mutex);
    if (slot.client) {
      // A client already in place is configured at once, on the calling thread and under the lock.
      if (configure) configure(*slot.client);
      return;
    }
    // Whichever comes first, this task or a request, makes the client and
    // sets it up before anything is sent.
    slot.configure = std::move(configure);
  }
  // If a request has made the client meanwhile, this task finds it and does nothing more.
  DispatchQueue::global().async([] {
    auto& s = sharedClient();
    std::lock_guard lock(s.mutex);
    clientIn(s);
  });
}

void HttpClient::setSharedForTesting(std::shared_ptr<HttpClient> client) {
  auto& slot = sharedClient();
  // Declared before the lock_guard, so the old client is destroyed after the lock is released.
  std::shared_ptr<HttpClient> dropped;
  std::lock_guard lock(slot.mutex);
  dropped.swap(slot.client);
  slot.client = std::move(client);
  registerReset(slot);
}

// ---------------------------------------------------------------- HttpRequestQueue

void HttpRequestQueue::add(HttpRequest request, HttpClient::Completion completion) {
  queue_.emplace_back(std::move(request), std::move(completion));
  if (started_) startNext();
}

void HttpRequestQueue::start() {
  started_ = true;
  startNext();
}

void HttpRequestQueue::cancelAll() {
  started_ = false;
  queue_.clear();
  // running_ is cleared before cancel, so pending() is already accurate and the cancelled request
  // never reports.
  if (running_) {
    const HttpRequestId id = *running_;
    running_.reset();
    client_.cancel(id);
  }
}

void HttpRequestQueue::startNext() {
  if (!started_ || running_ || queue_.empty()) return;
  auto entry = std::move(queue_.front());
  queue_.pop_front();
  // alive_ dies with the queue, so a completion arriving after destruction returns without
  // touching `this`.
  std::weak_ptr<bool> alive = alive_;
  running_ = client_.send(std::move(entry.first),
                          [this, alive, completion = std::move(entry.second)](const HttpResult& result) {
                            if (alive.expired()) return;
                            running_.reset();
                            // The completion may drop the queue itself.
                            if (completion) completion(result);
                            if (!alive.expired()) startNext();
                          });
}

}  // namespace mirevo::sys
