/*
 * Serves the main gateway's requests on a loopback server and checks each one independently of the
 * client. Every request, whatever its path, goes through the fallback to `serve`. `understand`
 * turns it into a `MainGatewayCall`, listing every problem it finds; `answer` records the call and
 * then answers it from the handler map, or with an error envelope. `mutex_` guards the handlers,
 * profiles and picture host, and each handler is copied out under the lock so that it runs without
 * it. `holds_` can keep a finished reply from being sent until the test releases it.
 */
#include "tests/gateway/MainGatewayServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "tests/gateway/ProductGatewayServer.h"

namespace mirevo::testing {
namespace {

// URL-safe Base64 (RFC 4648 section 5) without padding, from the library's
// standard Base64.
std::string urlSafeBase64(const unsigned char* data, size_t size) {
  // EVP_EncodeBlock writes four characters for every started group of three bytes, plus a closing
  // NUL, hence the extra byte; a 16-byte MD5 digest takes 24 + 1.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  // The returned length leaves out the NUL. For the 16-byte digest that is 24 characters, which
  // shrink to 22 once the two '=' are dropped.
  out.resize(static_cast<size_t>(std::max(written, 0)));
  while (!out.empty() && out.back() == '=') out.pop_back();
  std::replace(out.begin(), out.end(), '+', '-');
  std::replace(out.begin(), out.end(), '/', '_');
  return out;
}

bool isDigits(std::string_view text) {
  // Empty text is not a time. The cast to unsigned char keeps bytes above 127 valid arguments for
  // std::isdigit.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

}  // namespace

std::optional<std::string> MainGatewayCall::field(std::string_view name) const {
  return exactFieldValue(fields, name);
}

// Names are compared exactly, so a field sent twice under one name counts 2.
size_t MainGatewayCall::count(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; }));
}

MainGatewayServer::MainGatewayServer() {
  server_.setName("main-gateway");
  server_.setRecording(false);  // the calls recorded below are the record
  // With no path handlers, every path reaches `serve`, and a wrong path becomes a problem rather
  // than a bare 404.
  server_.setFallback([this](const RecordedRequest& request) { return serve(request); });
  on("newUserInfo", [this](const MainGatewayCall& call) { return userInfo(call); });
  on("loginTalk", [this](const MainGatewayCall&) { return keyExchange_.loginTalk(); });
  on("security", [this](const MainGatewayCall& call) { return keyExchange_.security(call); });
  on("moduleEncrypt", [this](const MainGatewayCall& call) { return keyExchange_.moduleEncrypt(call); });
  on(GatewayKeyExchange::kEncipheredFunction,
     [this](const MainGatewayCall& call) { return keyExchange_.secureEcho(call); });
}

// Server threads call into `holds_`, `calls_` and the handlers, so held replies are let go and
// serving ends before the members are destroyed.
MainGatewayServer::~MainGatewayServer() { stop(); }

Fields MainGatewayServer::settings() const { return {{"MAIN_GATEWAY_URL", gatewayUrl()}}; }

std::string MainGatewayServer::gatewayUrl() const {
  // The function id is left open for the client to append, e.g.
  // "…/client.action?functionId=newUserInfo".
  return server_.url(std::string(kGatewayPath) + "?functionId=");
}

void MainGatewayServer::on(const std::string& operation, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[operation] = std::move(handler);
}

std::vector<std::string> MainGatewayServer::operations() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, handler] : handlers_) names.push_back(name);
  return names;
}

std::optional<Reply> MainGatewayServer::answerInternally(const std::string& operation,
                                                         const MainGatewayCall& call) const {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    const auto it = handlers_.find(operation);
    if (it == handlers_.end()) return std::nullopt;
    // The copy runs outside the lock, so a handler may call `on` or `setProfile` (which take
    // `mutex_`) without deadlocking.
    handler = it->second;
  }
  return handler(call);
}

