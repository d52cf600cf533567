#include "platform/sys/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <future>
#include <cctype>
#include <sstream>

#include "platform/sys/Activity.h"
#include "platform/sys/Log.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Utf8.h"

namespace mirevo::sys {
namespace {

// An extra CA bundle (PEM) trusted beside the system's; for tests that serve
// HTTPS on loopback with a certificate of their own.
const Setting kCaFile{"CA_FILE", ""};
// The largest reply body a request takes, counted after inflating; a larger
// one ends the transfer as a connection failure.
const Setting kMaxReplyBytes{"HTTP_MAX_REPLY_BYTES", "16777216"};

constexpr const char* kCurlHttpClientComponent = "http";
constexpr Seconds kDefaultTimeout{10};
constexpr long kMaxRedirects = 5;
constexpr size_t kMaxLoggedChars = 2000;

using Progress = std::function<void(int64_t, int64_t)>;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool hasControlBreak(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Everything but the unreserved characters is escaped, so "+", "&", "=" and
// blanks in a value can never be read back as something else.
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string encodeForm(const HttpFields& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out.push_back('&');
    out += percentEncode(name);
    out.push_back('=');
    out += percentEncode(value);
  }
  return out;
}

// Cut between characters, never inside one.
std::string clipped(std::string text) {
  if (text.size() > kMaxLoggedChars) {
    size_t cut = kMaxLoggedChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

// The media type of a Content-Type value, without its parameters.
std::string mediaType(std::string_view contentType) {
  contentType = contentType.substr(0, contentType.find(';'));
  while (!contentType.empty() && contentType.back() == ' ') contentType.remove_suffix(1);
  while (!contentType.empty() && contentType.front() == ' ') contentType.remove_prefix(1);
  return std::string(contentType);
}

// Whether a body of the media type is text; an unknown type is judged by
// its bytes alone.
bool isTextType(std::string_view type) {
  if (type.empty() || startsWithIgnoringCase(type, "text/")) return true;
  constexpr std::string_view kApplication = "application/";
  if (!startsWithIgnoringCase(type, kApplication)) return false;
  const std::string_view subtype = type.substr(kApplication.size());
  for (const std::string_view text : {"json", "javascript", "xml", "x-www-form-urlencoded"}) {
    if (equalsIgnoringCase(subtype, text)) return true;
  }
  const auto endsWith = [&](std::string_view suffix) {
    return subtype.size() > suffix.size() && equalsIgnoringCase(subtype.substr(subtype.size() - suffix.size()), suffix);
  };
  return endsWith("+json") || endsWith("+xml");
}

// A reply body as the log shows it: text as it stands, anything else (a
// picture, other bytes, text not in UTF-8) by its type and size, since raw
// bytes would garble whatever shows the log.
std::string loggedBody(const HttpResponse& response) {
  const std::string type = mediaType(response.header("Content-Type").value_or(""));
  if (isTextType(type) && isValidUtf8(response.body)) return clipped(response.body);
  return "<" + (type.empty() ? std::string() : type + ", ") + std::to_string(response.body.size()) + " bytes>";
}

bool isMethod(const std::string& method, std::string_view name) {
  return equalsIgnoringCase(method, name);
}

bool sendsBody(const HttpRequest& request) {
  return !isMethod(request.method, "GET") && !isMethod(request.method, "HEAD");
}

size_t maxReplyBytes() {
  const std::string text = kMaxReplyBytes.value();
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value == 0) return 16u << 20;
  return static_cast<size_t>(std::min<unsigned long long>(value, SIZE_MAX));
}

// Scheme, host, port and path of an address: no user part, query or
// fragment, which may carry secrets.
std::string addressWithoutSecrets(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string address = "(an address that does not parse)";
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    address.clear();
    for (const auto part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT, CURLUPART_PATH}) {
      char* text = nullptr;
      if (curl_url_get(parsed, part, &text, 0) != CURLUE_OK) continue;
      if (part == CURLUPART_HOST) address += "://";
      if (part == CURLUPART_PORT) address += ":";
      address += text;
      curl_free(text);
    }
  }
  curl_url_cleanup(parsed);
  return address;
}

// Written decoded, so the log's redaction sees "pin=..." and "\"pin\":"
// rather than their escaped forms. A request that carries secrets shows
// only where it goes.
std::string describe(const HttpRequest& request) {
  if (request.carriesSecrets) return request.method + " " + addressWithoutSecrets(request.url);
  std::ostringstream out;
  out << request.method << ' ' << percentDecode(request.url);
  for (const auto& [name, value] : request.headers) out << "\n" << name << ": " << value;
  if (sendsBody(request)) {
    if (!request.body.empty()) {
      const bool isForm = fieldValue(request.headers, "Content-Type") == "application/x-www-form-urlencoded";
      out << "\n" << (isForm ? percentDecode(request.body) : request.body);
    } else if (!request.form.empty()) {
      out << "\n";
      bool first = true;
      for (const auto& [name, value] : request.form) {
        out << (first ? "" : "&") << name << '=' << value;
        first = false;
      }
    }
  }
  return clipped(out.str());
}

std::optional<Error> validate(const HttpRequest& request) {
  auto refuse = [](std::string why) {
    return Error{kHttpErrorDomain, kHttpInvalidRequest, "Unable to create request: " + why};
  };
  if (!startsWithIgnoringCase(request.url, "http://") &&
      !startsWithIgnoringCase(request.url, "https://")) {
    return refuse("only http and https addresses are sent");
  }
  if (hasControlBreak(request.url) || request.url.find(' ') != std::string::npos) {
    return refuse("the address holds blanks or line breaks");
  }
  if (request.method.empty() || hasControlBreak(request.method) ||
      request.method.find(' ') != std::string::npos) {
    return refuse("bad method");
  }
  for (const auto& [name, value] : request.headers) {
    // A line break would let a value start a header (or a request) of its own.
    if (name.empty() || name.find(':') != std::string::npos || hasControlBreak(name) ||
        hasControlBreak(value)) {
      return refuse("bad header field");
    }
  }
  return std::nullopt;
}

// A device without a connection fails every transfer before a byte leaves
// it; a stored reply still answers.
std::optional<Error> offlineError() {
  if (NetworkConditions::shared().status() != NetworkStatus::NotReachable) return std::nullopt;
  return Error{kHttpErrorDomain, kHttpConnectionFailure, "A connection failure occurred: the device has no network"};
}

Error errorFor(CURLcode code, const char* detail) {
  std::string what = detail && *detail ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return {kHttpErrorDomain, kHttpTimedOut, "The request timed out"};
    case CURLE_URL_MALFORMAT:
      return {kHttpErrorDomain, kHttpInvalidRequest, "Unable to create request: " + what};
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Only a redirect gets here (the first address is checked before):
      // one from https to http, or to a scheme no request follows.
      return {kHttpErrorDomain, kHttpConnectionFailure,
              "A connection failure occurred: a redirect to an address of another scheme was refused"};
    default:
      return {kHttpErrorDomain, kHttpConnectionFailure, "A connection failure occurred: " + what};
  }
}

