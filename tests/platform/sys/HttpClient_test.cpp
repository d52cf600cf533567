/*
 * Drives the HTTP client against loopback servers the test runs. It covers what goes on the wire,
 * how failures map into the client's error domain, where and how often completions are delivered,
 * and connection reuse. It also covers session cookies, a response cache on a clock the fixture
 * moves, a serial request queue, progress reports and what the debug log may show. Asynchronous
 * sends post their completions to the main run loop, so tests run that loop until a result
 * arrives; synchronous sends are made from other threads and need no loop. Reply gates hold server
 * replies so a test can act while a request is still on the wire.
 */
#include "platform/sys/HttpClient.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "platform/sys/CurlHttpClient.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/HttpClientStartup.h"
#include "platform/sys/Log.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/ReplyHolds.h"
#include "tests/support/Waits.h"

namespace mirevo::sys {
namespace {

using namespace std::chrono_literals;
using mirevo::testing::Fields;
using mirevo::testing::LoopbackServer;
using mirevo::testing::RecordedRequest;
using mirevo::testing::Reply;
using mirevo::testing::ReplyGate;
using mirevo::testing::SelfSignedCertificate;
using mirevo::testing::waitForReplies;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// A port bound on 127.0.0.1 that never listens: connecting is refused.
class RefusingPort {
 public:
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back. Because
  // listen is never called, a connection to it is refused rather than left waiting.
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  // Closing releases the port, after which another socket may take it.
  ~RefusingPort() { ::close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Every request the tests build starts as a GET with a 30 s time-out.
HttpRequest get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  r.timeout = 30s;
  return r;
}

// Takes form fields rather than a raw body, so the encoding is left to the client.
HttpRequest post(std::string url, HttpFields form) {
  HttpRequest r = get(std::move(url));
  r.method = "POST";
  r.form = std::move(form);
  return r;
}

// Opens a reply gate after a generous limit, should the test never get to
// open it: a call that waited for replies held at the gate would otherwise
// wait for good. Whether it had to.
class GateWatchdog {
 public:
  // The thread waits up to 30 s for the destructor to set done_. Only if that time runs out does
  // it record fired_ and open the gate itself.
  explicit GateWatchdog(ReplyGate& gate)
      : thread_([this, &gate] {
          std::unique_lock lock(mutex_);
          if (!changed_.wait_for(lock, 30s, [this] { return done_; })) {
            fired_ = true;
            gate.open();
          }
        }) {}
  // Setting done_ under the lock before notifying means the waiting thread cannot miss the change.
  // join keeps the thread from outliving the gate reference it holds.
  ~GateWatchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // True when the 30 s ran out before destruction, meaning something sat waiting on the held
  // replies.
  bool fired() const {
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  // mutable so that the const fired() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// Waits, without running the main loop, until work is posted to it: a reply
// that has come back has its completion waiting there.
bool completionPosted() {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // Returns true once the main loop has ready work and false after 30 s. Nothing is run here, so a
  // completion is still pending when this returns.
  while (!RunLoop::main().hasReadyWork()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    RunLoop::main().waitForWork(deadline);
  }
  return true;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Sends on `client` and runs the main loop until the completion has run.
  HttpResult roundTrip(HttpRequest request, Seconds wait = 30s) {
    // If the loop times out, result stays empty and an error with domain "test" and code -1 is
    // returned, so the test's assertions fail instead of value() throwing.
    std::optional<HttpResult> result;
    client->send(std::move(request), [&](const HttpResult& r) { result = r; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, wait));
    return result.value_or(HttpResult(Error{"test", -1, "no completion"}));
  }

  // The client's cache reads cacheClock as nanoseconds, so cache ages move only when a test calls
  // this.
  void advanceCacheClock(Seconds d) { cacheClock += toNanos(d).count(); }

  // Turns debug logging on and keeps every line written.
  void captureDebugLog() {
    Log::setDebugEnabledForTesting(true);
    // Client threads may write log lines, hence the lock.
    Log::setSinkForTesting([this](Log::Level, const std::string& line) {
      std::lock_guard lock(logMutex_);
      logText_ += line + "\n";
    });
  }
  std::string debugLog() {
    std::lock_guard lock(logMutex_);
    return logText_;
  }
  // Restores the log sink so later lines do not go into this fixture's buffer once it is gone.
  ~HttpClientTest() override { Log::setSinkForTesting(nullptr); }

  std::mutex logMutex_;
  std::string logText_;

  // Declared before client, whose clock lambda reads it, and server is declared before client too.
  // Members are destroyed in reverse, so the client goes first and drops its connections while the
  // server still runs.
  std::atomic<int64_t> cacheClock{0};
  LoopbackServer server;
  std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>(
      CurlHttpClient::Options{[this] { return Nanos(cacheClock.load()); }});
};

// ---------------------------------------------------------------- requests as sent

TEST_F(HttpClientTest, GetCarriesItsQueryHeadersAndTheDefaultUserAgent) {
  Reply reply = Reply::json(R"({"code":"0"})");
  reply.headers = {{"X-Reply", "yes"}};
  server.reply("/client.action", reply);
  client->setDefaultUserAgent("Brisa 2.1 rv:210 (iPhone; iOS 7.0; zh_CN)");

  // The target keeps its escaped slash and doubled '&' exactly as given. The server's parsed query
  // shows the decoded value and no field for the empty pair.
  HttpRequest request = get(server.url("/client.action?functionId=cart%2FaddItem&&x=1"));
  request.headers = {{"X-Trace", "t1"}};
  const HttpResult result = roundTrip(request);

  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"({"code":"0"})");
  // Header lookup on the result ignores case, since the reply sent X-Reply.
  EXPECT_EQ(result->header("x-reply"), "yes");
  EXPECT_FALSE(result->fromCache);
  const auto seen = server.requests("/client.action");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/client.action?functionId=cart%2FaddItem&&x=1");
  EXPECT_EQ(seen[0].query, (Fields{{"functionId", "cart/addItem"}, {"x", "1"}}));
  EXPECT_EQ(seen[0].header("X-Trace"), "t1");
  EXPECT_EQ(seen[0].header("User-Agent"), "Brisa 2.1 rv:210 (iPhone; iOS 7.0; zh_CN)");
  EXPECT_THAT(seen[0].header("Accept-Encoding").value_or(""), HasSubstr("gzip"));
}

TEST_F(HttpClientTest, AUserAgentOfTheRequestReplacesTheDefault) {
  server.reply("/ua", Reply::json("{}"));
  client->setDefaultUserAgent("Default/1");
  HttpRequest request = get(server.url("/ua"));
  request.headers = {{"User-Agent", "Own/2"}};
  ASSERT_TRUE(roundTrip(request).ok());
  const auto seen = server.requests("/ua");
  ASSERT_EQ(seen.size(), 1u);
  size_t agents = 0;
  // Counting every User-Agent line shows the request's own value replaced the default instead of
  // being sent alongside it.
  for (const auto& [name, value] : seen[0].headers) agents += (name == "User-Agent");
  EXPECT_EQ(agents, 1u);
  EXPECT_EQ(seen[0].header("User-Agent"), "Own/2");
}

TEST_F(HttpClientTest, PostFormFieldsArriveExactlyAsGivenAndInOrder) {
  server.reply("/form", Reply::json(R"({"code":"0"})"));
  // Names and values cover reserved characters ('+', '=', '&', ';', '%'), a blank, an empty value,
  // and non-ASCII text in both names and values.
  const HttpFields form = {
      {"body", R"({"skuId":"1","name":"鲜花 & 礼物","url":"http:\/\/a\/b?c=d"})"},
      {"plus", "1+1=2"},
      {"blank", "a b"},
      {"percent", "100%"},
      {"empty", ""},
      {"名字", "值"},
      {"amp&eq=", "x;y"},
  };
  ASSERT_TRUE(roundTrip(post(server.url("/form"), form)).ok());

  const auto seen = server.requests("/form");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // Once the server decodes them, the fields match byte for byte and in order.
  EXPECT_EQ(seen[0].form, form);
  EXPECT_THAT(seen[0].header("Content-Type").value_or(""),
              StartsWith("application/x-www-form-urlencoded"));
  // "+" and blanks are escaped, so no reader can confuse one for the other.
  EXPECT_THAT(seen[0].body, HasSubstr("plus=1%2B1%3D2"));
  EXPECT_THAT(seen[0].body, HasSubstr("blank=a%20b"));
}

TEST_F(HttpClientTest, RawBodyIsSentAsItStandsWithOnlyTheCallersType) {
  struct Case {
    const char* name;
    HttpFields headers;
    std::optional<std::string> expectedType;
  };
  // With a body set, form is ignored, and Content-Type is sent only when the caller put it in the
  // headers. The untyped case gets none rather than a form type.
  const Case cases[] = {
      {"typed", {{"Content-Type", "application/json"}}, "application/json"},
      {"untyped", {}, std::nullopt},
  };
  server.reply("/raw", Reply::json("{}"));
  for (const auto& c : cases) {
    server.clearRequests();
    HttpRequest request = get(server.url("/raw"));
    request.method = "POST";
    request.body = R"({"o":"REG","a":[1,2]})";
    request.form = {{"ignored", "because a body is set"}};
    request.headers = c.headers;
    ASSERT_TRUE(roundTrip(request).ok()) << c.name;
    const auto seen = server.requests("/raw");
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].body, R"({"o":"REG","a":[1,2]})") << c.name;
    EXPECT_EQ(seen[0].header("Content-Type"), c.expectedType) << c.name;
  }
}

TEST_F(HttpClientTest, GzipReplyIsInflated) {
  std::string json = R"({"code":"0","result":[)";
  // Two hundred similar entries make a body that gzip shrinks well, so the transfer is really
  // compressed.
  for (int i = 0; i < 200; ++i) json += R"({"skuId":")" + std::to_string(i) + R"("},)";
  json += "{}]}";
  Reply reply = Reply::json(json);
  reply.gzip = true;
  server.reply("/zipped", reply);

  const HttpResult result = roundTrip(get(server.url("/zipped")));
  ASSERT_TRUE(result.ok()) << result.error().message;
  // The Content-Encoding header still reads gzip after the body has been inflated.
  EXPECT_EQ(result->header("Content-Encoding"), "gzip");
  EXPECT_EQ(result->body, json);
}

TEST_F(HttpClientTest, AnyHttpStatusWithABodyIsAReplyNotAFailure) {
  // A 503 still counts as ok(). Only transport failures end in an error, and callers check the
  // status themselves.
  server.reply("/down", Reply::text("<html>busy</html>", 503));
  const HttpResult result = roundTrip(get(server.url("/down")));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->status, 503);
  EXPECT_EQ(result->body, "<html>busy</html>");
}

// ---------------------------------------------------------------- failures

TEST_F(HttpClientTest, FailuresCarryTheClientsDomainAndCode) {
  RefusingPort refusing;
  // Answered only when the server stops, after the test: the time-out is
  // the one way that request can end.
  Reply slow = Reply::json("{}");
  // Ten minutes is far past the 300 ms time-out set below, so only the time-out can end that case.
  slow.delay = 10min;
  server.reply("/slow", slow);
  Reply cut = Reply::json(R"({"code":"0","result":{}})");
  // The server drops the connection after five bytes of the reply.
  cut.dropAfterBytes = 5;
  server.reply("/cut", cut);
  // The reply claims gzip while the body is plain text, so inflating it fails.
  Reply badZip = Reply::json("this is not gzip");
  badZip.headers = {{"Content-Encoding", "gzip"}};
  server.reply("/badzip", badZip);

  struct Case {
    const char* name;
    HttpRequest request;
    int code;
  };
  HttpRequest timedOut = get(server.url("/slow"));
  timedOut.timeout = 300ms;
  HttpRequest injected = get(server.url("/cut"));
  // A CR LF inside a header value would start a new header on the wire, so the client refuses the
  // request before sending it.
  injected.headers = {{"X-Note", "a\r\nX-Evil: 1"}};
  const Case cases[] = {
      {"time-out", timedOut, kHttpTimedOut},
      {"refused", get(refusing.url()), kHttpConnectionFailure},
      {"reply cut off", get(server.url("/cut")), kHttpConnectionFailure},
      {"broken gzip", get(server.url("/badzip")), kHttpConnectionFailure},
      {"not http", get("file:///etc/passwd"), kHttpInvalidRequest},
      {"line break in a header", injected, kHttpInvalidRequest},
  };
  for (const auto& c : cases) {
    const HttpResult result = roundTrip(c.request);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error().domain, kHttpErrorDomain) << c.name;
    EXPECT_EQ(result.error().code, c.code) << c.name << ": " << result.error().message;
  }
  // Two cases target /cut. One arrival means the request with the line break was stopped inside
  // the client.
  EXPECT_EQ(server.requests("/cut").size(), 1u) << "the refused header never reached the wire";
}