void MainGatewayServer::answerRaw(const std::string& operation, Reply reply) {
  on(operation, [reply = std::move(reply)](const MainGatewayCall&) { return reply; });
}

void MainGatewayServer::answerRawOnce(const std::string& operation, Reply reply) {
  std::lock_guard lock(mutex_);
  // `operator[]` creates an empty entry when none exists, and that entry becomes `before`.
  Handler& handler = handlers_[operation];
  auto answered = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared because handler copies run on several server threads; `exchange` lets
  // exactly one call take the raw reply. Later calls go to `before` when it exists; with no
  // earlier handler, the raw reply keeps being sent.
  handler = [reply = std::move(reply), before = std::move(handler), answered](const MainGatewayCall& call) {
    return answered->exchange(true) && before ? before(call) : reply;
  };
}

void MainGatewayServer::setProfile(const std::string& pin, Json profile) {
  std::lock_guard lock(mutex_);
  profiles_[pin] = std::move(profile);
}

void MainGatewayServer::setPictureHost(std::string base) {
  std::lock_guard lock(mutex_);
  pictureHost_ = std::move(base);
}

Json MainGatewayServer::sampleProfile(const std::string& pin, std::string_view pictureHost) {
  Json sns = Json::object();
  sns["unickName"] = pin;
  sns["userId"] = 20140001;
  sns["imgUrl"] = std::string(pictureHost) + "/avatar/" + pin + ".png";
  sns["uclass"] = "金牌会员";
  sns["petName"] = "小明";
  Json profile = Json::object();
  profile["code"] = "0";
  profile["msg"] = "";
  profile["userName"] = pin;
  profile["email"] = "";
  profile["score"] = 260;
  profile["balance"] = 128.5;
  profile["userInfoSns"] = std::move(sns);
  profile["schoolid"] = "";
  profile["labels"] = Json::array({"生鲜达人"});
  return profile;
}

