#pragma once

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/SelfSignedCertificate.h"

namespace mirevo::testing {

using Fields = sys::HttpFields;

// The first field named exactly `name`: query and form names keep their case,
// unlike header names (sys::fieldValue).
std::optional<std::string> exactFieldValue(const Fields& fields, std::string_view name);

// Overrides this process's settings with a peer's list of names and values,
// so that the client reaches the peer.
void useSettings(const Fields& settings);

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string path;    // decoded, without the query
  std::string target;  // as sent: path and query
  Fields query;        // decoded, in the order sent
  Fields form;         // decoded, when the body is application/x-www-form-urlencoded
  Fields headers;
  std::string body;    // as sent

  std::optional<std::string> queryValue(std::string_view name) const;
  std::optional<std::string> header(std::string_view name) const;  // any case
};

// What an access log notes of one answered request: when, which peer, the
// method, the operation (the function id a gateway request names, else the
// path) and the status; never the query or the body.
struct AccessEntry {
  int64_t at = 0;  // seconds since 1970, by the servers' clock
  std::string peer;
  std::string method;
  std::string operation;
  int status = 0;
};

// What the server answers.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  Fields headers;
  std::chrono::milliseconds delay{0};  // wait before answering (cut short when the server stops)
  bool gzip = false;                   // send the body gzip-compressed, marked Content-Encoding: gzip
  // Announce the whole body, send only this many bytes of it, then close the
  // connection (0: headers only).
  std::optional<size_t> dropAfterBytes;
  // Send the body in pieces of this size with `pieceDelay` between them.
  size_t pieceSize = 0;
  std::chrono::milliseconds pieceDelay{0};
  // Runs on the server thread before each piece but the first, given the
  // piece's offset: a test holds the body there until the client has taken
  // in what came before.
  std::function<void(size_t offset)> beforePiece;
  // Runs on the server thread once the reply has been written, or its writing
  // has failed: a reply held back for this one goes from here.
  std::function<void()> afterSent;

  static Reply json(std::string body, int status = 200);
  static Reply text(std::string body, int status = 200);
};

// An HTTP (or HTTPS) server on an ephemeral port of 127.0.0.1, serving on
// threads of its own from construction to destruction. Handlers are
// registered per path; every request is recorded before it is answered,
// unless recording is turned off.
class LoopbackServer {
 public:
  using Handler = std::function<Reply(const RecordedRequest&)>;
  // Stands between every loopback server of the process and its clients:
  // given each request and the way to make its reply, it returns the reply to
  // send (it may hold it back, change it or spoil it). Runs on server threads.
  using ReplyFilter = std::function<Reply(const RecordedRequest&, const std::function<Reply()>& answer)>;
  // Hears, on server threads, of every request any loopback server of the
  // process answers, just before its reply is written.
  using AccessListener = std::function<void(const AccessEntry&)>;

  struct Tls {
    std::filesystem::path certificate;
    std::filesystem::path key;
  };

  LoopbackServer();
  explicit LoopbackServer(Tls tls);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  // The peer's name in the access log ("127.0.0.1:<port>" until named).
  void setName(std::string name);
  // "http://127.0.0.1:<port>" ("https" for TLS).
  std::string baseUrl() const;
  // The base address followed by `pathAndQuery`.
  std::string url(std::string_view pathAndQuery = "/") const;

  // Answers every method on `path` (exact match) with `handler`.
  void handle(const std::string& path, Handler handler);
  // Answers `path` with the same reply each time.
  void reply(const std::string& path, Reply reply);
  // Answers paths without a handler of their own (404 with an empty body when unset).
  void setFallback(Handler handler);

  // A peer that records the requests as it understood them turns this off,
  // so that a long-running server does not keep every request twice.
  void setRecording(bool on);
  // Keeps only the latest `bound` requests recorded.
  void setRecordBound(size_t bound);
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(std::string_view path) const;
  size_t requestCount() const;
  // How many connections requests have come on (recording or not).
  size_t connectionCount() const;
  // Blocks until at least `count` requests have arrived or `timeout` passes.
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
  void clearRequests();

  // Installs (or, with an empty filter, removes) the filter of every server.
  static void setReplyFilter(ReplyFilter filter);
  // Installs (or, with an empty one, removes) the access listener of every server.
  static void setAccessListener(AccessListener listener);

  // Stops serving; delayed replies end at once. Also done by the destructor.
  void stop();

  // Helpers for handlers and tests.
  static std::string gzip(std::string_view data);
  // A gzip body that inflates to `size` zero bytes, made without holding them.
  static std::string gzipOfZeros(size_t size);
  static std::string percentDecode(std::string_view text, bool plusIsBlank);
  static Fields parseQuery(std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mirevo::testing