bool validCookie(const HttpCookie& c) {
  for (const std::string* s : {&c.name, &c.value, &c.domain, &c.path}) {
    if (s->find_first_of(std::string_view("\t\r\n\0", 4)) != std::string::npos) return false;
  }
  return !c.name.empty() && !c.domain.empty();
}

// The cookie list's own line form (as cookie files write it).
std::string toCookieLine(const HttpCookie& c) {
  std::ostringstream line;
  line << (c.httpOnly ? "#HttpOnly_" : "") << c.domain << '\t'
       << (c.domain.starts_with('.') ? "TRUE" : "FALSE") << '\t' << (c.path.empty() ? "/" : c.path)
       << '\t' << (c.secure ? "TRUE" : "FALSE") << '\t' << c.expires << '\t' << c.name << '\t'
       << c.value;
  return line.str();
}

std::optional<HttpCookie> fromCookieLine(std::string_view line) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    parts.emplace_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (parts.size() != 7) return std::nullopt;
  HttpCookie c;
  c.domain = parts[0];
  if (c.domain.starts_with("#HttpOnly_")) {
    c.httpOnly = true;
    c.domain.erase(0, std::string_view("#HttpOnly_").size());
  }
  c.path = parts[2];
  c.secure = parts[3] == "TRUE";
  try {
    c.expires = std::stoll(parts[4]);
  } catch (...) {
    c.expires = 0;
  }
  c.name = parts[5];
  c.value = parts[6];
  return c;
}

}  // namespace