TEST_F(HttpClientTest, WithoutANetworkEveryTransferFailsAtOnceAndSendsNothing) {
  server.reply("/home", Reply::json(R"({"code":"0"})"));
  HttpRequest cached = get(server.url("/home"));
  // Stored while the network is up, so it can be answered from the cache later.
  cached.useCache = true;
  cached.cacheMaxAge = 60s;
  ASSERT_TRUE(roundTrip(cached).ok());
  server.clearRequests();

  auto& network = NetworkConditions::shared();
  // Marked unreachable, the client fails each transfer as a connection failure without opening a
  // connection.
  network.set(NetworkStatus::NotReachable);
  const HttpRequest requests[] = {get(server.url("/home")), post(server.url("/home"), {{"a", "1"}})};
  for (const auto& request : requests) {
    const HttpResult result = roundTrip(request);
    ASSERT_FALSE(result.ok()) << request.method;
    EXPECT_EQ(result.error().domain, kHttpErrorDomain);
    EXPECT_EQ(result.error().code, kHttpConnectionFailure)
        << "fails at once, not at its time-out: " << result.error().message;
    // sendSync is called from another thread, as the synchronous road expects, and must fail the
    // same way.
    const HttpResult sync = std::async(std::launch::async, [&] { return client->sendSync(request); }).get();
    ASSERT_FALSE(sync.ok()) << request.method;
    EXPECT_EQ(sync.error().code, kHttpConnectionFailure);
  }
  const HttpResult fromCache = roundTrip(cached);
  ASSERT_TRUE(fromCache.ok()) << "a stored reply needs no transfer";
  EXPECT_TRUE(fromCache->fromCache);
  // clearRequests above reset the count, so zero covers everything sent while unreachable.
  EXPECT_EQ(server.requestCount(), 0u) << "nothing reached the wire";

  // Either reachable kind lets transfers through again, one request each.
  for (const auto status : {NetworkStatus::ReachableViaWWAN, NetworkStatus::ReachableViaWiFi}) {
    network.set(status);
    EXPECT_TRUE(roundTrip(get(server.url("/home"))).ok()) << int(status);
  }
  EXPECT_EQ(server.requests("/home").size(), 2u);
}

