/*
 * Keeps one registry of running work: each Token holds an id from begin and removes its entry when
 * ended, moved over or destroyed. A thread-local id names the queue task on the current thread,
 * set by TaskOnThisThread. TaskWaits uses it to mark that task as waiting while it lasts, and
 * running() then leaves out tasks with a nonzero wait count. Every change that ends or alters work
 * wakes the main run loop after the lock is released. Every lock goes through locked(), so a test
 * probe can see contention.
 */
#include "platform/sys/Activity.h"

#include <utility>

#include "platform/sys/RunLoop.h"

namespace mirevo::sys {

Activity::Token& Activity::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    // The entry this token counted is ended first; otherwise it would stay registered with no
    // token left to end it.
    end();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Activity::Token::end() {
  // Zeroing the id before the call makes a second end, or the destructor after an explicit end, do
  // nothing.
  if (const uint64_t id = std::exchange(id_, 0)) Activity::shared().end(id);
}

namespace {
// The queue task running on this thread, if any.
thread_local uint64_t currentTask = 0;
}  // namespace

// The outer task id is kept and restored on destruction, so nested scopes leave the thread as they
// found it.
Activity::TaskOnThisThread::TaskOnThisThread(const Token& task) : outer_(std::exchange(currentTask, task.id_)) {}

Activity::TaskOnThisThread::~TaskOnThisThread() { currentTask = outer_; }

// Captures the task at construction; on a thread with no task both constructor and destructor do
// nothing.
Activity::TaskWaits::TaskWaits() : task_(currentTask) {
  if (task_ != 0) Activity::shared().markWaiting(task_, +1);
}

Activity::TaskWaits::~TaskWaits() {
  if (task_ != 0) Activity::shared().markWaiting(task_, -1);
}

void Activity::markWaiting(uint64_t task, int change) {
  {
    const auto lock = locked();
    const auto it = running_.find(task);
    // A task that already ended is ignored, so a TaskWaits outliving its task's token is harmless.
    if (it == running_.end()) return;
    // A count rather than a flag, so nested TaskWaits on one task each add and remove one.
    it->second.waitingForTransfers += change;
  }
  changed();
}

Activity& Activity::shared() {
  // Lives for the whole process: queue workers may end their tasks at exit.
  static Activity* activity = new Activity();
  return *activity;
}

Activity::Token Activity::begin(Kind kind, std::string label) {
  const auto lock = locked();
  // Ids start at 1 and only grow, so 0 never names running work, and the ordered map lists entries
  // in the order they began.
  const uint64_t id = nextId_++;
  running_.emplace(id, Entry{kind, std::move(label)});
  return Token(id);
}

void Activity::end(uint64_t id) {
  {
    const auto lock = locked();
    running_.erase(id);
  }
  changed();
}

size_t Activity::count(Kind kind) const {
  const auto lock = locked();
  size_t n = 0;
  for (const auto& [id, entry] : running_) n += entry.kind == kind ? 1 : 0;
  return n;
}

std::vector<std::string> Activity::labels(Kind kind) const {
  const auto lock = locked();
  std::vector<std::string> out;
  for (const auto& [id, entry] : running_) {
    if (entry.kind == kind) out.push_back(entry.label);
  }
  return out;
}

Activity::Running Activity::running() const {
  Running now;
  // One lock for both reads: a task that starts its transfer and then ends
  // in between would otherwise be missed by both.
  const auto lock = locked();
  for (const auto& [id, entry] : running_) {
    if (entry.kind == Kind::Transfer && (!heldLink_ || !heldLink_(id))) now.transfers.push_back(entry.label);
  }
  if (readingPause_) readingPause_();
  for (const auto& [id, entry] : running_) {
    if (entry.kind == Kind::QueueTask && entry.waitingForTransfers == 0) now.tasks.push_back(entry.label);
  }
  return now;
}

size_t Activity::unheldTransfers() const { return running().transfers.size(); }

void Activity::setHeldRequestsLink(std::function<bool(uint64_t transfer)> link) {
  {
    const auto lock = locked();
    heldLink_ = std::move(link);
  }
  changed();
}

bool Activity::transfersNameThemselves() const {
  const auto lock = locked();
  return static_cast<bool>(heldLink_);
}

void Activity::setReadingProbeForTesting(ReadingProbe probe) {
  {
    const auto lock = locked();
    readingPause_ = std::move(probe.pause);
  }
  // Set after mutex_ is released; locked() above may still run the previous waitsForLock.
  std::lock_guard lock(probeMutex_);
  waitsForLock_ = std::move(probe.waitsForLock);
}

std::unique_lock<std::mutex> Activity::locked() const {
  // Tries first, so the probe runs only when another thread holds the lock.
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    std::function<void()> waitsForLock;
    {
      std::lock_guard probeLock(probeMutex_);
      // Copied out so the probe runs without probeMutex_ held, leaving setReadingProbeForTesting
      // free to replace it meanwhile.
      waitsForLock = waitsForLock_;
    }
    if (waitsForLock) waitsForLock();
    lock.lock();
  }
  return lock;
}

void Activity::changed() { RunLoop::main().wake(); }

}  // namespace mirevo::sys