// ---------------------------------------------------------------- Call

// What the caller waits for: the completion and progress callbacks. Touched
// only under its own lock, and the callbacks run outside it, on the main loop.
struct CurlHttpClient::Call {
  Call(HttpRequestId callId, Completion done, Progress up, Progress down, Activity::Token activity)
      : id(callId),
        reportsUpload(static_cast<bool>(up)),
        reportsDownload(static_cast<bool>(down)),
        completion(std::move(done)),
        uploadProgress(std::move(up)),
        downloadProgress(std::move(down)),
        onTheWire(std::move(activity)) {}

  bool isFinished() {
    std::lock_guard lock(mutex);
    return finished;
  }

  void deliver(const HttpResult& result) {
    Completion done;
    // Counts until the completion has run, so that whatever it starts is
    // under way before the transfer stops counting.
    Activity::Token activity;
    {
      std::lock_guard lock(mutex);
      if (finished) return;
      finished = true;
      done = std::move(completion);
      uploadProgress = nullptr;
      downloadProgress = nullptr;
      activity = std::move(onTheWire);
    }
    if (done) done(result);
  }

  void cancel() {
    Completion done;
    Progress up;
    Progress down;
    Activity::Token activity;
    {
      std::lock_guard lock(mutex);
      finished = true;
      done = std::move(completion);
      up = std::move(uploadProgress);
      down = std::move(downloadProgress);
      activity = std::move(onTheWire);
    }
    // What the callbacks captured goes here, outside the lock.
  }

  void report(bool upload, int64_t done, int64_t total) {
    Progress progress;
    {
      std::lock_guard lock(mutex);
      if (finished) return;
      progress = upload ? uploadProgress : downloadProgress;
    }
    if (progress) progress(done, total);
  }

  const HttpRequestId id;
  const bool reportsUpload;
  const bool reportsDownload;

 private:
  std::mutex mutex;
  bool finished = false;
  Completion completion;
  Progress uploadProgress;
  Progress downloadProgress;
  Activity::Token onTheWire;
};

// ---------------------------------------------------------------- Transfer

// One request on the wire: the easy handle and what it reads and writes.
// Owned by the transfer thread.
struct CurlHttpClient::Transfer {
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  HttpRequestId id = 0;
  std::shared_ptr<Call> call;  // empty for a synchronous request
  std::function<void(HttpResult)> onDone;  // a synchronous request's waiting caller
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // curl reads it in place, so it lives as long as the handle
  std::string url;
  HttpResponse response;
  char error[CURL_ERROR_SIZE] = {};
  std::optional<Seconds> cacheFor;  // store a 2xx reply under `url` for this long
  std::string method;
  bool carriesSecrets = false;
  size_t maxReplyBytes = 0;
  // Why a callback stopped the transfer.
  enum class Abort { None, TooLarge, OutOfMemory, Failed };
  Abort abortReason = Abort::None;
  int64_t reportedUp = -1;
  int64_t reportedUpTotal = -1;
  int64_t reportedDown = -1;
  int64_t reportedDownTotal = -1;

  void reportProgress(bool upload, int64_t done, int64_t total) {
    if (!call) return;
    int64_t& lastDone = upload ? reportedUp : reportedDown;
    int64_t& lastTotal = upload ? reportedUpTotal : reportedDownTotal;
    if (done == lastDone && total == lastTotal) return;
    lastDone = done;
    lastTotal = total;
    MainQueue::async([call = call, upload, done, total] { call->report(upload, done, total); });
  }