TEST_F(HttpClientTest, SelfSignedHttpsIsRejectedUnlessItsCertificateIsTrusted) {
  SelfSignedCertificate certificate;
  LoopbackServer secure(LoopbackServer::Tls{certificate.certificatePath(), certificate.keyPath()});
  secure.reply("/pay", Reply::json(R"({"code":"0"})"));

  // The certificate is self-signed and not yet trusted, so the handshake fails and the server
  // records no request.
  const HttpResult rejected = roundTrip(get(secure.url("/pay")));
  ASSERT_FALSE(rejected.ok());
  EXPECT_EQ(rejected.error().domain, kHttpErrorDomain);
  EXPECT_EQ(rejected.error().code, kHttpConnectionFailure) << rejected.error().message;
  EXPECT_EQ(secure.requestCount(), 0u);

  // The same server is reached once its certificate is the trusted one, so
  // the refusal above was the certificate check and nothing else.
  Settings::overrideForTesting("CA_FILE", certificate.certificatePath().string());
  const HttpResult accepted = roundTrip(get(secure.url("/pay")));
  ASSERT_TRUE(accepted.ok()) << accepted.error().message;
  EXPECT_EQ(accepted->body, R"({"code":"0"})");
  client.reset();  // closes its kept-alive connection before the server stops
}

TEST_F(HttpClientTest, HttpsRequestNeverFollowsARedirectToPlainHttp) {
  SelfSignedCertificate certificate;
  Settings::overrideForTesting("CA_FILE", certificate.certificatePath().string());
  LoopbackServer secure(LoopbackServer::Tls{certificate.certificatePath(), certificate.keyPath()});
  LoopbackServer plain;
  plain.reply("/login", Reply::json(R"({"code":"0"})"));
  secure.reply("/secure", Reply::json(R"({"code":"0"})"));
  // Each status in turn redirects from the https server to the plain one. Following it would
  // resend the password form unencrypted, so every one must end as a connection failure.
  for (const int status : {301, 302, 303, 307, 308}) {
    Reply away = Reply::text("", status);
    away.headers = {{"Location", plain.url("/login")}};
    secure.reply("/login", away);
    const HttpResult result = roundTrip(post(secure.url("/login"), {{"password", "s3cret"}}));
    ASSERT_FALSE(result.ok()) << status;
    EXPECT_EQ(result.error().domain, kHttpErrorDomain) << status;
    EXPECT_EQ(result.error().code, kHttpConnectionFailure) << status << ": " << result.error().message;
  }
  EXPECT_EQ(plain.requestCount(), 0u) << "nothing went out in the clear";

  // Redirects that stay on https are still followed.
  Reply onward = Reply::text("", 302);
  onward.headers = {{"Location", secure.url("/secure")}};
  secure.reply("/moved", onward);
  const HttpResult followed = roundTrip(get(secure.url("/moved")));
  ASSERT_TRUE(followed.ok()) << followed.error().message;
  EXPECT_EQ(followed->body, R"({"code":"0"})");
  client.reset();  // closes its kept-alive connection before the server stops
}

