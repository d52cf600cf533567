#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/gateway/LoopbackServer.h"
#include "tests/support/HeldRequests.h"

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
  // No body and nothing in its address but the operation: it names what to
  // read and carries nothing that could change it.
  bool bare = false;
};

// Peers that misbehave, seeded: installed as every loopback server's reply
// filter while it lives. Whether and how a reply is spoiled follows from the
// seed, the operation and how many requests of that operation came before,
// never from thread timing or from what the request carries (device ids and
// signing times differ from run to run), so one seed spoils the same replies
// again. Late and reordered replies wait on the server thread until the
// tester lets them go, one at a time, so they arrive in one order.
class ReplyFaults {
 public:
  // `rate`: the share of replies spoiled, 0 to 1.
  ReplyFaults(uint64_t seed, double rate);
  ~ReplyFaults();
  ReplyFaults(const ReplyFaults&) = delete;
  ReplyFaults& operator=(const ReplyFaults&) = delete;

  // The tester's step: held replies due by then may go.
  void setStep(uint64_t step);
  // Lets the first held reply due by this step go (a late one whose steps
  // have passed, a reordered one whose later reply went in an earlier step):
  // the index of its request, none when none is due.
  std::optional<size_t> releaseNextDue();
  // Lets the held reply to the request tagged `tag` go, whether due or not:
  // the index of its request, if it is held.
  std::optional<size_t> releaseTagged(const std::string& tag);
  // Lets the first held reply go, due or not: the index of its request.
  std::optional<size_t> releaseNext();
  // No reply is held from now on until `resumeHolding`.
  void stopHolding();
  void resumeHolding();
  // Every held reply goes now, and later ones are no longer held.
  void releaseAll();

  // Replies held now.
  size_t held() const;
  // The tags of the requests whose replies are held now, in the order the
  // requests came (untagged ones left out).
  std::vector<std::string> heldTags() const;
  std::vector<FaultedRequest> requests() const;

  // The decision for one request, from its operation, its sequence number
  // and whether its reply is a JSON one.
  static ReplyFault decide(uint64_t seed, double rate, std::string_view operation, size_t sequence, bool jsonReply);
  // The operation a request names: the gateway's "functionId", else its path.
  static std::string operationOf(const RecordedRequest& request);
  // The reply spoiled as `fault` says (Late and Reordered leave it whole).
  static Reply spoil(Reply reply, ReplyFault fault);

  // The header a tester's client may tag its requests with, so that it can
  // tell which held replies a thread of its is blocked on.
  static constexpr const char* kTagHeader = "X-Walk-Request";
  // The header a tester's client may number its requests of one operation
  // with, in the order it sent them: requests of one operation sent at once
  // may reach the peers in any order, and the decisions follow the client's.
  static constexpr const char* kSequenceHeader = "X-Walk-Sequence";

  // A reply is never held longer than this in real time, so no client
  // time-out ends it first: a bound for a tester that stopped stepping,
  // never the way a reply is meant to go.
  static constexpr std::chrono::milliseconds kLongestHold{4000};
  // Server threads kept waiting at once; beyond it replies go unheld, so no
  // server runs out of threads.
  static constexpr size_t kMostHeld = 4;

 private:
  struct Hold {
    Hold(size_t index, std::string operation, size_t sequence, std::string tag, uint64_t dueStep, bool reordered)
        : index(index), operation(std::move(operation)), sequence(sequence), tag(std::move(tag)), dueStep(dueStep),
          reordered(reordered) {
      onPurpose.emplace();
    }
    size_t index;
    std::string operation;
    size_t sequence;
    std::string tag;
    uint64_t dueStep;
    bool reordered;
    bool released = false;
    // Counted as held on purpose from the hold to its release, not to the
    // server thread's waking: a wait for rest right after a release waits
    // for this reply.
    std::optional<HeldRequests::Scope> onPurpose;

    // Reordered, and waiting for a reply of `op` to a request after the
    // one numbered `after` among that operation's.
    bool reorderedBefore(const std::string& op, size_t after) const {
      return reordered && operation == op && sequence < after;
    }
  };

  Reply filter(const RecordedRequest& request, const std::function<Reply()>& answer);
  void wait(std::unique_lock<std::mutex>& lock, Hold& hold);
  // Under the lock.
  void release(Hold& hold);
  std::optional<size_t> releaseFirst(const std::function<bool(const Hold&)>& which);
  size_t heldLocked() const;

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
};

}  // namespace mirevo::testing
