#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/sys/Activity.h"

namespace mirevo::sys {

// Puts a store's newest state on disk on a thread of its own, so that the
// thread changing the store (the main one, mostly) never waits for the disk.
// Each write puts one whole state on disk. Writes run one at a time in the
// order handed over; one still waiting when a newer one comes is dropped, as
// the newer holds a newer whole state: the file never goes back to an older
// state. The thread runs only while there is something to write.
// Thread-safe.
class StoreWriter {
 public:
  // Puts one whole state on disk; true when it is there.
  using Write = std::function<bool()>;

  StoreWriter();
  // Waits for the writes handed over.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  void submit(Write write);
  // Hands over a write of `text` as the whole of `file`, atomically, in
  // `mode`; a failure is logged for `component`.
  void submitFile(std::filesystem::path file, std::string text, std::string component,
                  std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write);
  // When the newest finished write failed and nothing newer waits, hands it
  // over again; false when that write had failed. Does not wait.
  bool retryFailed();
  // Waits until every write handed over so far has run, trying a failed
  // newest one once more; true when the newest state is on disk.
  bool flush();
  // The same, giving up at `deadline` (false then); the write goes on.
  bool flushUntil(std::chrono::steady_clock::time_point deadline);

  // Flushes every store of the process, so that nothing handed over is lost
  // when it ends: without a limit, or giving up after `limit` (false then,
  // and logged).
  static void flushAll();
  static bool flushAll(std::chrono::milliseconds limit);

  // Runs before every write, on the writing thread: a test stalls or slows
  // the disk with it.
  static void setGateForTesting(std::function<void()> gate);

 private:
  void startLocked();
  void work();

  std::mutex mutex_;
  std::condition_variable idle_;
  Write waiting_;
  Write failed_;  // the newest finished write, when it failed
  bool running_ = false;
  // While the thread runs: what waits for a write (a sign-in) is not at rest.
  Activity::Token writing_;
};

}  // namespace mirevo::sys