TEST_F(HttpClientTest, RepliesLargerThanTheMaximumEndAsAConnectionFailure) {
  // 32 MiB is twice the default limit of 16 MiB, 16777216 bytes, which the error message must
  // name.
  Reply huge = Reply::text(std::string(32u << 20, 'x'));
  huge.pieceSize = 1 << 20;  // served from one copy
  server.reply("/huge", std::move(huge));
  // 128 MiB of zeros compress to a small body, so only a limit applied after inflating can catch
  // it.
  Reply bomb = Reply::text(LoopbackServer::gzipOfZeros(size_t{1} << 27));
  bomb.headers = {{"Content-Encoding", "gzip"}};
  bomb.pieceSize = 1 << 16;
  server.reply("/bomb", std::move(bomb));
  for (const char* path : {"/huge", "/bomb"}) {
    HttpRequest request = get(server.url(path));
    request.timeout = 60s;  // sanitizers and a busy machine make the 16 MiB slow
    const HttpResult result = roundTrip(request, 60s);
    ASSERT_FALSE(result.ok()) << path;
    EXPECT_EQ(result.error().code, kHttpConnectionFailure) << path;
    EXPECT_THAT(result.error().message, HasSubstr("16777216")) << path << ": " << result.error().message;
  }

  // The limit counts the reply as the caller gets it, inflated.
  Settings::overrideForTesting("HTTP_MAX_REPLY_BYTES", "1000");
  Reply zipped = Reply::text(std::string(1000, 'y'));
  zipped.gzip = true;
  server.reply("/1000", zipped);
  Reply over = Reply::text(std::string(1001, 'y'));
  over.gzip = true;
  server.reply("/1001", over);
  const HttpResult atLimit = roundTrip(get(server.url("/1000")));
  ASSERT_TRUE(atLimit.ok()) << atLimit.error().message;
  EXPECT_EQ(atLimit->body.size(), 1000u);
  const HttpResult pastLimit = roundTrip(get(server.url("/1001")));
  ASSERT_FALSE(pastLimit.ok());
  EXPECT_EQ(pastLimit.error().code, kHttpConnectionFailure);
}

// Sanitizers reserve more address space than any limit this test could set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Reads the process's VmSize line, given in kB, and returns bytes, or 0 when the line is missing.
size_t virtualMemorySize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // substr(7) skips "VmSize:"; stoull skips the leading blanks and stops at the " kB" unit.
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
  }
  return 0;
}

TEST_F(HttpClientTest, RunningOutOfMemoryInATransferIsAnErrorNotACrash) {
  if (kSanitized) GTEST_SKIP() << "address-space limits do not mix with sanitizers";
  Reply big = Reply::text(std::string(256u << 20, 'x'));
  big.pieceSize = 1 << 20;
  server.reply("/big", std::move(big));
  // In a child process whose address space runs out while the reply grows.
  const auto fetchWithLittleMemory = [&] {
    // A reply cap of 1 TiB makes running out of memory, not the cap, what stops the 256 MiB reply.
    Settings::overrideForTesting("HTTP_MAX_REPLY_BYTES", std::to_string(size_t{1} << 40));
    CurlHttpClient fresh;
    HttpRequest request = get(server.url("/big"));
    request.timeout = 20s;
    rlimit limit{};
    // Leaves 96 MiB above the current size, far less than the 256 MiB reply needs.
    limit.rlim_cur = virtualMemorySize() + (96u << 20);
    limit.rlim_max = RLIM_INFINITY;
    ::setrlimit(RLIMIT_AS, &limit);
    const HttpResult result = fresh.sendSync(request);
    // The exit code says whether an error in the client's domain came back; _Exit ends the child
    // at once, running no destructors or exit handlers.
    std::_Exit(!result.ok() && result.error().domain == kHttpErrorDomain ? 0 : 1);
  };
  EXPECT_EXIT(fetchWithLittleMemory(), ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- delivery

TEST_F(HttpClientTest, CompletionsRunOnTheMainThreadExactlyOnce) {
  // The replies wait at the gate until every send has returned.
  ReplyGate gate;
  server.handle("/each", [wait = gate.waiter()](const RecordedRequest&) {
    wait();
    return Reply::json("{}");
  });
  // Built once the sends are set up; had any send blocked on its reply, the watchdog would open
  // the gate after 30 s and fired() would read true.
  const GateWatchdog watchdog(gate);
  std::map<int, int> calls;
  bool allOnMain = true;
  for (int i = 0; i < 8; ++i) {
    client->send(get(server.url("/each?i=" + std::to_string(i))), [&, i](const HttpResult& r) {
      EXPECT_TRUE(r.ok());
      ++calls[i];
      allOnMain = allOnMain && RunLoop::main().isMainThread();
    });
  }
  EXPECT_FALSE(watchdog.fired()) << "send must not wait for the reply";
  gate.open();
  // Completions run only while the main loop runs, here after the gate has opened.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls.size() == 8; }, 30s));
  // Letting the server finish every reply first means a late second call of any completion would
  // still show up in calls.
  ASSERT_TRUE(waitForReplies());
  // calls is keyed by request index, so a completion run twice shows as 2.
  for (const auto& [i, count] : calls) EXPECT_EQ(count, 1) << "request " << i;
  EXPECT_TRUE(allOnMain);
}

TEST_F(HttpClientTest, CancelledRequestNeverReports) {
  ReplyGate gate;
  server.handle("/slow", [wait = gate.waiter()](const RecordedRequest&) {
    wait();
    return Reply::json("{}");
  });
  server.reply("/fast", Reply::json("{}"));
  int calls = 0;

  // Cancelled while on the wire.
  const HttpRequestId first = client->send(get(server.url("/slow")), [&](const HttpResult&) { ++calls; });
  // The request is known to be at the server, held by the gate, before it is cancelled.
  ASSERT_TRUE(server.waitForRequests(1, 30s));
  client->cancel(first);
  gate.open();
  ASSERT_TRUE(waitForReplies());

  // Cancelled after its reply came back but before the main loop ran it.
  const HttpRequestId second = client->send(get(server.url("/fast")), [&](const HttpResult&) { ++calls; });
  // The reply's completion is already posted to the main loop, and cancel must still keep it from
  // running.
  ASSERT_TRUE(completionPosted()) << "the reply came back";
  client->cancel(second);

  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(calls, 0);
  client->cancel(second);  // a second cancel, or one of a finished id, does nothing
  EXPECT_TRUE(roundTrip(get(server.url("/fast"))).ok()) << "the client works on after cancels";
}

TEST_F(HttpClientTest, DroppingTheClientMidRequestReportsNothingAndDoesNotWait) {
  // The replies wait at the gate until the client has gone.
  ReplyGate gate;
  server.handle("/slow", [wait = gate.waiter()](const RecordedRequest&) {
    wait();
    return Reply::json("{}");
  });
  int calls = 0;
  client->send(get(server.url("/slow")), [&](const HttpResult&) { ++calls; });
  auto waiting = std::async(std::launch::async, [c = client.get(), url = server.url("/slow")] {
    return c->sendSync(get(url));
  });
  // Both requests, the asynchronous one and the synchronous one, are held at the server before the
  // client is dropped.
  ASSERT_TRUE(server.waitForRequests(2, 30s));

  const GateWatchdog watchdog(gate);
  // Dropping the last owner must not block on the two held replies, and the watchdog shows whether
  // it did.
  client.reset();
  EXPECT_FALSE(watchdog.fired()) << "the client went without waiting for its replies";
  // The synchronous caller is released, with kHttpCancelled as checked below, before the gate ever
  // opens.
  ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready) << "a synchronous caller is let go";
  gate.open();
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(calls, 0);
  const HttpResult stopped = waiting.get();
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error().code, kHttpCancelled);
}

