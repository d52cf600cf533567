#include "tests/gateway/LoopbackServer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/sys/Activity.h"
#include "platform/sys/Settings.h"
#include "tests/gateway/CallRecorder.h"
#include "tests/gateway/ServerClock.h"
#include "tests/support/HeldRequests.h"

namespace mirevo::testing {
namespace {

// Connections served at once; more wait for a worker.
constexpr size_t kWorkers = 32;
// How long a worker with nothing to do waits for the next connection.
constexpr auto kIdleWorkerLife = std::chrono::seconds(5);

// Serves each connection on a worker thread, started as connections come
// (up to `limit` at once) and kept a while for the next ones: a peer a test
// never talks to costs no worker, and a screen's burst of connections (its
// pictures) is still served at once rather than one after another.
class WorkersOnDemand : public httplib::TaskQueue {
 public:
  explicit WorkersOnDemand(size_t limit) : limit_(limit) {}
  ~WorkersOnDemand() override { shutdown(); }
  WorkersOnDemand(const WorkersOnDemand&) = delete;
  WorkersOnDemand& operator=(const WorkersOnDemand&) = delete;

  void enqueue(std::function<void()> job) override {
    std::lock_guard lock(mutex_);
    joinEnded();
    jobs_.push_back(std::move(job));
    // A job that no idle worker stands ready for gets a worker of its own.
    if (jobs_.size() > idle_ && workers_.size() < limit_) {
      workers_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
  }

  void shutdown() override {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      workers.swap(workers_);
    }
    wake_.notify_all();
    for (auto& worker : workers) worker.join();
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait_for(lock, kIdleWorkerLife, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      // Stopping, or idle too long.
      if (jobs_.empty()) break;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    // Joined by the next arrival or the shutdown; a worker cannot join itself.
    ended_.push_back(std::this_thread::get_id());
  }

  // Joins the workers that ended for want of work (the lock held).
  void joinEnded() {
    for (const auto id : std::exchange(ended_, {})) {
      const auto it =
          std::find_if(workers_.begin(), workers_.end(), [id](const std::thread& t) { return t.get_id() == id; });
      if (it == workers_.end()) continue;
      it->join();
      workers_.erase(it);
    }
  }

  const size_t limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  std::vector<std::thread::id> ended_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

// The server library listens with a backlog of 5: more simultaneous
// connections than that wait a second for a SYN retransmission. Listening
// again on the bound socket widens the backlog.
template <class Base>
struct WideBacklog : Base {
  using Base::Base;
  void widenBacklog() { ::listen(this->svr_sock_, SOMAXCONN); }
  int listeningSocket() const { return this->svr_sock_; }
};

// Shuts `fd` down if it is a socket whose own end is `port`.
void shutDownIfOnPort(int fd, int port) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET) return;
  if (ntohs(local.sin_port) == port) ::shutdown(fd, SHUT_RDWR);
}

// A stopping server's kept-alive connections, idle between requests, wait
// out their keep-alive time before the library looks at the stop, so every
// stop would take a second. Shutting them down ends that wait at once. Only
// sockets whose own end is the server's port are touched: whatever their
// numbers, they can only be that server's connections.
void shutDownConnectionsTo(int port) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    const std::string name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    shutDownIfOnPort(fd, port);
  }
}

// Set by the server itself, not sent by the client.
bool isServerPseudoHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

// What the server library would compress by itself for a client that
// accepts gzip.
bool isCompressibleType(std::string_view type) {
  if (type.starts_with("text/")) return !type.starts_with("text/event-stream");
  for (std::string_view compressible : {"image/svg+xml", "application/javascript", "application/json",
                                        "application/xml", "application/protobuf", "application/xhtml+xml"}) {
    if (type.starts_with(compressible)) return true;
  }
  return false;
}

