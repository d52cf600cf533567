/*
 * Emulates the push-registration service. serve turns each POST to the one handled path into a
 * PushCall with understand, records it and answers with a reply scripted per operation or with
 * plain-text "success". understand is static and collects problems instead of rejecting, so every
 * request is recorded and, whatever it holds, still gets the scripted or default reply. replies_
 * is shared between test threads and server threads under mutex_.
 */
#include "tests/gateway/PushServer.h"

#include <set>

namespace mirevo::testing {
namespace {

// The keys each operation carries beside "o".
const std::map<std::string, std::set<std::string>>& expectedKeys() {
  // Each set lists exactly the keys an operation must carry besides "o"; a missing key and an
  // extra key both count as a problem.
  static const std::map<std::string, std::set<std::string>> keys = {
      {"REG", {"ct", "aid", "udid"}},  {"LOGN", {"aid", "udid"}},       {"ATAG", {"ct", "aid", "tags"}},
      {"RTAG", {"ct", "aid", "tags"}}, {"STOP", {"ct", "aid", "udid"}}, {"START", {"ct", "aid", "udid"}},
  };
  return keys;
}

}  // namespace

std::optional<std::string> PushCall::value(std::string_view key) const {
  // No parsed object, a missing member or a non-text member all give nothing.
  if (!body || !body->is_object()) return std::nullopt;
  const auto it = body->find(std::string(key));
  if (it == body->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

PushServer::PushServer() {
  server_.setName("push");
  server_.setRecording(false);  // the calls recorded below are the record
  server_.handle(kPath, [this](const RecordedRequest& request) { return serve(request); });
}

PushServer::~PushServer() { server_.stop(); }

Fields PushServer::settings() const { return {{"PUSH_SERVICE_URL", baseUrl()}}; }

std::string PushServer::baseUrl() const { return server_.baseUrl(); }

void PushServer::answer(const std::string& operation, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[operation] = std::move(reply);
}

void PushServer::answerText(const std::string& operation, const std::string& text, int status) {
  Reply reply = Reply::text(text, status);
  reply.contentType = "text/plain; charset=utf-8";
  answer(operation, std::move(reply));
}

PushCall PushServer::understand(const RecordedRequest& request) {
  PushCall call;
  call.raw = request;
  if (request.method != "POST") call.problems.push_back("method " + request.method + " is not POST");
  const auto type = request.header("Content-Type");
  if (!type || type->rfind("application/json", 0) != 0) call.problems.push_back("content type is not JSON");
  Json parsed = Json::parse(request.body, nullptr, false);
  if (!parsed.is_object()) {
    call.problems.push_back("body is not a JSON object");
    // Without an object there is no operation to check keys against, so the call returns here with
    // an empty operation.
    return call;
  }
  call.body = parsed;
  // A missing or non-text "o" gives an empty operation, reported below as unknown operation "".
  call.operation = call.value("o").value_or("");
  const auto expected = expectedKeys().find(call.operation);
  if (expected == expectedKeys().end()) {
    call.problems.push_back("unknown operation \"" + call.operation + "\"");
    return call;
  }
  std::set<std::string> sent;
  for (const auto& [key, item] : parsed.items()) {
    if (key == "o") continue;
    sent.insert(key);
    // Only "tags" may hold a non-text value such as an array.
    if (key != "tags" && !item.is_string()) call.problems.push_back(key + " is not text");
  }
  if (sent != expected->second) call.problems.push_back("keys differ from those of " + call.operation);
  return call;
}

Reply PushServer::serve(const RecordedRequest& request) {
  PushCall call = understand(request);
  Reply reply = Reply::text("success");
  reply.contentType = "text/plain; charset=utf-8";
  {
    std::lock_guard lock(mutex_);
    // The scripted reply is copied under the lock; a call with problems still gets it.
    if (const auto it = replies_.find(call.operation); it != replies_.end()) reply = it->second;
  }
  calls_.add(std::move(call));
  return reply;
}

std::vector<PushCall> PushServer::calls() const { return calls_.all(); }

std::vector<PushCall> PushServer::calls(std::string_view operation) const { return calls_.matching(operation); }

bool PushServer::waitForCalls(size_t count, std::chrono::milliseconds timeout) const {
  return calls_.waitFor(count, timeout);
}

void PushServer::clearCalls() { calls_.clear(); }

}  // namespace mirevo::testing
