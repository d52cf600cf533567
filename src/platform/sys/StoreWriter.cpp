#include "platform/sys/StoreWriter.h"

#include <set>
#include <thread>
#include <utility>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"

namespace mirevo::sys {
namespace {

struct Registry {
  std::mutex mutex;
  std::set<StoreWriter*> writers;
};

// Lives for the whole process: stores that are themselves static end after
// any static of this file.
Registry& writerRegistry() {
  static Registry* r = new Registry;
  return *r;
}

// Apart from the registry: a writer passes the gate while the registry may
// be held by a flush of every store.
struct Gate {
  std::mutex mutex;
  std::function<void()> gate;
};

Gate& gate() {
  static Gate* g = new Gate;
  return *g;
}

void passGate() {
  std::function<void()> pass;
  {
    auto& g = gate();
    std::lock_guard lock(g.mutex);
    pass = g.gate;
  }
  if (pass) pass();
}

}  // namespace

StoreWriter::StoreWriter() {
  auto& r = writerRegistry();
  std::lock_guard lock(r.mutex);
  r.writers.insert(this);
}

StoreWriter::~StoreWriter() {
  flush();
  auto& r = writerRegistry();
  std::lock_guard lock(r.mutex);
  r.writers.erase(this);
}

void StoreWriter::submit(Write write) {
  std::lock_guard lock(mutex_);
  waiting_ = std::move(write);
  failed_ = nullptr;  // the newer state replaces the one that failed
  startLocked();
}

void StoreWriter::submitFile(std::filesystem::path file, std::string text, std::string component,
                             std::filesystem::perms mode) {
  submit([file = std::move(file), text = std::move(text), mode, component = std::move(component)] {
    const bool written = AppPaths::writeFileAtomically(file, text, mode);
    if (!written) Log::error(component, "cannot write " + file.string());
    return written;
  });
}

bool StoreWriter::retryFailed() {
  std::lock_guard lock(mutex_);
  if (!failed_) return true;
  waiting_ = std::move(failed_);
  failed_ = nullptr;
  startLocked();
  return false;
}

bool StoreWriter::flush() { return flushUntil(std::chrono::steady_clock::time_point::max()); }

bool StoreWriter::flushUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (failed_) {
    waiting_ = std::move(failed_);
    failed_ = nullptr;
    startLocked();
  }
  const auto idle = [this] { return !running_; };
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    idle_.wait(lock, idle);
  } else if (!idle_.wait_until(lock, deadline, idle)) {
    return false;
  }
  return !failed_;
}

void StoreWriter::flushAll() {
  auto& r = writerRegistry();
  std::lock_guard lock(r.mutex);
  for (auto* writer : r.writers) writer->flush();
}

bool StoreWriter::flushAll(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool onDisk = true;
  {
    auto& r = writerRegistry();
    std::lock_guard lock(r.mutex);
    for (auto* writer : r.writers) onDisk = writer->flushUntil(deadline) && onDisk;
  }
  if (!onDisk) Log::error("StoreWriter", "a store's newest state is not on disk");
  return onDisk;
}

void StoreWriter::setGateForTesting(std::function<void()> pass) {
  auto& g = gate();
  std::lock_guard lock(g.mutex);
  g.gate = std::move(pass);
}

void StoreWriter::startLocked() {
  if (running_ || !waiting_) return;
  running_ = true;
  writing_ = Activity::shared().begin(Activity::Kind::QueueTask, "a store's write");
  // The thread lasts only while there is something to write: a store at
  // rest holds none, and a forked child starts its own.
  std::thread([this] { work(); }).detach();
}

void StoreWriter::work() {
  std::unique_lock lock(mutex_);
  while (waiting_) {
    Write write = std::move(waiting_);
    waiting_ = nullptr;
    lock.unlock();
    passGate();
    bool written = false;
    {
      const Activity::TaskOnThisThread running(writing_);
      written = write();
    }
    lock.lock();
    // Kept for a retry, unless a newer state has come meanwhile.
    if (written || waiting_) {
      failed_ = nullptr;
    } else {
      failed_ = std::move(write);
    }
  }
  running_ = false;
  // Ended once the lock is let go: a flush waiting to destroy the writer
  // may go on as soon as it is.
  Activity::Token written = std::move(writing_);
  idle_.notify_all();
  lock.unlock();
  written.end();
}

}  // namespace mirevo::sys