  // No exception may cross into libcurl's C code: one thrown by `work`
  // stops the transfer and becomes its error. False stops it too.
  template <class Work>
  bool guarded(Work&& work) noexcept {
    try {
      if (work()) return true;
    } catch (const std::bad_alloc&) {
      abortReason = Abort::OutOfMemory;
    } catch (...) {
      abortReason = Abort::Failed;
    }
    return false;
  }

  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    const bool taken = t->guarded([&] {
      if (n > t->maxReplyBytes - t->response.body.size()) {
        t->abortReason = Abort::TooLarge;
        return false;
      }
      t->response.body.append(data, n);
      return true;
    });
    return taken ? n : 0;  // any other count ends the transfer
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    return t->guarded([&] { return t->takeHeader(std::string_view(data, size * count)); }) ? size * count : 0;
  }

  bool takeHeader(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      // A new reply (after a redirect or an interim 100): keep only the last one's headers.
      response.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return true;
  }

  static int onProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                        curl_off_t upNow) {
    auto* t = static_cast<Transfer*>(self);
    const bool goOn = t->guarded([&] {
      if (t->call->reportsUpload && (upNow > 0 || upTotal > 0)) t->reportProgress(true, upNow, upTotal);
      if (t->call->reportsDownload && (downNow > 0 || downTotal > 0)) {
        t->reportProgress(false, downNow, downTotal);
      }
      return true;
    });
    return goOn ? 0 : 1;  // non-zero ends the transfer
  }

  // What the log may show of a request that carries secrets: method,
  // address without query, bytes on the wire and time taken.
  std::string summary() const {
    curl_off_t sent = 0;
    curl_off_t received = 0;
    curl_off_t micros = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &micros);
    return method + " " + addressWithoutSecrets(url) + ": " + std::to_string(sent) + " bytes sent, " +
           std::to_string(received) + " bytes received, " + std::to_string(micros / 1000) + " ms";
  }

  // The error of a transfer a callback stopped.
  Error abortError() const {
    std::string why = abortReason == Abort::TooLarge
                          ? "the reply is larger than " + std::to_string(maxReplyBytes) + " bytes"
                          : abortReason == Abort::OutOfMemory ? "out of memory" : "the reply could not be taken";
    return {kHttpErrorDomain, kHttpConnectionFailure, "A connection failure occurred: " + why};
  }

  // The last word of each direction, so a caller always sees the end reached.
  void reportFinalProgress() {
    if (!call) return;
    if (call->reportsUpload) {
      curl_off_t sent = 0;
      curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
      if (sent > 0) reportProgress(true, sent, sent);
    }
    if (call->reportsDownload) {
      curl_off_t received = 0;
      curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
      reportProgress(false, received, received);
    }
  }
};

// ---------------------------------------------------------------- Share

// What transfers share beyond the multi handle's connection cache: TLS
// sessions, so a new connection to a host resumes its session; and, for the handles that keep session cookies, the cookie list.
// Two share handles, since attaching the cookie one turns cookies on for a
// request. libcurl locks a share only through callbacks of its owner's, so
// each share brings a lock per kind of data, and stays sound whichever
// thread uses it.
class ShareHandle {
 public:
  explicit ShareHandle(bool withCookies) : handle(curl_share_init()) {
    curl_share_setopt(handle, CURLSHOPT_LOCKFUNC, &ShareHandle::lock);
    curl_share_setopt(handle, CURLSHOPT_UNLOCKFUNC, &ShareHandle::unlock);
    curl_share_setopt(handle, CURLSHOPT_USERDATA, this);
    curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    if (withCookies) curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  ~ShareHandle() { curl_share_cleanup(handle); }
  ShareHandle(const ShareHandle&) = delete;
  ShareHandle& operator=(const ShareHandle&) = delete;

  CURLSH* const handle;

 private:
  static std::mutex& mutexFor(void* self, curl_lock_data data) {
    auto& locks = static_cast<ShareHandle*>(self)->locks_;
    return locks[static_cast<size_t>(data) % locks.size()];
  }
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) { mutexFor(self, data).lock(); }
  static void unlock(CURL*, curl_lock_data data, void* self) { mutexFor(self, data).unlock(); }

  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

struct CurlHttpClient::Share {
  ShareHandle withCookies{true};
  ShareHandle withoutCookies{false};

