/*
 * Installs a seeded filter on every loopback server that can spoil replies. Each request is
 * recorded, answered by the real handler, and then given a fault decided only from the seed, its
 * operation and its sequence number. Late and Reordered replies park their server thread under
 * `mutex_` until a release call or the real-time bound lets them go. The other faults rewrite the
 * reply. `requests_`, `holds_`, `step_`, `seen_` and `inProgress_` are shared between server
 * threads and the tester, and are only touched under `mutex_`.
 */
#include "tests/gateway/ReplyFaults.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/sys/Json.h"

namespace mirevo::testing {
namespace {

// Scrambles a 64-bit value so that neighbouring inputs, such as consecutive sequence numbers, give
// unrelated outputs.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Hashes the operation's bytes, so the decision depends on its text alone.
uint64_t digest(std::string_view text) {
  uint64_t h = 0xCBF29CE484222325ULL;
  for (const unsigned char c : text) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

// Keeps the top 53 bits and scales them into [0, 1), so a rate of 1 spoils every reply and a rate
// of 0 spoils none.
double unit(uint64_t h) { return static_cast<double>(h >> 11) * 0x1.0p-53; }

// A substring match, so a type with parameters after "json" still counts.
bool isJson(const Reply& reply) { return reply.contentType.find("json") != std::string::npos; }

// `decide` picks by `pick % size`, so reordering either array changes which fault a given seed
// yields.
constexpr std::array kEveryFault = {ReplyFault::Late,          ReplyFault::Reordered,     ReplyFault::ServerError,
                                    ReplyFault::ResetConnection, ReplyFault::TruncatedBody, ReplyFault::MalformedJson,
                                    ReplyFault::FailingCode,   ReplyFault::EmptyBody};
// A reply that is not JSON (a picture, a page, a login message) is only
// spoiled on the wire.
constexpr std::array kWireFaults = {ReplyFault::Late,          ReplyFault::Reordered,     ReplyFault::ServerError,
                                    ReplyFault::ResetConnection, ReplyFault::TruncatedBody, ReplyFault::EmptyBody};

constexpr const char* kFailureMessage = "系统繁忙，请稍后再试";

// True when there is no body and every query field is "functionId", which includes a request with
// no query at all.
bool isBare(const RecordedRequest& request) {
  return request.body.empty() && std::all_of(request.query.begin(), request.query.end(),
                                             [](const auto& field) { return field.first == "functionId"; });
}

// A body that is not a JSON object becomes {}. "code" keeps its type (string "1" or number 1), and
// a missing code becomes a string. Any "msg" or "message" field is overwritten, "msg" is added if
// neither exists, and "result" is dropped.
Reply failingCode(Reply reply) {
  // Parsing without exceptions yields a discarded value on bad input, which is not an object, so
  // it is replaced below.
  Json body = Json::parse(reply.body, nullptr, false);
  if (!body.is_object()) body = Json::object();
  const bool textCode = !body.contains("code") || body["code"].is_string();
  body["code"] = textCode ? Json("1") : Json(1);
  bool messaged = false;
  for (const char* name : {"msg", "message"}) {
    if (body.contains(name)) {
      body[name] = kFailureMessage;
      messaged = true;
    }
  }
  if (!messaged) body["msg"] = kFailureMessage;
  body.erase("result");
  reply.body = body.dump();
  return reply;
}

}  // namespace

std::string_view faultName(ReplyFault fault) {
  switch (fault) {
    case ReplyFault::None: return "none";
    case ReplyFault::Late: return "late";
    case ReplyFault::Reordered: return "reordered";
    case ReplyFault::ServerError: return "HTTP 500";
    case ReplyFault::ResetConnection: return "reset connection";
    case ReplyFault::TruncatedBody: return "truncated body";
    case ReplyFault::MalformedJson: return "malformed JSON";
    case ReplyFault::FailingCode: return "failing code";
    case ReplyFault::EmptyBody: return "empty body";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

ReplyFault ReplyFaults::decide(uint64_t seed, double rate, std::string_view operation, size_t sequence,
                               bool jsonReply) {
  // Seed, operation and sequence are all mixed in, so the same triple always gives the same
  // outcome, whatever the thread timing.
  const uint64_t h = mix(seed ^ mix(digest(operation) + mix(sequence)));
  // For example, at rate 0.25 about a quarter of sequences fall below it and are spoiled.
  if (unit(h) >= rate) return ReplyFault::None;
  const uint64_t pick = mix(h);
  return jsonReply ? kEveryFault[pick % kEveryFault.size()] : kWireFaults[pick % kWireFaults.size()];
}

std::string ReplyFaults::operationOf(const RecordedRequest& request) {
  // An empty "functionId" falls back to the path as well.
  if (auto function = exactFieldValue(request.query, "functionId"); function && !function->empty()) return *function;
  return request.path;
}

Reply ReplyFaults::spoil(Reply reply, ReplyFault fault) {
  switch (fault) {
    case ReplyFault::None:
    case ReplyFault::Late:
    case ReplyFault::Reordered:
      return reply;
    case ReplyFault::ServerError:
      return Reply::text("Internal Server Error", 500);
    case ReplyFault::ResetConnection:
      reply.dropAfterBytes = 0;
      return reply;
    case ReplyFault::TruncatedBody:
      if (reply.body.size() < 2) reply.body = "{\"code\":\"0\"}";
      reply.dropAfterBytes = reply.body.size() / 2;
      return reply;
    case ReplyFault::MalformedJson:
      // For example, a 40-byte body is cut to its first 20 bytes and sent as if complete.
      reply.body = reply.body.size() < 2 ? std::string("{") : reply.body.substr(0, reply.body.size() / 2);
      return reply;
    case ReplyFault::FailingCode:
      return failingCode(std::move(reply));
    case ReplyFault::EmptyBody:
      reply.body.clear();
      // The status is forced to 200, even when the handler's reply carried another.
      reply.status = 200;
      return reply;
  }
  return reply;
}

// The filter captures `this`, so the destructor must remove it before the object goes.
ReplyFaults::ReplyFaults(uint64_t seed, double rate) : seed_(seed), rate_(rate) {
  LoopbackServer::setReplyFilter(
      [this](const RecordedRequest& request, const std::function<Reply()>& answer) { return filter(request, answer); });
}

// Order matters: unhooking stops new entries, releasing wakes parked threads, and only then can
// `inProgress_` reach zero.
ReplyFaults::~ReplyFaults() {
  LoopbackServer::setReplyFilter(nullptr);
  releaseAll();
  // Server threads still inside the filter leave it before it goes.
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return inProgress_ == 0; });
}

void ReplyFaults::setStep(uint64_t step) {
  std::lock_guard lock(mutex_);
  step_ = step;
}

// The caller holds `mutex_`. Resetting `onPurpose` ends the held count at release time rather than
// when the thread wakes.
void ReplyFaults::release(Hold& hold) {
  hold.released = true;
  hold.onPurpose.reset();
  changed_.notify_all();
}

std::optional<size_t> ReplyFaults::releaseFirst(const std::function<bool(const Hold&)>& which) {
  std::lock_guard lock(mutex_);
  Hold* first = nullptr;
  for (auto& hold : holds_) {
    // `holds_` is in hold order, not request order, so the lowest request index among the matches
    // is chosen explicitly.
    if (!hold.released && which(hold) && (!first || hold.index < first->index)) first = &hold;
  }
  if (!first) return std::nullopt;
  release(*first);
  return first->index;
}

std::optional<size_t> ReplyFaults::releaseNextDue() {
  return releaseFirst([this](const Hold& hold) { return hold.dueStep <= step_; });
}

std::optional<size_t> ReplyFaults::releaseTagged(const std::string& tag) {
  // An empty tag never matches, since untagged holds store "".
  return releaseFirst([&tag](const Hold& hold) { return !tag.empty() && hold.tag == tag; });
}

std::optional<size_t> ReplyFaults::releaseNext() {
  return releaseFirst([](const Hold&) { return true; });
}

void ReplyFaults::stopHolding() {
  std::lock_guard lock(mutex_);
  holding_ = false;
}

void ReplyFaults::resumeHolding() {
  std::lock_guard lock(mutex_);
  holding_ = true;
}

void ReplyFaults::releaseAll() {
  std::lock_guard lock(mutex_);
  holding_ = false;
  for (auto& hold : holds_) {
    if (!hold.released) release(hold);
  }
}

size_t ReplyFaults::heldLocked() const {
  return static_cast<size_t>(std::count_if(holds_.begin(), holds_.end(), [](const Hold& h) { return !h.released; }));
}

size_t ReplyFaults::held() const {
  std::lock_guard lock(mutex_);
  return heldLocked();
}

std::vector<std::string> ReplyFaults::heldTags() const {
  std::lock_guard lock(mutex_);
  std::vector<const Hold*> held;
  for (const auto& hold : holds_) {
    if (!hold.released && !hold.tag.empty()) held.push_back(&hold);
  }
  std::sort(held.begin(), held.end(), [](const Hold* a, const Hold* b) { return a->index < b->index; });
  std::vector<std::string> tags;
  for (const Hold* hold : held) tags.push_back(hold->tag);
  return tags;
}

std::vector<FaultedRequest> ReplyFaults::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// If the tester never releases the hold, it releases itself after `kLongestHold`.
void ReplyFaults::wait(std::unique_lock<std::mutex>& lock, Hold& hold) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
  if (!changed_.wait_until(lock, deadline, [&] { return hold.released; })) release(hold);
}

Reply ReplyFaults::filter(const RecordedRequest& request, const std::function<Reply()>& answer) {
  const std::string operation = operationOf(request);
  size_t index = 0;
  const auto told = request.header(kSequenceHeader);
  size_t sequence = 0;
  {
    std::lock_guard lock(mutex_);
    // Without the header, a per-operation counter numbers requests in arrival order. A non-numeric
    // header value parses as 0.
    sequence = told ? std::strtoull(told->c_str(), nullptr, 10) : seen_[operation]++;
    index = requests_.size();
    requests_.push_back({operation, sequence, step_, ReplyFault::None, false, 0, isBare(request)});
    // Counts threads inside the filter, so the destructor can wait for them to leave.
    ++inProgress_;
  }
  // The handler runs outside the lock, so a slow answer does not block other server threads.
  Reply reply = answer();
  ReplyFault fault = decide(seed_, rate_, operation, sequence, isJson(reply));

  std::unique_lock lock(mutex_);
  if (fault == ReplyFault::Late || fault == ReplyFault::Reordered) {
    // When holding is off or `kMostHeld` replies already wait, the reply goes unspoiled and is
    // recorded as None.
    if (!holding_ || heldLocked() >= kMostHeld) {
      fault = ReplyFault::None;
    } else {
      // A late reply waits one to three steps; a reordered one up to five,
      // unless a later request of its operation is answered first.
      const uint64_t steps = fault == ReplyFault::Late ? 1 + mix(seed_ ^ digest(operation) ^ sequence) % 3 : 5;
      auto hold = holds_.emplace(holds_.end(), index, operation, sequence, request.header(kTagHeader).value_or(""),
                                 step_ + steps, fault == ReplyFault::Reordered);
      wait(lock, *hold);
      // Only this thread erases its own entry. List iterators stay valid while other holds are
      // added or erased.
      holds_.erase(hold);
    }
  }
  requests_[index].fault = fault;
  requests_[index].answered = true;
  requests_[index].requestsAtReply = requests_.size();
  // A reordered reply waiting for this operation follows this one: it goes
  // with the tester's next step, which comes once the client has read this.
  for (auto& hold : holds_) {
    // For example, a reordered sequence-0 hold due at step 6, seeing sequence 1 answered at step
    // 2, becomes due at step 3.
    if (!hold.released && hold.reorderedBefore(operation, sequence)) hold.dueStep = std::min(hold.dueStep, step_ + 1);
  }
  --inProgress_;
  lock.unlock();
  // Wakes the destructor waiting for `inProgress_` to reach zero.
  changed_.notify_all();
  return spoil(std::move(reply), fault);
}

}  // namespace mirevo::testing
