#include "platform/sys/Activity.h"

#include <utility>

#include "platform/sys/RunLoop.h"

namespace mirevo::sys {

Activity::Token& Activity::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    end();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Activity::Token::end() {
  if (const uint64_t id = std::exchange(id_, 0)) Activity::shared().end(id);
}

namespace {
// The queue task running on this thread, if any.
thread_local uint64_t currentTask = 0;
}  // namespace

Activity::TaskOnThisThread::TaskOnThisThread(const Token& task) : outer_(std::exchange(currentTask, task.id_)) {}

Activity::TaskOnThisThread::~TaskOnThisThread() { currentTask = outer_; }

Activity::TaskWaits::TaskWaits() : task_(currentTask) {
  if (task_ != 0) Activity::shared().markWaiting(task_, +1);
}

Activity::TaskWaits::~TaskWaits() {
  if (task_ != 0) Activity::shared().markWaiting(task_, -1);
}

void Activity::markWaiting(uint64_t task, int change) {
  {
    std::lock_guard lock(mutex_);
    const auto it = running_.find(task);
    if (it == running_.end()) return;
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
  std::lock_guard lock(mutex_);
  const uint64_t id = nextId_++;
  running_.emplace(id, Entry{kind, std::move(label)});
  return Token(id);
}

void Activity::end(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    running_.erase(id);
  }
  changed();
}

size_t Activity::count(Kind kind) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& [id, entry] : running_) n += entry.kind == kind ? 1 : 0;
  return n;
}

std::vector<std::string> Activity::labels(Kind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [id, entry] : running_) {
    if (entry.kind == kind) out.push_back(entry.label);
  }
  return out;
}

Activity::Running Activity::running() const {
  Running now;
  std::lock_guard lock(mutex_);
  for (const auto& [id, entry] : running_) {
    if (entry.kind == Kind::Transfer) {
      if (!heldLink_ || !heldLink_(id)) now.transfers.push_back(entry.label);
    } else if (entry.waitingForTransfers == 0) {
      now.tasks.push_back(entry.label);
    }
  }
  return now;
}

size_t Activity::unheldTransfers() const { return running().transfers.size(); }

void Activity::setHeldRequestsLink(std::function<bool(uint64_t transfer)> link) {
  {
    std::lock_guard lock(mutex_);
    heldLink_ = std::move(link);
  }
  changed();
}

bool Activity::transfersNameThemselves() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(heldLink_);
}

void Activity::changed() { RunLoop::main().wake(); }

}  // namespace mirevo::sys