TEST_F(HttpClientTest, SyncRequestBlocksItsCallerAndNeedsNoMainLoop) {
  server.reply("/sync", Reply::json(R"({"code":"0"})"));
  RefusingPort refusing;
  // The main loop is not run meanwhile: the synchronous road must not need it.
  auto replies = std::async(std::launch::async, [&] {
    // Neither call runs the main loop; the thread blocks in sendSync for the reply and for the
    // refusal.
    return std::make_pair(client->sendSync(post(server.url("/sync"), {{"a", "1 2"}})),
                          client->sendSync(get(refusing.url())));
  }).get();

  ASSERT_TRUE(replies.first.ok()) << replies.first.error().message;
  EXPECT_EQ(replies.first->body, R"({"code":"0"})");
  ASSERT_EQ(server.requests("/sync").size(), 1u);
  // The server decodes the blank in "1 2", so the form round-trips unchanged.
  EXPECT_EQ(server.requests("/sync")[0].form, (Fields{{"a", "1 2"}}));
  ASSERT_FALSE(replies.second.ok());
  EXPECT_EQ(replies.second.error().code, kHttpConnectionFailure);
}

// ---------------------------------------------------------------- connections

// One connection to a host serves every road: asynchronous requests, the
// synchronous ones of background threads and those that keep session
// cookies; only a request that asks to close gets a connection of its own.
TEST_F(HttpClientTest, RequestsToOneHostShareAConnectionUnlessTheyAskToClose) {
  server.reply("/keep", Reply::json(R"({"code":"0"})"));
  // Four asynchronous posts, three cookie-carrying gets and three synchronous gets from another
  // thread make the ten requests counted below.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(roundTrip(post(server.url("/keep"), {{"n", std::to_string(i)}})).ok());
  HttpRequest withCookies = get(server.url("/keep"));
  withCookies.useSessionCookies = true;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(roundTrip(withCookies).ok());
  std::async(std::launch::async, [&] {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(client->sendSync(get(server.url("/keep"))).ok());
  }).get();
  EXPECT_EQ(server.requests("/keep").size(), 10u);
  EXPECT_EQ(server.connectionCount(), 1u);

  server.reply("/close", Reply::json(R"({"code":"0"})"));
  HttpRequest closing = post(server.url("/close"), {{"a", "1"}});
  closing.headers = {{"Connection", "close"}};
  // The nine requests after the first each open a connection, which with the one counted before
  // gives 1 + 9 = 10.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(roundTrip(closing).ok());
  EXPECT_EQ(server.requests("/close").size(), 10u);
  // The first goes on the kept connection and ends it; each other opens one.
  EXPECT_EQ(server.connectionCount(), 10u);
  client.reset();  // closes its kept-alive connection before the server stops
}

TEST_F(HttpClientTest, HttpsConnectionIsKeptBetweenRequests) {
  SelfSignedCertificate certificate;
  LoopbackServer secure(LoopbackServer::Tls{certificate.certificatePath(), certificate.keyPath()});
  secure.reply("/pay", Reply::json(R"({"code":"0"})"));
  Settings::overrideForTesting("CA_FILE", certificate.certificatePath().string());
  // Five requests on one TLS connection means the handshake happened once.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(roundTrip(get(secure.url("/pay"))).ok());
  EXPECT_EQ(secure.connectionCount(), 1u);
  client.reset();
}

// The shared client is made on a background thread at start-up, and set up
// there before any request can use it.
TEST_F(HttpClientTest, PreparedSharedClientIsMadeOffTheCallingThreadAndSetUpFirst) {
  std::atomic<int> setUps{0};
  std::thread::id setUpThread;
  // The set-up callback runs on the global dispatch queue, so the drain below is what makes it
  // run.
  prepareSharedHttpClient([&](HttpClient& shared) {
    setUpThread = std::this_thread::get_id();
    ++setUps;
    shared.setDefaultUserAgent("Brisa early");
  });
  DispatchQueue::global().drain();
  EXPECT_EQ(setUps.load(), 1);
  EXPECT_NE(setUpThread, std::this_thread::get_id());

  server.reply("/ua", Reply::json("{}"));
  std::optional<HttpResult> result;
  HttpClient::shared().send(get(server.url("/ua")), [&](const HttpResult& r) { result = r; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 30s));
  ASSERT_TRUE(result->ok());
  // The request carries the user agent set in the callback, and using shared() did not run the
  // callback again.
  EXPECT_EQ(server.requests("/ua").at(0).header("User-Agent"), "Brisa early");
  EXPECT_EQ(setUps.load(), 1);

  // A client already in place is set up at once.
  HttpClient::setSharedForTesting(client);
  // With a shared client already in place, the callback runs at once on this thread, with no drain
  // needed.
  prepareSharedHttpClient([&](HttpClient&) { ++setUps; });
  EXPECT_EQ(setUps.load(), 2);
  resetSingletonsForTesting();  // closes its kept-alive connection before the server stops
}

// ---------------------------------------------------------------- cookies

TEST_F(HttpClientTest, SessionCookiesAreKeptAndSentUntilCleared) {
  Reply login = Reply::json("{}");
  // The client keeps this cookie as name=value; its Path attribute does not show in
  // sessionCookies().
  login.headers = {{"Set-Cookie", "sid=abc123; Path=/"}};
  server.reply("/login", login);
  server.reply("/cart", Reply::json("{}"));
  auto cookieOfLastCart = [&] { return server.requests("/cart").back().header("Cookie"); };

  ASSERT_TRUE(roundTrip(get(server.url("/login"))).ok());
  EXPECT_THAT(client->sessionCookies(), ElementsAre("sid=abc123"));

  ASSERT_TRUE(roundTrip(get(server.url("/cart"))).ok());
  EXPECT_EQ(cookieOfLastCart(), "sid=abc123");

  // A synchronous request on another thread shares the same list.
  ASSERT_TRUE(std::async(std::launch::async, [&] { return client->sendSync(get(server.url("/cart"))); })
                  .get()
                  .ok());
  EXPECT_EQ(cookieOfLastCart(), "sid=abc123");

  HttpRequest without = get(server.url("/cart"));
  // The cookie stays stored, and this request just leaves the Cookie header out.
  without.useSessionCookies = false;
  ASSERT_TRUE(roundTrip(without).ok());
  EXPECT_EQ(cookieOfLastCart(), std::nullopt);

  client->clearSessionCookies();
  EXPECT_THAT(client->sessionCookies(), IsEmpty());
  ASSERT_TRUE(roundTrip(get(server.url("/cart"))).ok());
  EXPECT_EQ(cookieOfLastCart(), std::nullopt);
}