  // Runs `work` with a handle attached to the shared cookie list.
  template <class F>
  void withHandle(F&& work) const {
    CURL* easy = curl_easy_init();
    if (!easy) return;
    curl_easy_setopt(easy, CURLOPT_SHARE, withCookies.handle);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    work(easy);
    curl_easy_cleanup(easy);
  }
};

// ---------------------------------------------------------------- CurlHttpClient

void CurlHttpClient::initializeLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options)
    : options_(std::move(options)),
      cache_({options_.clock, options_.wallClock,
              options_.cacheFile ? options_.cacheFile : HttpResponseCache::defaultFile()}) {
  initializeLibrary();
  share_ = std::make_unique<Share>();
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  if (thread_.joinable()) thread_.join();
  // The thread is gone: what it left is settled here, so callbacks that were
  // never called die on the thread that drops the client, and no synchronous
  // caller waits forever.
  for (auto& work : pendingWork_) work();
  pendingWork_.clear();
  const Error stopped{kHttpErrorDomain, kHttpCancelled, "The request was cancelled"};
  for (auto& [raw, transfer] : active_) {
    curl_multi_remove_handle(multi_, transfer->easy);
    if (transfer->onDone) transfer->onDone(stopped);
  }
  active_.clear();
  for (auto& transfer : pendingAdds_) {
    if (transfer->onDone) transfer->onDone(stopped);
  }
  pendingAdds_.clear();
  curl_multi_cleanup(multi_);
  share_.reset();
}

std::string CurlHttpClient::userAgent() const {
  std::lock_guard lock(mutex_);
  return userAgent_;
}

void CurlHttpClient::setDefaultUserAgent(std::string userAgent) {
  std::lock_guard lock(mutex_);
  userAgent_ = std::move(userAgent);
}

std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::makeTransfer(
    const HttpRequest& request, std::shared_ptr<Call> call, uint64_t onTheWire) const {
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return nullptr;
  t->call = std::move(call);
  t->id = t->call ? t->call->id : 0;
  t->url = request.url;
  t->method = request.method;
  t->carriesSecrets = request.carriesSecrets;
  t->maxReplyBytes = maxReplyBytes();
  CURL* e = t->easy;

  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A request that starts on https never continues in the clear.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR,
                   startsWithIgnoringCase(request.url, "https://") ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  const Seconds timeout = request.timeout > Seconds(0) ? request.timeout : kDefaultTimeout;
  // Rounded: 1.001 s as a double is a hair under 1001 ms.
  const auto timeoutMs = std::chrono::round<std::chrono::milliseconds>(timeout).count();
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(timeoutMs)));
  curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent().c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Certificate checks stay at libcurl's defaults (peer and host verified);
  // a test may only add a bundle to trust.
  if (const std::string caFile = kCaFile.value(); !caFile.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
  }
  if (request.useSessionCookies) {
    curl_easy_setopt(e, CURLOPT_SHARE, share_->withCookies.handle);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
  } else {
    curl_easy_setopt(e, CURLOPT_SHARE, share_->withoutCookies.handle);
  }

  HttpFields headers = request.headers;
  if (isMethod(request.method, "GET")) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (isMethod(request.method, "HEAD")) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    if (!request.body.empty()) {
      t->body = request.body;
      // Without a type of the caller's, send none rather than claim a form.
      if (!hasField(headers, "Content-Type")) headers.emplace_back("Content-Type", "");
    } else if (!request.form.empty()) {
      t->body = encodeForm(request.form);
      if (!hasField(headers, "Content-Type")) {
        headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
      }
    }
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    if (isMethod(request.method, "POST")) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
  }
  // No "Expect: 100-continue" round trip before larger bodies.
  if (!hasField(headers, "Expect")) headers.emplace_back("Expect", "");
  if (Activity::shared().transfersNameThemselves()) {
    headers.emplace_back(Activity::kTransferHeader, std::to_string(onTheWire));
  }

  for (const auto& [name, value] : headers) {
    // "Name:" removes a header curl would add; "Name;" sends one with an empty value.
    std::string line = name;
    if (value.empty()) {
      const bool removes = equalsIgnoringCase(name, "Expect") || equalsIgnoringCase(name, "Content-Type");
      line += removes ? ":" : ";";
    } else {
      line += ": " + value;
    }
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  if (t->call && (t->call->reportsUpload || t->call->reportsDownload)) {
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  }
  if (request.useCache && isMethod(request.method, "GET") && request.cacheMaxAge &&
      *request.cacheMaxAge > Seconds(0)) {
    t->cacheFor = request.cacheMaxAge;
  }
  return t;
}

