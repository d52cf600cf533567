#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Json.h"
#include "tests/gateway/CallRecorder.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/ReplyHolds.h"

namespace mirevo::testing {

// One request as the product gateway understood it.
struct GatewayCall {
  RecordedRequest raw;
  // The operation named after "?functionId=" (empty for a full address of
  // another service, which `operation` then names by its path).
  std::string functionId;
  std::string operation;
  // The query fields of a GET (without "functionId") or the form of a POST.
  Fields fields;
  // The "body" field read as JSON, when sent.
  std::optional<Json> body;
  // What the gateway's checks found wrong; empty for a well-formed request.
  std::vector<std::string> problems;

  std::optional<std::string> field(std::string_view name) const;
};

// The loopback product gateway. It checks the client fields and, on POST,
// the body signature of every request it receives, and answers with the
// JSON envelope {"code", "msg", "result"}. A request that fails the checks
// is answered with code "-1" and the problems as "msg". The shell's
// operations are served from the start: "gw/saveToken" and
// "gw/crashContent" answer code "0" (tests script other answers with
// `answer`, `answerRaw` or `on`).
class ProductGatewayServer {
 public:
  using Handler = std::function<Reply(const GatewayCall&)>;
  using ReportListener = std::function<void(const std::string& crashContent)>;

  static constexpr const char* kDefaultSalt = "LOOPBACKGATEWAYSALT0123456789ABC";
  static constexpr const char* kGatewayPath = "/client";

  explicit ProductGatewayServer(std::string salt = kDefaultSalt);
  ~ProductGatewayServer();
  ProductGatewayServer(const ProductGatewayServer&) = delete;
  ProductGatewayServer& operator=(const ProductGatewayServer&) = delete;

  // The settings that point the client at this server: the product-gateway
  // address and signature salt, the place- and store-suggestion addresses,
  // and the search results' in-store search address (this gateway too).
  Fields settings() const;
  void useAsProductGateway() const { useSettings(settings()); }

  // "http://127.0.0.1:<port>/client?functionId="
  std::string gatewayUrl() const;
  // A full address on this server, for services named by their path.
  std::string url(std::string_view pathAndQuery) const;

  // Answers an operation (a function id, or the path of a full address).
  void on(const std::string& operation, Handler handler);
  // Answers an operation with the same envelope each time.
  void answer(const std::string& operation, const Json& result, const std::string& code = "0",
              const std::string& msg = "");
  // Answers an operation with a raw reply (any body, status, delay).
  void answerRaw(const std::string& operation, Reply reply);

  static Reply envelope(const Json& code, const std::string& msg, const Json& result);

  // The reply the handler of `operation` gives `call`, unrecorded: one
  // sample service asking another (checkout asks the cart and the address
  // book). Nothing when no handler answers the operation.
  std::optional<Reply> answerInternally(const std::string& operation, const GatewayCall& call) const;
  // Every operation a handler answers now.
  std::vector<std::string> operations() const;
  // The handler now answering `operation` (empty for none), so that a
  // service can answer some calls itself and pass the others on.
  Handler handlerOf(const std::string& operation) const;
  // Holds each reply of `operation` back by `delay`: a test that acts while a
  // request is still running gets a running request, however fast the machine.
  void delay(const std::string& operation, std::chrono::milliseconds delay);
  // Keeps each reply of `operation` (made when its request arrives) on the
  // wire until `release(operation)`; `waitingReplies` counts those held now.
  void hold(const std::string& operation) { holds_.hold(operation); }
  // Keeps only the reply to the next request of `operation` until
  // `release(operation)`; later ones go as usual.
  void holdNext(const std::string& operation) { holds_.holdNext(operation); }
  void release(const std::string& operation) { holds_.release(operation); }
  size_t waitingReplies(const std::string& operation) const { return holds_.waiting(operation); }

  // Serves a file at `path` as it is, without the gateway's checks (the
  // pictures the gateway's replies name); such fetches are not recorded.
  void serveFile(const std::string& path, Reply reply) { server_.reply(path, std::move(reply)); }

  // Called, on a server thread, with the report of each accepted
  // "gw/crashContent" while the built-in answer serves it.
  void setCrashReportListener(ReportListener listener);

  std::vector<GatewayCall> calls() const { return calls_.all(); }
  std::vector<GatewayCall> calls(std::string_view operation) const { return calls_.matching(operation); }
  bool waitForCalls(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
    return calls_.waitFor(count, timeout);
  }
  void clearCalls() { calls_.clear(); }
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { calls_.setBound(bound); }

  // The signature the gateway expects for a body text.
  std::string signatureOf(std::string_view bodyText) const;

  void stop() {
    holds_.releaseAll();
    server_.stop();
  }
  // How many connections the requests so far came on.
  size_t connectionCount() const { return server_.connectionCount(); }

 private:
  Reply serve(const RecordedRequest& request);
  Reply answerCall(const GatewayCall& call);
  GatewayCall understand(const RecordedRequest& request) const;

  std::string salt_;
  LoopbackServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> handlers_;
  ReportListener crashReportListener_;
  CallRecorder<GatewayCall> calls_;
  ReplyHolds holds_;
};

}  // namespace mirevo::testing