TEST_F(HttpClientTest, CookieListCanBeReadInFullAndReplaced) {
  Reply login = Reply::json("{}");
  // The second cookie is scoped to /shop and marked HttpOnly, and both attributes appear in the
  // full list.
  login.headers = {{"Set-Cookie", "sid=abc; Path=/"}, {"Set-Cookie", "lang=zh; Path=/shop; HttpOnly"}};
  server.reply("/login", login);
  server.reply("/shop/list", Reply::json("{}"));
  ASSERT_TRUE(roundTrip(get(server.url("/login"))).ok());

  std::vector<HttpCookie> cookies = client->sessionCookieList();
  ASSERT_EQ(cookies.size(), 2u);
  // The list's order is not fixed, so it is sorted by name before checking.
  std::sort(cookies.begin(), cookies.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(cookies[0].name, "lang");
  EXPECT_EQ(cookies[0].path, "/shop");
  EXPECT_TRUE(cookies[0].httpOnly);
  EXPECT_EQ(cookies[1].name, "sid");
  EXPECT_EQ(cookies[1].value, "abc");
  // No Domain attribute was sent, so the cookie takes the host it came from.
  EXPECT_EQ(cookies[1].domain, "127.0.0.1");
  EXPECT_EQ(cookies[1].path, "/");

  // Remove one cookie by domain, path and name; a malformed one is refused.
  HttpCookie smuggled = cookies[1];
  smuggled.name = "evil";
  // A tab in the value makes this cookie malformed, so setSessionCookieList refuses it.
  smuggled.value = "x\tTRUE";
  // sid is left out of the new list and smuggled is refused, leaving only lang.
  client->setSessionCookieList({cookies[0], smuggled});
  EXPECT_THAT(client->sessionCookies(), ElementsAre("lang=zh"));
  ASSERT_TRUE(roundTrip(get(server.url("/shop/list"))).ok());
  // /shop/list lies under /shop, so lang is sent there.
  EXPECT_EQ(server.requests("/shop/list").back().header("Cookie"), "lang=zh");
}

// ---------------------------------------------------------------- cache

TEST_F(HttpClientTest, CacheAnswersWithinTheMaximumAgeAndNotAfter) {
  std::atomic<int> served{0};
  // Each fetch from the server returns the next count, so a body shows whether it was fetched or
  // came from the cache.
  server.handle("/home", [&](const RecordedRequest&) {
    return Reply::json(R"({"n":)" + std::to_string(++served) + "}");
  });
  server.reply("/error", Reply::json("{}", 500));
  HttpRequest cached = get(server.url("/home"));
  cached.useCache = true;
  cached.cacheMaxAge = 60s;

  HttpResult r = roundTrip(cached);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->body, R"({"n":1})");
  EXPECT_FALSE(r->fromCache);

  // 59 s is inside the 60 s maximum age, so the stored n=1 reply answers with its status kept.
  advanceCacheClock(59s);
  r = roundTrip(cached);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->body, R"({"n":1})");
  EXPECT_TRUE(r->fromCache);
  EXPECT_EQ(r->status, 200);

  HttpRequest uncached = cached;
  uncached.useCache = false;
  EXPECT_EQ(roundTrip(uncached)->body, R"({"n":2})") << "only requests that ask use the cache";

  // Had the uncached n=2 reply been stored at 59 s, it would still be fresh at 61 s. Getting n=3
  // there shows a request without useCache neither reads nor writes the cache.
  advanceCacheClock(2s);
  r = roundTrip(cached);
  EXPECT_EQ(r->body, R"({"n":3})") << "a reply older than its maximum age is fetched anew";
  EXPECT_FALSE(r->fromCache);
  EXPECT_EQ(served.load(), 3);

  HttpRequest failing = get(server.url("/error"));
  failing.useCache = true;
  failing.cacheMaxAge = 60s;
  // A 500 reply is not stored, so both attempts reach the server.
  roundTrip(failing);
  roundTrip(failing);
  EXPECT_EQ(server.requests("/error").size(), 2u) << "an error status is not stored";

  client->clearCache();
  EXPECT_FALSE(roundTrip(cached)->fromCache);
}

TEST_F(HttpClientTest, CacheEntriesKeepTheirOwnMaximumAge) {
  HttpResponse reply;
  reply.status = 200;
  reply.body = "{}";
  // Each entry keeps the maximum age it was stored with. At 6 s the 5 s entry has expired and the
  // five-day one (432000 s) has not; the entry stored with age zero is never served.
  client->storeCachedResponse("short", reply, 5s);
  client->storeCachedResponse("long", reply, 432000s);
  client->storeCachedResponse("none", reply, 0s);
  advanceCacheClock(6s);
  EXPECT_FALSE(client->cachedResponse("short"));
  ASSERT_TRUE(client->cachedResponse("long"));
  EXPECT_TRUE(client->cachedResponse("long")->fromCache);
  EXPECT_FALSE(client->cachedResponse("none"));
}

// ---------------------------------------------------------------- queue

