/*
 * Emulates the product gateway over a LoopbackServer. Every request goes through serve, which
 * turns it into a GatewayCall with understand, records it and answers it with the handler
 * registered for its operation, then waits while a hold on that operation lasts. understand
 * collects problems rather than failing, so a malformed request is still recorded and answered
 * with code "-1". Handlers live in handlers_ under mutex_; a handler is copied out of the map
 * before it runs, so a handler may itself call on, handlerOf or answerInternally without
 * deadlocking on that mutex.
 */
#include "tests/gateway/ProductGatewayServer.h"

#include <openssl/evp.h>

#include <cctype>

namespace mirevo::testing {
namespace {

// Hashes with MD5 and writes each byte as two upper-case hex digits, high nibble first, giving 32
// characters.
std::string upperHexMd5(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

// "%f" of a scale: digits, a point and six digits.
bool isScaleText(const std::string& text) {
  // Accepts "1.000000" or "12.500000": at least one digit before the point and exactly six after
  // it; "1.5", ".500000" or a sign are rejected.
  const size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || text.size() != point + 7) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != point && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> GatewayCall::field(std::string_view name) const { return exactFieldValue(fields, name); }

ProductGatewayServer::ProductGatewayServer(std::string salt) : salt_(std::move(salt)) {
  server_.setName("product-gateway");
  server_.setRecording(false);  // the calls recorded below are the record
  server_.setFallback([this](const RecordedRequest& request) { return serve(request); });
  // The built-in saveToken answer is a code "0" envelope with a null result.
  answer("gw/saveToken", nullptr);
  on("gw/crashContent", [this](const GatewayCall& call) {
    ReportListener listener;
    {
      std::lock_guard lock(mutex_);
      // The listener is copied under the lock and called outside it, so a listener that calls
      // setCrashReportListener does not deadlock.
      listener = crashReportListener_;
    }
    // A body that is missing, not an object or without a text crashContent is still answered with
    // code "0"; only the listener call is skipped.
    const Json report = call.body && call.body->is_object() ? call.body->value("crashContent", Json()) : Json();
    if (listener && report.is_string()) listener(report.get<std::string>());
    return envelope("0", "", nullptr);
  });
}

void ProductGatewayServer::setCrashReportListener(ReportListener listener) {
  std::lock_guard lock(mutex_);
  crashReportListener_ = std::move(listener);
}

ProductGatewayServer::~ProductGatewayServer() { stop(); }

Fields ProductGatewayServer::settings() const {
  return {{"PRODUCT_GATEWAY_URL", gatewayUrl()},
          {"PRODUCT_GATEWAY_SIGN_SALT", salt_},
          {"PLACE_SUGGESTION_URL", url("/address/getAvailableRegion?")},
          {"STORE_SUGGESTION_URL", url("/store/suggestion?")},
          {"SEARCH_GATEWAY_URL", gatewayUrl()}};
}

std::string ProductGatewayServer::gatewayUrl() const {
  return server_.url(std::string(kGatewayPath) + "?functionId=");
}

std::string ProductGatewayServer::url(std::string_view pathAndQuery) const { return server_.url(pathAndQuery); }

void ProductGatewayServer::on(const std::string& operation, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[operation] = std::move(handler);
}

void ProductGatewayServer::answer(const std::string& operation, const Json& result, const std::string& code,
                                  const std::string& msg) {
  const Reply reply = envelope(code, msg, result);
  on(operation, [reply](const GatewayCall&) { return reply; });
}

void ProductGatewayServer::answerRaw(const std::string& operation, Reply reply) {
  on(operation, [reply = std::move(reply)](const GatewayCall&) { return reply; });
}

Reply ProductGatewayServer::envelope(const Json& code, const std::string& msg, const Json& result) {
  Json body = Json::object();
  body["code"] = code;
  body["msg"] = msg;
  body["result"] = result;
  return Reply::json(body.dump());
}

std::string ProductGatewayServer::signatureOf(std::string_view bodyText) const {
  // The salt is appended to the body text before hashing, so the same body signs differently under
  // another salt.
  return upperHexMd5(std::string(bodyText) + salt_);
}

GatewayCall ProductGatewayServer::understand(const RecordedRequest& request) const {
  GatewayCall call;
  call.raw = request;
  const bool post = request.method == "POST";
  if (request.path == kGatewayPath) {
    call.functionId = request.queryValue("functionId").value_or("");
    call.operation = call.functionId;
  } else {
    call.operation = request.path;
  }
  // A POST is judged by its form fields and a GET by its query, never both.
  const Fields& sent = post ? request.form : request.query;
  for (const auto& entry : sent) {
    // Only the leading functionId of a gateway GET is dropped, as it names the operation; any
    // later functionId is kept as a field.
    if (!post && request.path == kGatewayPath && entry.first == "functionId" && &entry == &sent.front()) continue;
    call.fields.push_back(entry);
  }

  auto& problems = call.problems;
  const auto expect = [&](const char* name, const char* value) {
    const auto got = call.field(name);
    if (!got || *got != value) problems.push_back(std::string(name) + " is not " + value);
  };
  expect("appName", "Mirevo");
  expect("platCode", "IOS");
  expect("partner", "AppStore");
  expect("channel", "AppStore");
  for (const char* name : {"platVersion", "appVersion", "deviceId", "deviceModel"}) {
    if (call.field(name).value_or("").empty()) problems.push_back(std::string(name) + " is missing");
  }
  if (!isScaleText(call.field("screen").value_or(""))) problems.push_back("screen is not a scale");
  for (const auto& [name, value] : call.fields) {
    if (value == "(null)" || value == "<null>") problems.push_back(name + " holds a placeholder");
  }

  // An unparsable body is a problem but leaves call.body empty; the signature below is still
  // checked against the raw text.
  const auto body = call.field("body");
  if (body) {
    Json parsed = Json::parse(*body, nullptr, false);
    if (parsed.is_discarded()) {
      problems.push_back("body is not JSON");
    } else {
      call.body = std::move(parsed);
    }
  }
  const auto signKey = call.field("signKey");
  if (post) {
    if (!signKey) {
      problems.push_back("signKey is missing");
    } else if (*signKey != signatureOf(body.value_or("{}"))) {
      problems.push_back("signKey does not match the body");
    }
  } else if (signKey) {
    problems.push_back("a GET carries signKey");
  }
  const auto agent = request.header("User-Agent");
  if (!agent || agent->rfind("Brisa ", 0) != 0) problems.push_back("User-Agent is not the client's");
  return call;
}

std::vector<std::string> ProductGatewayServer::operations() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, handler] : handlers_) names.push_back(name);
  return names;
}