bool acceptsGzip(const httplib::Request& req) {
  return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

// One compression state per serving thread, reset between replies: a state
// made and dropped per reply costs an allocation large enough to be mapped
// and unmapped each time, which would be the server's cost, not the client's.
class ThreadDeflater {
 public:
  ThreadDeflater() {
    if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("gzip: deflateInit2 failed");
    }
  }
  ~ThreadDeflater() { deflateEnd(&z_); }
  ThreadDeflater(const ThreadDeflater&) = delete;
  ThreadDeflater& operator=(const ThreadDeflater&) = delete;

  std::string gzip(std::string_view data) {
    deflateReset(&z_);
    std::string out(deflateBound(&z_, static_cast<uLong>(data.size())) + 32, '\0');
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z_.avail_in = static_cast<uInt>(data.size());
    z_.next_out = reinterpret_cast<Bytef*>(out.data());
    z_.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("gzip: deflate failed");
    out.resize(z_.total_out);
    return out;
  }

 private:
  z_stream z_{};
};

std::string gzipOnThisThread(std::string_view data) {
  thread_local ThreadDeflater deflater;
  return deflater.gzip(data);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> exactFieldValue(const Fields& fields, std::string_view name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return std::nullopt;
}

void useSettings(const Fields& settings) {
  for (const auto& [name, value] : settings) sys::Settings::overrideForTesting(name, value);
}

std::optional<std::string> RecordedRequest::queryValue(std::string_view name) const {
  return exactFieldValue(query, name);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  return sys::fieldValue(headers, name);
}

Reply Reply::json(std::string body, int status) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Reply Reply::text(std::string body, int status) {
  Reply r = json(std::move(body), status);
  r.contentType = "text/plain";
  return r;
}

// ---------------------------------------------------------------- LoopbackServer

namespace {

std::mutex replyFilterMutex;
std::shared_ptr<const LoopbackServer::ReplyFilter> replyFilter;
std::shared_ptr<const LoopbackServer::AccessListener> accessListener;

std::shared_ptr<const LoopbackServer::ReplyFilter> currentReplyFilter() {
  std::lock_guard lock(replyFilterMutex);
  return replyFilter;
}

std::shared_ptr<const LoopbackServer::AccessListener> currentAccessListener() {
  std::lock_guard lock(replyFilterMutex);
  return accessListener;
}

// What a request asks for, as an access log names it: the function id of a
// gateway request, else its path. Nothing else of the query goes out.
std::string operationOf(const RecordedRequest& request) {
  const auto functionId = request.queryValue("functionId");
  return functionId && !functionId->empty() ? *functionId : request.path;
}

// The written reply's afterSent: a request is answered and written on one
// server thread, and the library reports the write through its logger.
std::function<void()>& afterSentOnThisThread() {
  thread_local std::function<void()> afterSent;
  return afterSent;
}

}  // namespace

void LoopbackServer::setReplyFilter(ReplyFilter filter) {
  std::lock_guard lock(replyFilterMutex);
  replyFilter = filter ? std::make_shared<const ReplyFilter>(std::move(filter)) : nullptr;
}

void LoopbackServer::setAccessListener(AccessListener listener) {
  std::lock_guard lock(replyFilterMutex);
  accessListener = listener ? std::make_shared<const AccessListener>(std::move(listener)) : nullptr;
}

struct LoopbackServer::Impl {
  std::unique_ptr<httplib::Server> server;
  bool tls = false;
  int port = 0;
  int listeningSocket = -1;
  std::thread thread;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stopping = false;
  std::map<std::string, Handler, std::less<>> handlers;
  Handler fallback;
  std::string name;
  std::atomic<bool> recording{true};
  CallRecorder<RecordedRequest, &RecordedRequest::path> records;
  // The client ends of the connections requests came on: one per connection.
  mutable std::mutex connectionsMutex;
  std::set<std::pair<std::string, int>> connections;

  template <class Server>
  void start(std::unique_ptr<WideBacklog<Server>> wide) {
    // A client hanging up mid-reply must not end the whole test process.
    std::signal(SIGPIPE, SIG_IGN);
    tls = std::is_base_of_v<httplib::SSLServer, Server>;
    WideBacklog<Server>& listener = *wide;
    server = std::move(wide);
    if (!server->is_valid()) throw std::runtime_error("loopback server: bad certificate or key");
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res, req.body); };
    // Bodies are read here rather than by the library, which refuses forms
    // past 8 KiB; a gateway takes what its clients send (a crash report is
    // several kilobytes once escaped).
    auto dispatchReading = [this](const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& read) {
      std::string body;
      read([&body](const char* data, size_t length) {
        body.append(data, length);
        return true;
      });
      serve(req, res, body);
    };
    server->Get(".*", dispatch);
    server->Post(".*", dispatchReading);
    server->Put(".*", dispatchReading);
    server->Patch(".*", dispatchReading);
    server->Delete(".*", dispatch);
    server->Options(".*", dispatch);
    // A stopping server closes idle kept-alive connections only when their
    // wait ends, so the wait is kept short.
    server->set_keep_alive_timeout(1);
    // Each kept-alive connection holds a worker until that wait ends; the
    // library's eight would leave a ninth connection (a screen's pictures
    // come in a burst) waiting a whole second for its turn.
    server->new_task_queue = [] { return new WorkersOnDemand(kWorkers); };
    // A kept-alive connection serves any number of requests, as the real
    // peers' do (the library's own default closes it after five).
    server->set_keep_alive_max_count(100000);
    // Headers and body leave in separate writes; without this the body waits
    // for the client's delayed acknowledgement of the headers.
    server->set_tcp_nodelay(true);
    server->set_logger([](const httplib::Request&, const httplib::Response&) {
      if (auto afterSent = std::exchange(afterSentOnThisThread(), nullptr)) afterSent();
    });
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    listener.widenBacklog();
    listeningSocket = listener.listeningSocket();
    // Connections made before the accept loop runs wait in the backlog.
    thread = std::thread([this] { server->listen_after_bind(); });
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      stopping = true;
    }
    changed.notify_all();
    // The library's own stop does nothing until its accept loop has begun.
    // A listening socket shut down ends that loop whenever it runs, before
    // or after this, and the loop closes it; the port check keeps the
    // shutdown off a socket that took the number if the loop closed it early.
    // Every connection it took is open by now and is shut down next.
    shutDownIfOnPort(listeningSocket, port);
    shutDownConnectionsTo(port);
    if (thread.joinable()) thread.join();
  }

  // Waits up to `d`; false when the server stops meanwhile.
  bool pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, d, [this] { return stopping; });
  }

  RecordedRequest record(const httplib::Request& req, const std::string& body) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    if (const size_t q = req.target.find('?'); q != std::string::npos) {
      r.query = parseQuery(std::string_view(req.target).substr(q + 1));
    }
    for (const auto& [name, value] : req.headers) {
      if (!isServerPseudoHeader(name)) r.headers.emplace_back(name, value);
    }
    r.body = body;
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
      r.form = parseQuery(body);
    }
    return r;
  }

  void serve(const httplib::Request& req, httplib::Response& res, const std::string& body) {
    {
      std::lock_guard lock(connectionsMutex);
      connections.emplace(req.remote_addr, req.remote_port);
    }
    const RecordedRequest recorded = record(req, body);
    if (recording) records.add(recorded);
    // What this thread holds on purpose belongs to the client's transfer the request names.
    const HeldRequests::Answering answering(recorded.header(sys::Activity::kTransferHeader).value_or(""));
    Handler handler;
    {
      std::lock_guard lock(mutex);
      if (auto it = handlers.find(recorded.path); it != handlers.end()) {
        handler = it->second;
      } else {
        handler = fallback;
      }
    }

    const auto answer = [&] {
      if (!handler) return Reply::text("", 404);
      try {
        return handler(recorded);
      } catch (const std::exception& e) {
        return Reply::text(std::string("handler failed: ") + e.what(), 500);
      }
    };
    const auto filter = currentReplyFilter();
    Reply reply = filter ? (*filter)(recorded, answer) : answer();
    if (reply.delay.count() > 0 && !pause(reply.delay)) return;
    note(recorded, reply.status);
    afterSentOnThisThread() = std::move(reply.afterSent);
    write(std::move(reply), req, res);
  }

  void note(const RecordedRequest& request, int status) {
    const auto listener = currentAccessListener();
    if (!listener) return;
    std::string peer;
    {
      std::lock_guard lock(mutex);
      peer = name.empty() ? "127.0.0.1:" + std::to_string(port) : name;
    }
    (*listener)(AccessEntry{server_clock::now(), std::move(peer), request.method, operationOf(request), status});
  }

  void write(Reply reply, const httplib::Request& req, httplib::Response& res) {
    res.status = reply.status;
    bool encoded = false;
    for (const auto& [name, value] : reply.headers) {
      res.set_header(name, value);
      encoded = encoded || sys::equalsIgnoringCase(name, "Content-Encoding");
    }
    // A JSON or text body is compressed for a client that accepts gzip, as
    // the server library would do by itself.
    const bool compress =
        reply.gzip || (!encoded && !reply.dropAfterBytes && reply.pieceSize == 0 &&
                       !reply.body.empty() && acceptsGzip(req) && isCompressibleType(reply.contentType));
    if (compress) {
      reply.body = gzipOnThisThread(reply.body);
      res.set_header("Content-Encoding", "gzip");
      encoded = true;
    }
    // The server library would compress a JSON or text body again; a body
    // sent through a provider it leaves alone.
    if (!encoded && !reply.dropAfterBytes && reply.pieceSize == 0) {
      res.set_content(reply.body, reply.contentType);
      return;
    }
    auto body = std::make_shared<std::string>(std::move(reply.body));
    const size_t limit = std::min(reply.dropAfterBytes.value_or(body->size()), body->size());
    const size_t piece = reply.pieceSize > 0 ? reply.pieceSize : body->size();
    const auto pieceDelay = reply.pieceDelay;
    res.set_content_provider(
        body->size(), reply.contentType,
        [this, body, limit, piece, pieceDelay, beforePiece = reply.beforePiece](size_t offset, size_t length,
                                                                                httplib::DataSink& sink) {
          if (offset >= limit) return false;  // cut the connection here
          if (offset > 0 && pieceDelay.count() > 0 && !pause(pieceDelay)) return false;
          if (offset > 0 && beforePiece) beforePiece(offset);
          const size_t n = std::min({piece, length, limit - offset});
          return sink.write(body->data() + offset, n);
        });
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  impl_->start(std::make_unique<WideBacklog<httplib::Server>>());
}

