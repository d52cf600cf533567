/*
 * Runs operations on a fixed pool of worker threads, one thread per allowed concurrent operation,
 * fed from a pending deque under one mutex. Adding an operation pushes it and wakes one worker. A
 * worker moves the operation to the running list and runs its body unlocked, then removes it and
 * signals idle once both lists are empty. Each operation holds an activity token from being queued
 * until it has run or been dropped.
 */
#include "platform/sys/OperationQueue.h"

#include <algorithm>

namespace mirevo::sys {

OperationQueue::OperationQueue(std::string name, size_t maxConcurrentOperationCount)
    : name_(std::move(name)), maxConcurrent_(std::max<size_t>(maxConcurrentOperationCount, 1)) {
  for (size_t i = 0; i < maxConcurrent_; ++i) threads_.emplace_back([this] { work(); });
}

OperationQueue::~OperationQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    // A thread cannot join itself, so a queue destroyed from one of its own operations detaches
    // that worker.
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();
    } else {
      t.join();
    }
  }
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> body) {
  return addOperation(std::make_shared<Operation>([body = std::move(body)](const Operation&) { body(); }));
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  auto queued = Activity::shared().begin(Activity::Kind::QueueTask, "the queue " + name_);
  {
    std::lock_guard lock(mutex_);
    operation->queued_ = std::move(queued);
    pending_.push_back(operation);
  }
  wake_.notify_one();
  return operation;
}

void OperationQueue::cancelAllOperations() {
  // Declared before the lock, so the dropped tokens are destroyed after the lock is released.
  std::vector<Activity::Token> dropped;
  std::lock_guard lock(mutex_);
  for (auto& op : pending_) {
    op->cancel();
    op->finished_ = true;
    dropped.push_back(std::move(op->queued_));
  }
  pending_.clear();
  for (auto& op : running_) op->cancel();
  // Only with nothing running can the queue be idle now; otherwise the last worker to finish
  // signals.
  if (running_.empty()) idle_.notify_all();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_.empty() && running_.empty(); });
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size() + running_.size();
}

void OperationQueue::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    // Pending work is still drained after stopping is set, so the destructor waits for everything
    // already accepted.
    if (pending_.empty()) return;  // stopping, and everything accepted has run
    auto op = std::move(pending_.front());
    pending_.pop_front();
    running_.push_back(op);
    lock.unlock();
    if (!op->isCancelled() && op->body_) {
      const Activity::TaskOnThisThread running(op->queued_);
      op->body_(*op);
    }
    op->finished_ = true;
    lock.lock();
    std::erase(running_, op);
    if (pending_.empty() && running_.empty()) idle_.notify_all();
    // The token is moved out under the lock and ended after unlocking, so the activity never ends
    // with the queue's mutex held.
    auto ran = std::move(op->queued_);
    lock.unlock();
    ran.end();
    lock.lock();
  }
}

}  // namespace mirevo::sys
