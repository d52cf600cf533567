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
#include "tests/gateway/GatewayKeyExchange.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/ReplyHolds.h"

namespace mirevo::testing {

// One request as the main gateway understood it.
struct MainGatewayCall {
  RecordedRequest raw;
  std::string operation;  // the function id after "?functionId="
  // The query fields of a GET (without "functionId") or the form of a POST
  // (after the address fields of a facade request), in the order sent; a
  // name may come twice.
  Fields fields;
  std::optional<Json> body;  // "body" read as JSON
  // Sent by the synchronous facade: a POST whose body and extra query
  // travel in the address (first in `fields`) and whose signature covers the
  // whole "body=…" text.
  bool facade = false;
  // What the gateway's checks found wrong; empty for a well-formed request.
  std::vector<std::string> problems;

  std::optional<std::string> field(std::string_view name) const;
  size_t count(std::string_view name) const;
};

// The loopback main gateway: serves "/client.action?functionId=…" by GET
// and by POST form. It checks every request on its own terms, independently
// of the client: the signature recomputed with its own HMAC-MD5 and URL-safe
// Base64, "body" first in a GET query and a JSON object, the ten client
// parameters present. A request that fails is answered {"code": "-1",
// "msg": the problems}. "newUserInfo" {"pin"} answers the user's profile;
// any operation can be given a scripted reply instead (any body, status,
// delay, dropped connection, header). The key exchange ("loginTalk",
// "security", "moduleEncrypt") and its enciphered function are served by
// `keyExchange()`; a request marked "encrypted" has its body deciphered with
// the session key before it is checked. A POST whose address carries the
// body is the synchronous facade's.
class MainGatewayServer {
 public:
  using Handler = std::function<Reply(const MainGatewayCall&)>;

  static constexpr const char* kGatewayPath = "/client.action";
  static constexpr const char* kDefaultPictureHost = "http://127.0.0.1";
  static constexpr const char* kClientParams[] = {
      "client",      "screen",   "uuid", "osVersion", "clientVersion",
      "networkType", "openudid", "adid", "d_brand",   "d_model"};

  MainGatewayServer();
  ~MainGatewayServer();
  MainGatewayServer(const MainGatewayServer&) = delete;
  MainGatewayServer& operator=(const MainGatewayServer&) = delete;

  // The settings that point the client here: the main-gateway address.
  Fields settings() const;
  void useAsMainGateway() const { useSettings(settings()); }

  // "http://127.0.0.1:<port>/client.action?functionId="
  std::string gatewayUrl() const;
  std::string url(std::string_view pathAndQuery) const { return server_.url(pathAndQuery); }

  void on(const std::string& operation, Handler handler);
  // Every operation a handler answers, and that handler's reply to `call`
  // without the gateway's checks (nothing when none answers it).
  std::vector<std::string> operations() const;
  std::optional<Reply> answerInternally(const std::string& operation, const MainGatewayCall& call) const;
  // The same raw reply each time.
  void answerRaw(const std::string& operation, Reply reply);
  // The raw reply to the next call only; later calls go to the handler
  // that answered before.
  void answerRawOnce(const std::string& operation, Reply reply);
  // The profile "newUserInfo" answers for a pin, in place of the sample one.
  void setProfile(const std::string& pin, Json profile);
  // The sample world's profile of a pin: the reply envelope with the
  // account's names, level, score, balance and "userInfoSns", whose
  // picture lies on `pictureHost`.
  static Json sampleProfile(const std::string& pin, std::string_view pictureHost = kDefaultPictureHost);
  // Where the sample profiles' pictures lie (the sample world's picture host).
  void setPictureHost(std::string base);
  // Keeps each reply of `operation` (made when its request arrives) on the
  // wire until `release(operation)`; `waitingReplies` counts those held now.
  void hold(const std::string& operation) { holds_.hold(operation); }
  void release(const std::string& operation) { holds_.release(operation); }
  size_t waitingReplies(const std::string& operation) const { return holds_.waiting(operation); }

  std::vector<MainGatewayCall> calls() const { return calls_.all(); }
  std::vector<MainGatewayCall> calls(std::string_view operation) const {
    return calls_.matching(operation);
  }
  bool waitForCalls(size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
    return calls_.waitFor(count, timeout);
  }
  void clearCalls() { calls_.clear(); }
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { calls_.setBound(bound); }

  // The "sign" the gateway expects: HMAC-MD5 keyed with `st` over "sv", "1"
  // and the names and values of functionId, body and openudid.
  static std::string signatureOf(std::string_view st, std::string_view functionId,
                                 std::string_view body, std::string_view openudid);

  void stop() {
    holds_.releaseAll();
    server_.stop();
  }
  // How many connections the requests so far came on.
  size_t connectionCount() const { return server_.connectionCount(); }

  GatewayKeyExchange& keyExchange() { return keyExchange_; }

 private:
  Reply serve(const RecordedRequest& request);
  MainGatewayCall understand(const RecordedRequest& request) const;
  Reply userInfo(const MainGatewayCall& call) const;
  Reply answer(const MainGatewayCall& call);

  GatewayKeyExchange keyExchange_;
  LoopbackServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, Json> profiles_;
  std::string pictureHost_ = kDefaultPictureHost;
  CallRecorder<MainGatewayCall> calls_;
  ReplyHolds holds_;
};

}  // namespace mirevo::testing