HttpResult CurlHttpClient::finish(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  if (code != CURLE_OK) {
    Error error = t.abortReason != Transfer::Abort::None ? t.abortError() : errorFor(code, t.error);
    if (Log::debugEnabled()) {
      Log::debug(kCurlHttpClientComponent,
                 t.carriesSecrets ? "failed " + t.summary() + ": " + error.message
                                  : "failed " + percentDecode(t.url) + ": " + error.message);
    }
    return error;
  }
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  t.reportFinalProgress();
  if (t.cacheFor && status >= 200 && status < 300) storeCachedResponse(t.url, t.response, *t.cacheFor);
  if (Log::debugEnabled()) {
    Log::debug(kCurlHttpClientComponent, t.carriesSecrets
                                             ? std::to_string(status) + " " + t.summary()
                                             : std::to_string(status) + " " + percentDecode(t.url) +
                                                   "\n" + loggedBody(t.response));
  }
  return std::move(t.response);
}

std::optional<HttpResponse> CurlHttpClient::cachedReplyFor(const HttpRequest& request) const {
  if (!request.useCache || !isMethod(request.method, "GET")) return std::nullopt;
  return cachedResponse(request.url);
}

void CurlHttpClient::report(Transfer& transfer, HttpResult result) {
  if (transfer.call) {
    post(transfer.call, std::move(result));
  } else if (transfer.onDone) {
    transfer.onDone(std::move(result));
  }
}

bool CurlHttpClient::enqueue(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    pendingAdds_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(multi_);
  return true;
}

void CurlHttpClient::onTransferThread(const std::function<void()>& work) const {
  // Shared, so the waiter may go as soon as the value is set.
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    pendingWork_.push_back([&work, done] {
      work();
      done->set_value();
    });
  }
  curl_multi_wakeup(multi_);
  finished.wait();
}

void CurlHttpClient::post(const std::shared_ptr<Call>& call, HttpResult result) {
  std::weak_ptr<Registry> registry = registry_;
  MainQueue::async([call, result = std::move(result), registry] {
    if (auto r = registry.lock()) {
      std::lock_guard lock(r->mutex);
      r->calls.erase(call->id);
    }
    call->deliver(result);
  });
}

HttpRequestId CurlHttpClient::send(HttpRequest request, Completion completion) {
  const HttpRequestId id = nextId_++;
  auto onTheWire = Activity::shared().begin(Activity::Kind::Transfer, operationOf(request.url));
  const uint64_t transferNumber = onTheWire.id();
  auto call = std::make_shared<Call>(id, std::move(completion), std::move(request.uploadProgress),
                                     std::move(request.downloadProgress), std::move(onTheWire));
  {
    std::lock_guard lock(registry_->mutex);
    registry_->calls.emplace(id, call);
  }
  if (auto error = validate(request)) {
    post(call, *error);
    return id;
  }
  if (Log::debugEnabled()) Log::debug(kCurlHttpClientComponent, describe(request));
  if (auto cached = cachedReplyFor(request)) {
    post(call, *cached);
    return id;
  }
  if (auto error = offlineError()) {
    post(call, *error);
    return id;
  }
  auto transfer = makeTransfer(request, call, transferNumber);
  if (!transfer) {
    post(call, Error{kHttpErrorDomain, kHttpUnknownError, "unknow error"});
    return id;
  }
  enqueue(std::move(transfer));
  return id;
}

