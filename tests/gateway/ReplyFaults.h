#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

// What the peers do to one reply.
enum class ReplyFault {
  None,
  Late,             // held back for a few steps of the tester
  Reordered,        // held back until a later request of the same operation is answered
  ServerError,      // HTTP 500
  ResetConnection,  // the headers, then the connection closes
  TruncatedBody,    // half the announced body, then the connection closes
  MalformedJson,    // half the body, as if it were whole
  FailingCode,      // the envelope with a failing "code" and a message
  EmptyBody,        // 200 with nothing
};

std::string_view faultName(ReplyFault fault);

// One request as the peers received it, and what was done to its reply.
struct FaultedRequest {
  std::string operation;
  size_t sequence = 0;  // among the requests of the same operation
  uint64_t step = 0;    // the tester's step it arrived in
  ReplyFault fault = ReplyFault::None;
  bool answered = false;
  // How many requests had reached the peers when its reply left them (this
  // one included): a request that came before that was sent while this one
  // still ran.
  size_t requestsAtReply = 0;
};

// Peers that misbehave, seeded: installed as every loopback server's reply
// filter while it lives. Whether and how a reply is spoiled follows from the
// seed, the operation and how many requests of that operation came before,
// never from thread timing or from what the request carries (device ids and
// signing times differ from run to run), so one seed spoils the same replies
// again. Late and reordered replies wait on the
// server thread until the tester's steps let them go.
class ReplyFaults {
 public:
  // `rate`: the share of replies spoiled, 0 to 1.
  ReplyFaults(uint64_t seed, double rate);
  ~ReplyFaults();
  ReplyFaults(const ReplyFaults&) = delete;
  ReplyFaults& operator=(const ReplyFaults&) = delete;

  // The tester's step: held replies due by then go.
  void setStep(uint64_t step);
  // Every held reply goes now, and later ones are no longer held.
  void releaseAll();
  // Holding starts again after `releaseAll`.
  void resumeHolding();

  size_t held() const;
  // Requests whose reply has not left the filter yet, held ones included.
  size_t inProgress() const;
  std::vector<FaultedRequest> requests() const;

  // The decision for one request, from its operation, its sequence number
  // and whether its reply is a JSON one.
  static ReplyFault decide(uint64_t seed, double rate, std::string_view operation, size_t sequence, bool jsonReply);
  // The operation a request names: the gateway's "functionId", else its path.
  static std::string operationOf(const RecordedRequest& request);
  // The reply spoiled as `fault` says (Late and Reordered leave it whole).
  static Reply spoil(Reply reply, ReplyFault fault);

  // A reply is never held longer than this in real time, so no client
  // time-out ends it first.
  static constexpr std::chrono::milliseconds kLongestHold{4000};
  // Server threads kept waiting at once; beyond it replies go unheld, so no
  // server runs out of threads.
  static constexpr size_t kMostHeld = 4;

 private:
  struct Hold {
    size_t index;
    std::string operation;
    uint64_t dueStep;
    bool reordered;
    bool released = false;

    // Reordered, and waiting for a reply of `op` to a request after `after`.
    bool reorderedBefore(const std::string& op, size_t after) const {
      return reordered && operation == op && index < after;
    }
  };

  // Lets a written reply reach these faults only while they live.
  struct Anchor {
    explicit Anchor(ReplyFaults* owner) : faults(owner) {}
    std::mutex mutex;
    ReplyFaults* faults;
  };

  Reply filter(const RecordedRequest& request, const std::function<Reply()>& answer);
  void wait(std::unique_lock<std::mutex>& lock, Hold& hold);
  bool holdsReorderedBefore(const std::string& operation, size_t index) const;
  // The reordered replies of `operation` held for a reply after them go.
  void releaseReorderedBefore(const std::string& operation, size_t index);

  const uint64_t seed_;
  const double rate_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t step_ = 0;
  bool holding_ = true;
  std::map<std::string, size_t> seen_;
  std::vector<FaultedRequest> requests_;
  std::list<Hold> holds_;
  size_t inProgress_ = 0;
  const std::shared_ptr<Anchor> anchor_ = std::make_shared<Anchor>(this);
};

}  // namespace mirevo::testing