LoopbackServer::LoopbackServer(Tls tls) : impl_(std::make_unique<Impl>()) {
  impl_->start(std::make_unique<WideBacklog<httplib::SSLServer>>(tls.certificate.c_str(), tls.key.c_str()));
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::stop() { impl_->stop(); }

int LoopbackServer::port() const { return impl_->port; }

void LoopbackServer::setName(std::string name) {
  std::lock_guard lock(impl_->mutex);
  impl_->name = std::move(name);
}

std::string LoopbackServer::baseUrl() const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
  std::string out = baseUrl();
  if (!pathAndQuery.starts_with('/')) out.push_back('/');
  out += pathAndQuery;
  return out;
}

void LoopbackServer::handle(const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers.insert_or_assign(path, std::move(handler));
}

void LoopbackServer::reply(const std::string& path, Reply reply) {
  handle(path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LoopbackServer::setFallback(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->fallback = std::move(handler);
}

void LoopbackServer::setRecording(bool on) { impl_->recording = on; }

void LoopbackServer::setRecordBound(size_t bound) { impl_->records.setBound(bound); }

std::vector<RecordedRequest> LoopbackServer::requests() const { return impl_->records.all(); }

std::vector<RecordedRequest> LoopbackServer::requests(std::string_view path) const {
  return impl_->records.matching(path);
}

size_t LoopbackServer::connectionCount() const {
  std::lock_guard lock(impl_->connectionsMutex);
  return impl_->connections.size();
}

size_t LoopbackServer::requestCount() const { return impl_->records.size(); }

bool LoopbackServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  return impl_->records.waitFor(count, timeout);
}

void LoopbackServer::clearRequests() { impl_->records.clear(); }

std::string LoopbackServer::gzip(std::string_view data) { return gzipOnThisThread(data); }

std::string LoopbackServer::gzipOfZeros(size_t size) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: deflateInit2 failed");
  }
  static const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  int rc = Z_OK;
  for (size_t left = size; rc != Z_STREAM_END;) {
    const size_t n = std::min(left, zeros.size());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(n);
    left -= n;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      rc = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0 || (left == 0 && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  return out;
}

std::string LoopbackServer::percentDecode(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else if (c == '+' && plusIsBlank) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Fields LoopbackServer::parseQuery(std::string_view text) {
  Fields out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      const std::string_view name = pair.substr(0, eq);
      const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
      out.emplace_back(percentDecode(name, true), percentDecode(value, true));
    }
    start = end + 1;
  }
  return out;
}

}  // namespace mirevo::testing