std::string MainGatewayServer::signatureOf(std::string_view st, std::string_view functionId,
                                           std::string_view body, std::string_view openudid) {
  // For functionId "f", body "{}" and openudid "u", the message is
  // "sv1functionIdfbody{}openudidu". A facade request passes "body={}" as its body, giving
  // "…bodybody={}…".
  const std::string message = "sv1functionId" + std::string(functionId) + "body" +
                              std::string(body) + "openudid" + std::string(openudid);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_md5(), st.data(), static_cast<int>(st.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  return urlSafeBase64(digest, length);
}

MainGatewayCall MainGatewayServer::understand(const RecordedRequest& request) const {
  MainGatewayCall call;
  call.raw = request;
  auto& problems = call.problems;
  const bool post = request.method == "POST";
  if (request.path != kGatewayPath) problems.push_back("not the gateway's path");
  // The function id is taken only when it is the first query field; otherwise the operation stays
  // empty and matches no handler.
  if (request.query.empty() || request.query.front().first != "functionId") {
    problems.push_back("the query does not start with functionId");
  } else {
    call.operation = request.query.front().second;
  }
  // Only a POST whose second query field is "body" is the facade's; any other POST must carry
  // everything in its form.
  if (post && request.query.size() > 1 && request.query[1].first == "body") {
    // The synchronous facade: body and extra query in the address, the
    // signature and the client parameters in the form, never the pin.
    call.facade = true;
    call.fields.assign(request.query.begin() + 1, request.query.end());
    for (const auto& [name, value] : request.form) {
      if (name == "pin") problems.push_back("the pin travels in the form");
      call.fields.emplace_back(name, value);
    }
  } else if (post) {
    if (request.query.size() != 1) problems.push_back("a POST carries fields in its address");
    call.fields = request.form;
  } else {
    // Drops the leading functionId when there is one.
    call.fields.assign(request.query.begin() + (request.query.empty() ? 0 : 1),
                       request.query.end());
    if (call.fields.empty() || call.fields.front().first != "body")
      problems.push_back("body is not the first field");
  }

  const auto body = call.field("body");
  // An enciphered body is signed as sent and read as deciphered.
  const bool enciphered = call.field("encrypted") == "true";
  // Only a body marked "encrypted" is deciphered. The signature check further down still uses the
  // text as sent.
  const auto plainBody = body && enciphered ? keyExchange_.decipherWithSessionKey(*body) : body;
  if (!body) {
    problems.push_back("body is missing");
  } else if (!plainBody) {
    problems.push_back("the body does not decipher with the session key");
  } else if (Json parsed = Json::parse(*plainBody, nullptr, false); !parsed.is_object()) {
    problems.push_back("body is not a JSON object");
  } else {
    if (call.facade && parsed.contains("pin")) problems.push_back("the pin travels in the body");
    call.body = std::move(parsed);
  }
  for (const char* name : kClientParams) {
    if (!call.field(name)) problems.push_back(std::string(name) + " is missing");
  }
  for (const auto& [name, value] : call.fields) {
    if (value == "(null)" || value == "<null>") problems.push_back(name + " holds a placeholder");
  }
  const auto st = call.field("st");
  const auto sign = call.field("sign");
  if (call.field("sv") != "1") problems.push_back("sv is not 1");
  // The sign is compared only when st is all digits; a bad st reports one problem rather than two.
  if (!st || !isDigits(*st)) {
    problems.push_back("st is not a time");
  } else if (!sign ||
             *sign != signatureOf(*st, call.operation,
                                  (call.facade ? "body=" : "") + body.value_or(""),
                                  call.field("openudid").value_or(""))) {
    problems.push_back("sign does not match");
  }
  const auto agent = request.header("User-Agent");
  // `rfind` from position 0 tests that the agent starts with "Brisa ".
  if (!agent || agent->rfind("Brisa ", 0) != 0)
    problems.push_back("User-Agent is not the client's");
  return call;
}

Reply MainGatewayServer::userInfo(const MainGatewayCall& call) const {
  // A body that is missing or not an object yields a null pin and the "-1" envelope.
  const Json pin = call.body ? call.body->value("pin", Json()) : Json();
  if (!pin.is_string() || pin.get<std::string>().empty()) {
    return ProductGatewayServer::envelope("-1", "pin is missing", nullptr);
  }
  // The lock covers both `profiles_` and `pictureHost_`. A pin without a profile of its own gets
  // the sample profile on the current picture host.
  std::lock_guard lock(mutex_);
  const auto it = profiles_.find(pin.get<std::string>());
  return Reply::json(
      (it != profiles_.end() ? it->second : sampleProfile(pin.get<std::string>(), pictureHost_)).dump());
}

Reply MainGatewayServer::serve(const RecordedRequest& request) {
  const MainGatewayCall call = understand(request);
  Reply reply = answer(call);
  // This also holds replies that `answer` returned early, for problems or for an unknown
  // operation.
  holds_.waitWhileHeld(call.operation);
  return reply;
}

Reply MainGatewayServer::answer(const MainGatewayCall& call) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (const auto it = handlers_.find(call.operation); it != handlers_.end()) handler = it->second;
  }
  // Every call is recorded, including malformed ones, because recording on the loopback server is
  // off.
  calls_.add(call);
  if (!call.problems.empty()) {
    std::string msg;
    // The problems are joined with "; ", e.g. "sv is not 1; sign does not match".
    for (const auto& problem : call.problems) msg += (msg.empty() ? "" : "; ") + problem;
    return ProductGatewayServer::envelope("-1", msg, nullptr);
  }
  if (!handler) {
    Reply unknown =
        ProductGatewayServer::envelope("-2", "unknown operation " + call.operation, nullptr);
    unknown.status = 404;
    return unknown;
  }
  Reply reply = handler(call);
  holds_.waitWhileHeld(call.operation);
  return reply;
}

}  // namespace mirevo::testing