TEST_F(HttpClientTest, QueueRunsRequestsOneAfterAnotherInOrder) {
  std::atomic<int> inFlight{0};
  std::atomic<int> mostInFlight{0};
  server.handle("/q", [&](const RecordedRequest& r) {
    const int now = ++inFlight;
    mostInFlight = std::max(mostInFlight.load(), now);
    // Sleeps for the ms query value, so replies would overlap if the queue ever sent more than one
    // at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(r.queryValue("ms").value_or("0"))));
    --inFlight;
    return Reply::json("{}");
  });
  HttpRequestQueue queue(*client);
  std::vector<int> order;
  // Run in parallel, request 1 with no delay would finish first. Order 0, 1, 2 and at most one
  // request in flight show they run one after another.
  const int delays[] = {150, 0, 40};
  for (int i = 0; i < 3; ++i) {
    queue.add(get(server.url("/q?ms=" + std::to_string(delays[i]))), [&, i](const HttpResult& r) {
      EXPECT_TRUE(r.ok());
      order.push_back(i);
    });
  }
  EXPECT_EQ(queue.pending(), 3u);
  // Waiting for the server to settle makes the zero below mean nothing was sent, not merely
  // nothing yet.
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(server.requestCount(), 0u) << "nothing runs before start";

  queue.start();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 3; }, 30s));
  EXPECT_THAT(order, ElementsAre(0, 1, 2));
  EXPECT_EQ(mostInFlight.load(), 1);
  EXPECT_EQ(queue.pending(), 0u);

  queue.add(get(server.url("/q?ms=0")), [&](const HttpResult&) { order.push_back(3); });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 4; }, 30s))
      << "a started queue runs what is added later";
}

TEST_F(HttpClientTest, QueueStoppedInACompletionReportsNothingMore) {
  server.reply("/q", Reply::json("{}"));
  // Stopping is tried both ways from inside the first completion: cancelling what is pending, and
  // destroying the queue outright.
  for (const bool destroy : {false, true}) {
    server.clearRequests();
    auto queue = std::make_unique<HttpRequestQueue>(*client);
    int reports = 0;
    for (int i = 0; i < 3; ++i) {
      queue->add(get(server.url("/q")), [&](const HttpResult&) {
        ++reports;
        if (destroy) {
          queue.reset();
        } else {
          queue->cancelAll();
        }
      });
    }
    queue->start();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return reports == 1; }, 30s));
    ASSERT_TRUE(waitForReplies());
    EXPECT_EQ(reports, 1) << (destroy ? "destroyed" : "cancelled");
    // One request at the server means the next was never sent once the first completion stopped
    // the queue.
    EXPECT_EQ(server.requestCount(), 1u);
  }
}

// ---------------------------------------------------------------- progress

TEST_F(HttpClientTest, ProgressIsReportedOnTheMainLoopUpToTheEnd) {
  struct Report {
    int64_t done;
    int64_t total;
    bool onMain;
  };
  const std::string big(200 * 1024, 'x');
  Reply trickle = Reply::json(big);
  trickle.contentType = "application/octet-stream";
  // The 200 KiB body goes out in 16 KiB pieces.
  trickle.pieceSize = 16 * 1024;
  // The second and third pieces wait until the client has reported what came
  // before them, however busy the machine: the download reports along the way.
  std::mutex reportedMutex;
  std::condition_variable reportedChanged;
  int64_t reported = 0;
  trickle.beforePiece = [&](size_t offset) {
    // Only the pieces at 16 KiB and 32 KiB wait, each for progress up to its offset to be
    // reported, for at most 30 s. The piece at 0 passes at once, and later pieces run free.
    if (offset > 2 * trickle.pieceSize) return;
    std::unique_lock lock(reportedMutex);
    reportedChanged.wait_for(lock, 30s, [&] { return reported >= static_cast<int64_t>(offset); });
  };
  server.reply("/download", trickle);
  server.reply("/upload", Reply::json("{}"));

  for (const bool upload : {false, true}) {
    std::vector<Report> reports;
    size_t reportsAtCompletion = 0;
    bool finished = false;
    HttpRequest request = get(server.url(upload ? "/upload" : "/download"));
    auto record = [&](int64_t done, int64_t total) {
      reports.push_back({done, total, RunLoop::main().isMainThread()});
      {
        std::lock_guard lock(reportedMutex);
        // Recording progress here is what lets the server's beforePiece release the next paced
        // piece.
        reported = done;
      }
      reportedChanged.notify_all();
    };
    if (upload) {
      request.method = "POST";
      // A 300 KiB upload body; only the download is paced by the server.
      request.body = std::string(300 * 1024, 'y');
      request.headers = {{"Content-Type", "application/octet-stream"}};
      request.uploadProgress = record;
    } else {
      request.downloadProgress = record;
    }
    client->send(request, [&](const HttpResult& r) {
      EXPECT_TRUE(r.ok());
      reportsAtCompletion = reports.size();
      finished = true;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished; }, 30s));
    ASSERT_TRUE(waitForReplies());

    const int64_t size = upload ? 300 * 1024 : 200 * 1024;
    const char* what = upload ? "upload" : "download";
    ASSERT_FALSE(reports.empty()) << what;
    // No report may arrive once the completion has run.
    EXPECT_EQ(reportsAtCompletion, reports.size()) << what << ": nothing after the completion";
    EXPECT_EQ(reports.back().done, size) << what;
    EXPECT_EQ(reports.back().total, size) << what;
    for (size_t i = 0; i < reports.size(); ++i) {
      EXPECT_TRUE(reports[i].onMain) << what;
      if (i > 0) {
        EXPECT_GE(reports[i].done, reports[i - 1].done) << what;
      }
    }
    if (!upload) {
      // The two paced pieces force reports at 16 KiB and 32 KiB or beyond, so the final report
      // makes at least three.
      EXPECT_GT(reports.size(), 2u) << "a trickled download reports along the way";
    }
  }
}

// ---------------------------------------------------------------- shared client and log

TEST_F(HttpClientTest, SharedClientCanBeReplacedAndComesBackAfterReset) {
  // The fixture's client serves as the shared one until the reset.
  HttpClient::setSharedForTesting(client);
  EXPECT_EQ(&HttpClient::shared(), client.get());
  // The reset drops the replacement, and shared() then makes a fresh default client.
  resetSingletonsForTesting();
  HttpClient& fresh = HttpClient::shared();
  EXPECT_NE(&fresh, client.get());

  server.reply("/ok", Reply::json("{}"));
  std::optional<HttpResult> result;
  fresh.send(get(server.url("/ok")), [&](const HttpResult& r) { result = r; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 30s));
  EXPECT_TRUE(result->ok());
  resetSingletonsForTesting();  // closes its kept-alive connection before the server stops
}