ProductGatewayServer::Handler ProductGatewayServer::handlerOf(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  const auto it = handlers_.find(operation);
  return it == handlers_.end() ? Handler() : it->second;
}

void ProductGatewayServer::delay(const std::string& operation, std::chrono::milliseconds delay) {
  // The current handler is captured now, so delay must follow the answer it slows; a later on
  // replaces the delayed handler entirely.
  on(operation, [answer = handlerOf(operation), delay](const GatewayCall& call) {
    Reply reply = answer(call);
    reply.delay = delay;
    return reply;
  });
}

std::optional<Reply> ProductGatewayServer::answerInternally(const std::string& operation,
                                                            const GatewayCall& call) const {
  const Handler handler = handlerOf(operation);
  if (!handler) return std::nullopt;
  return handler(call);
}

Reply ProductGatewayServer::serve(const RecordedRequest& request) {
  GatewayCall call = understand(request);
  Reply reply = answerCall(call);
  // The reply is made before the hold is waited on, so a held reply reflects the handlers as they
  // were when the request arrived.
  holds_.waitWhileHeld(call.operation);
  return reply;
}

Reply ProductGatewayServer::answerCall(const GatewayCall& call) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (auto it = handlers_.find(call.operation); it != handlers_.end()) handler = it->second;
  }
  // Every call is recorded, including those with problems or no handler, before the answer is
  // chosen.
  calls_.add(call);
  if (!call.problems.empty()) {
    std::string msg;
    // Problems are joined with "; ", e.g. "screen is not a scale; a GET carries signKey".
    for (const auto& problem : call.problems) msg += (msg.empty() ? "" : "; ") + problem;
    return envelope("-1", msg, nullptr);
  }
  if (!handler) {
    // An unknown operation gets code "-2" and HTTP 404; problems are checked first, so a malformed
    // call for an unknown operation gets "-1" instead.
    Reply unknown = envelope("-2", "unknown operation " + call.operation, nullptr);
    unknown.status = 404;
    return unknown;
  }
  return handler(call);
}

}  // namespace mirevo::testing
