#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace mirevo::sys {

// Work the stand-in does for the application away from the main loop: a
// transfer on the wire, a task waiting or running on a dispatch or operation
// queue. It is counted from its start to its end so that the application,
// its prompt and its tests can tell when everything they set going has come
// to rest, and every end wakes the main loop so a wait notices at once.
class Activity {
 public:
  enum class Kind { Transfer, QueueTask };

  // Counts one piece of work until it is ended or destroyed. Move-only.
  class Token {
   public:
    Token() = default;
    ~Token() { end(); }
    Token(Token&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Token& operator=(Token&& other) noexcept;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    // Any thread; ending twice does nothing.
    void end();
    bool isRunning() const { return id_ != 0; }
    // The number the stand-in knows it by while it runs; 0 once it has ended.
    uint64_t id() const { return id_; }

   private:
    friend class Activity;
    explicit Token(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
  };

  // While a queue task runs on this thread (the queues' and the store
  // writers' threads hold one): a transfer it waits for synchronously stands
  // for it, so a reply a peer holds on purpose holds the task too without
  // keeping anything from rest.
  class TaskOnThisThread {
   public:
    explicit TaskOnThisThread(const Token& task);
    ~TaskOnThisThread();
    TaskOnThisThread(const TaskOnThisThread&) = delete;
    TaskOnThisThread& operator=(const TaskOnThisThread&) = delete;

   private:
    uint64_t outer_;
  };
  // While this thread's task waits for what counts by itself (a transfer of
  // its own, `sendSync`) or for what a test holds on purpose: the task does
  // not count meanwhile.
  class TaskWaits {
   public:
    TaskWaits();
    ~TaskWaits();
    TaskWaits(const TaskWaits&) = delete;
    TaskWaits& operator=(const TaskWaits&) = delete;

   private:
    uint64_t task_;
  };

  static Activity& shared();

  // Any thread. `label` says what runs, for a person ("order/listn",
  // "the queue com.qz.opqueue.qta").
  Token begin(Kind kind, std::string label);

  size_t count(Kind kind) const;
  // The labels of what runs of that kind, in the order it began.
  std::vector<std::string> labels(Kind kind) const;

  // What keeps the application busy away from the main loop, read at one
  // moment: transfers on the wire but those a peer holds on purpose, and
  // queue tasks but those that wait (`TaskWaits`); the labels of each, in
  // the order they began. Work handed from one piece to the next (a task
  // starting its transfer, a transfer's completion posting a task) begins
  // its successor before it ends, so one reading never misses both.
  struct Running {
    std::vector<std::string> transfers;
    std::vector<std::string> tasks;
    bool empty() const { return transfers.empty() && tasks.empty(); }
  };
  Running running() const;
  // As many as `running().transfers` holds.
  size_t unheldTransfers() const;

  // Requests that a test's peers hold back on purpose: they stay on the
  // wire until the test lets them go, so a wait for rest does not wait for
  // them. While a link is set, each transfer names itself to its peer in
  // `kTransferHeader`, and the link answers whether the peer holds the
  // request of the transfer so named now: a transfer its client has given
  // up on (cancelled, timed out, its client gone) no longer runs, so its
  // held request hides nothing else on the wire. The link is asked under
  // this object's lock, so that it is read at the same moment as the rest;
  // it must not call back in. Without one, none are held. Whoever holds or
  // releases one calls `changed()`.
  void setHeldRequestsLink(std::function<bool(uint64_t transfer)> link);
  // Whether transfers name themselves to their peers now.
  bool transfersNameThemselves() const;
  static constexpr const char* kTransferHeader = "X-Mirevo-Transfer";

  // Something that bears on rest changed away from the main loop: wakes it.
  static void changed();

  // For tests of what one reading sees while other threads hand work on:
  // `pause` runs inside `running()` between its read of the transfers and
  // its read of the tasks, under the lock (it must not call back in);
  // `waitsForLock` runs on any thread that finds the lock taken, just
  // before it waits for it. Empty ones do nothing.
  struct ReadingProbe {
    std::function<void()> pause;
    std::function<void()> waitsForLock;
  };
  void setReadingProbeForTesting(ReadingProbe probe);

 private:
  struct Entry {
    Kind kind;
    std::string label;
    int waitingForTransfers = 0;
  };
  void end(uint64_t id);
  void markWaiting(uint64_t task, int change);
  // This object's lock, taken after telling the probe when it must be waited for.
  std::unique_lock<std::mutex> locked() const;

  mutable std::mutex mutex_;
  std::map<uint64_t, Entry> running_;
  uint64_t nextId_ = 1;
  std::function<bool(uint64_t)> heldLink_;
  std::function<void()> readingPause_;
  // Read before `mutex_` is taken, so it has a lock of its own.
  mutable std::mutex probeMutex_;
  std::function<void()> waitsForLock_;
};

}  // namespace mirevo::sys