TEST_F(HttpClientTest, DebugLogOfRequestsAndRepliesHoldsNoSecrets) {
  captureDebugLog();
  server.reply("/client.action", Reply::json(R"({"code":"0","result":{"token":"TOKEN_SECRET"}})"));

  // Secrets sit in a JSON field inside a form value, in the form fields mrvPin and signKey, and in
  // the Cookie header.
  HttpRequest form = post(server.url("/client.action?functionId=cart"),
                          {{"body", R"({"pin":"PIN_SECRET","skuId":"1"})"},
                           {"mrvPin", "MRVPIN_SECRET"},
                           {"signKey", "SIGN_SECRET"}});
  form.headers = {{"Cookie", "session=COOKIE_SECRET"}};
  ASSERT_TRUE(roundTrip(form).ok());
  HttpRequest query =
      get(server.url("/client.action?functionId=cart&body=%7B%22pin%22%3A%22GET_SECRET%22%7D&mrvPin=Q_SECRET"));
  ASSERT_TRUE(roundTrip(query).ok());
  // A body its caller escaped as a form is read unescaped, so nested fields are masked too.
  HttpRequest escaped = post(server.url("/client.action"), {});
  escaped.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  escaped.body = "v=%7B%22uid%22%3A%22UID_SECRET%22%2C%22skuId%22%3A%22SKU_1001%22%7D";
  ASSERT_TRUE(roundTrip(escaped).ok());

  const std::string logged = debugLog();
  // The name signKey still shows; only its value is masked.
  EXPECT_THAT(logged, HasSubstr("signKey")) << "the request is logged, its secrets masked";
  EXPECT_THAT(logged, HasSubstr(R"("skuId":"SKU_1001")")) << "ordinary fields stay readable";
  for (const char* secret : {"TOKEN_SECRET", "PIN_SECRET", "MRVPIN_SECRET", "SIGN_SECRET",
                             "COOKIE_SECRET", "GET_SECRET", "Q_SECRET", "UID_SECRET"}) {
    EXPECT_THAT(logged, Not(HasSubstr(secret)));
  }
}

// A picture or other bytes that are not text are logged by type and size:
// raw bytes would garble the terminal the log goes to.
TEST_F(HttpClientTest, DebugLogShowsRepliesThatAreNotTextByTypeAndSizeOnly) {
  captureDebugLog();
  const auto with = [](std::string body, std::string type) {
    Reply reply = Reply::text(std::move(body));
    reply.contentType = std::move(type);
    return reply;
  };
  struct Case {
    const char* path;
    Reply reply;
    std::string logged;
  };
  // The length 16 is given because the bytes include NULs, which would end a plain C string early.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Only the JSON reply is logged as its body. The SVG is summarized like the other images, and
  // text/html with a gbk charset is shown by type alone, its charset parameter dropped. The sizes
  // are 16, 19, 9 and 4 bytes.
  const Case cases[] = {
      {"/logo.png", with(png, "image/png"), "<image/png, 16 bytes>"},
      {"/icon.svg", with("<svg>SVG_TEXT</svg>", "image/svg+xml"), "<image/svg+xml, 19 bytes>"},
      {"/blob", with("BLOB_TEXT", "application/octet-stream"), "<application/octet-stream, 9 bytes>"},
      {"/gbk", with("\xC4\xE3\xBA\xC3", "text/html; charset=gbk"), "<text/html, 4 bytes>"},
      {"/ok", with("{\"code\":\"0\"}", "application/json;charset=UTF-8"), "{\"code\":\"0\"}"},
  };
  for (const auto& c : cases) {
    server.reply(c.path, c.reply);
    ASSERT_TRUE(roundTrip(get(server.url(c.path))).ok()) << c.path;
    // Each entry is logged as status and URL on one line, with the body or its summary on the
    // next.
    EXPECT_THAT(debugLog(), HasSubstr("200 " + server.url(c.path) + "\n" + c.logged + "\n")) << c.path;
  }
  const std::string logged = debugLog();
  for (const std::string& raw : {std::string("PNG"), std::string("SVG_TEXT"), std::string("BLOB_TEXT"),
                                std::string("\xC4\xE3")}) {
    EXPECT_THAT(logged, Not(HasSubstr(raw)));
  }
}

// A long reply is cut for the log between characters, never inside one.
TEST_F(HttpClientTest, DebugLogCutsALongTextReplyBetweenCharacters) {
  captureDebugLog();
  std::string wide;
  // Each of these characters takes three bytes in UTF-8, 3000 bytes in all.
  for (int i = 0; i < 1000; ++i) wide += "中";
  server.reply("/wide", Reply::text(wide));
  ASSERT_TRUE(roundTrip(get(server.url("/wide"))).ok());
  std::string kept;
  for (int i = 0; i < 666; ++i) kept += "中";
  // The 666 kept characters are 1998 bytes. The cut falls on that character boundary and is
  // followed by "...".
  EXPECT_THAT(debugLog(), HasSubstr("200 " + server.url("/wide") + "\n" + kept + "...\n"));
}

TEST_F(HttpClientTest, RequestsCarryingSecretsAreLoggedAsAddressStatusAndSizesOnly) {
  captureDebugLog();
  server.reply("/applogin", Reply::text("REPLY_BODY_SECRET"));
  HttpRequest login = get(server.url("/applogin?key=QUERY_SECRET"));
  login.method = "POST";
  login.body = "BODY_SECRET";
  login.headers = {{"Content-Type", "text/plain"}, {"X-Note", "HEADER_SECRET"}};
  // carriesSecrets limits the log to method, URL without query, status, byte counts and duration.
  login.carriesSecrets = true;
  ASSERT_TRUE(roundTrip(login).ok());
  RefusingPort refusing;
  HttpRequest failing = get(refusing.url() + "report?key=FAILED_QUERY_SECRET");
  failing.carriesSecrets = true;
  ASSERT_FALSE(roundTrip(failing).ok());

  const std::string logged = debugLog();
  EXPECT_THAT(logged, HasSubstr("POST " + server.url("/applogin")));
  // 11 bytes is the length of the body "BODY_SECRET", and the query is left out of the logged URL.
  EXPECT_THAT(logged, HasSubstr("200 POST " + server.url("/applogin") + ": 11 bytes sent, "));
  EXPECT_THAT(logged, ::testing::ContainsRegex("[0-9]+ bytes received, [0-9]+ ms"));
  // A failed request is logged as "failed" with its method and URL, again without the query.
  EXPECT_THAT(logged, HasSubstr("failed GET " + refusing.url() + "report"));
  for (const char* secret :
       {"QUERY_SECRET", "BODY_SECRET", "HEADER_SECRET", "REPLY_BODY_SECRET", "X-Note", "text/plain"}) {
    EXPECT_THAT(logged, Not(HasSubstr(secret)));
  }
}

}  // namespace
}  // namespace mirevo::sys