void CurlHttpClient::cancel(HttpRequestId id) {
  std::shared_ptr<Call> call;
  {
    std::lock_guard lock(registry_->mutex);
    auto it = registry_->calls.find(id);
    if (it == registry_->calls.end()) return;
    call = it->second.lock();
    registry_->calls.erase(it);
  }
  if (!call) return;
  call->cancel();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    pendingCancels_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

HttpResult CurlHttpClient::sendSync(const HttpRequest& request) {
  const auto onTheWire = Activity::shared().begin(Activity::Kind::Transfer, operationOf(request.url));
  const Activity::TaskWaits waiting;
  if (auto error = validate(request)) return *error;
  if (Log::debugEnabled()) Log::debug(kCurlHttpClientComponent, describe(request));
  if (auto cached = cachedReplyFor(request)) return *cached;
  if (auto error = offlineError()) return *error;
  auto transfer = makeTransfer(request, nullptr, onTheWire.id());
  if (!transfer) return Error{kHttpErrorDomain, kHttpUnknownError, "unknow error"};
  // The bytes move on the transfer thread (with the shared cookie list and
  // connections); this thread waits for the outcome.
  auto outcome = std::make_shared<std::promise<HttpResult>>();
  auto result = outcome->get_future();
  transfer->onDone = [outcome](HttpResult r) { outcome->set_value(std::move(r)); };
  if (!enqueue(std::move(transfer))) {
    return Error{kHttpErrorDomain, kHttpCancelled, "The request was cancelled"};
  }
  return result.get();
}

void CurlHttpClient::run() {
  while (true) {
    std::vector<std::unique_ptr<Transfer>> adds;
    std::vector<HttpRequestId> cancels;
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      adds.swap(pendingAdds_);
      cancels.swap(pendingCancels_);
      work.swap(pendingWork_);
    }
    for (auto& w : work) w();
    for (auto& t : adds) {
      if (t->call && t->call->isFinished()) continue;  // cancelled before it reached the wire
      if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
        report(*t, Error{kHttpErrorDomain, kHttpUnknownError, "unknow error"});
        continue;
      }
      Transfer* raw = t.get();
      active_.emplace(raw, std::move(t));
    }
    for (HttpRequestId id : cancels) {
      auto it = std::find_if(active_.begin(), active_.end(),
                             [id](const auto& entry) { return entry.second->call && entry.first->id == id; });
      if (it != active_.end()) {
        curl_multi_remove_handle(multi_, it->second->easy);
        active_.erase(it);
      }
    }

    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;  // the message dies with the removal below
      Transfer* raw = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
      curl_multi_remove_handle(multi_, easy);
      auto it = active_.find(raw);
      if (it == active_.end()) continue;
      report(*it->second, finish(*it->second, code));
      active_.erase(it);
    }
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

// ---------------------------------------------------------------- cookies

std::vector<HttpCookie> CurlHttpClient::sessionCookieList() const {
  std::vector<HttpCookie> cookies;
  onTransferThread([&] { share_->withHandle([&](CURL* easy) {
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
    for (curl_slist* item = list; item; item = item->next) {
      if (auto cookie = fromCookieLine(item->data)) cookies.push_back(std::move(*cookie));
    }
    curl_slist_free_all(list);
  }); });
  return cookies;
}

std::vector<std::string> CurlHttpClient::sessionCookies() const {
  std::vector<std::string> out;
  for (const auto& c : sessionCookieList()) out.push_back(c.name + "=" + c.value);
  return out;
}

void CurlHttpClient::clearSessionCookies() {
  onTransferThread([this] {
    share_->withHandle([](CURL* easy) { curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL"); });
  });
}

void CurlHttpClient::setSessionCookieList(const std::vector<HttpCookie>& cookies) {
  onTransferThread([&] { share_->withHandle([&](CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    for (const auto& cookie : cookies) {
      if (!validCookie(cookie)) {
        Log::error(kCurlHttpClientComponent, "cookie skipped: bad name, domain or value");
        continue;
      }
      curl_easy_setopt(easy, CURLOPT_COOKIELIST, toCookieLine(cookie).c_str());
    }
  }); });
}

// ---------------------------------------------------------------- cache

void CurlHttpClient::clearCache() { cache_.clear(); }

std::optional<HttpResponse> CurlHttpClient::cachedResponse(const std::string& key) const {
  return cache_.lookup(key);
}

void CurlHttpClient::storeCachedResponse(const std::string& key, const HttpResponse& response, Seconds maxAge,
                                         HttpCacheStorage storage) {
  cache_.store(key, response, maxAge, storage);
}

}  // namespace mirevo::sys
