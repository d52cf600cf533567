#pragma once

#include <charconv>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/sys/Activity.h"

namespace mirevo::testing {

// Requests the loopback peers hold back on purpose, counted from their
// arrival to their release: they stay on the wire until the test lets them
// go, so a wait for rest does not wait for them. Each is matched to the
// client's transfer it belongs to (`sys::Activity::kTransferHeader`), so one
// whose client has given up on it hides no other transfer. The test main
// installs the link once; a server thread names the request it answers
// (`Answering`), and a peer holds it inside a `Scope` on that thread.
class HeldRequests {
 public:
  // While a server thread answers a request: the value of its
  // `sys::Activity::kTransferHeader`, empty when it carries none.
  class Answering {
   public:
    explicit Answering(std::string_view transferHeader) : outer_(answering()) {
      uint64_t transfer = 0;
      const auto* end = transferHeader.data() + transferHeader.size();
      if (std::from_chars(transferHeader.data(), end, transfer).ptr != end) transfer = 0;
      answering() = transfer;
    }
    ~Answering() { answering() = outer_; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

   private:
    uint64_t outer_;
  };

  // Holds the request this thread answers.
  class Scope {
   public:
    Scope() : transfer_(answering()) { mark(transfer_, true); }
    ~Scope() { mark(transfer_, false); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    uint64_t transfer_;
  };

  static size_t count() {
    auto& h = held();
    std::lock_guard lock(h.mutex);
    return h.count;
  }
  // Whether the request of the transfer numbered `transfer` is held now.
  static bool holds(uint64_t transfer) {
    auto& h = held();
    std::lock_guard lock(h.mutex);
    return h.byTransfer.contains(transfer);
  }
  static void installLink() { sys::Activity::shared().setHeldRequestsLink(holds); }

 private:
  struct Held {
    std::mutex mutex;
    size_t count = 0;
    std::map<uint64_t, size_t> byTransfer;  // held requests that name a transfer
  };
  static Held& held() {
    // Lives for the whole process: server threads may end their holds at exit.
    static Held* h = new Held();
    return *h;
  }
  static uint64_t& answering() {
    thread_local uint64_t transfer = 0;
    return transfer;
  }
  static void mark(uint64_t transfer, bool holding) {
    {
      auto& h = held();
      std::lock_guard lock(h.mutex);
      if (holding) {
        ++h.count;
        if (transfer != 0) ++h.byTransfer[transfer];
      } else {
        --h.count;
        if (transfer != 0 && --h.byTransfer[transfer] == 0) h.byTransfer.erase(transfer);
      }
    }
    sys::Activity::changed();
  }
};

// A gate a test's own handler keeps chosen replies at on purpose (the first
// of two requests of one operation, say), so that they arrive when the test
// lets them, in the order it wants. The handler calls `pass()`, or the
// function `waiter()` gives, where the reply should wait. Each waiting reply
// counts as held from its arrival until the gate opens (the opening ends the
// count, not the waiting thread's waking, so a wait for rest that follows
// waits for those replies). The gate opens when its owner goes, or when an
// `Opener` goes, so no server thread waits past the test.
class ReplyGate {
 public:
  class Opener {
   public:
    explicit Opener(std::shared_ptr<ReplyGate> gate) : gate_(std::move(gate)) {}
    ~Opener() { gate_->open(); }
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

   private:
    std::shared_ptr<ReplyGate> gate_;
  };

  ReplyGate() = default;
  ~ReplyGate() { open(); }
  ReplyGate(const ReplyGate&) = delete;
  ReplyGate& operator=(const ReplyGate&) = delete;

  // On a server thread: waits while the gate is shut.
  void pass() { state_->pass(); }
  // The same, for a handler that may outlive the gate.
  std::function<void()> waiter() const {
    return [state = state_] { state->pass(); };
  }
  void open() { state_->open(); }
  // How many replies wait at the gate now.
  size_t waiting() const { return state_->waiting(); }

 private:
  struct State {
    void pass() {
      std::unique_lock lock(mutex);
      if (isOpen) return;
      held.push_back(std::make_unique<HeldRequests::Scope>());
      ++count;
      opened.wait(lock, [&] { return isOpen; });
      --count;
    }
    void open() {
      std::vector<std::unique_ptr<HeldRequests::Scope>> ended;
      {
        std::lock_guard lock(mutex);
        isOpen = true;
        ended.swap(held);
      }
      ended.clear();
      opened.notify_all();
    }
    size_t waiting() const {
      std::lock_guard lock(mutex);
      return count;
    }
    mutable std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
    size_t count = 0;
    std::vector<std::unique_ptr<HeldRequests::Scope>> held;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace mirevo::testing
