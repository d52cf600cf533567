#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Activity.h"

namespace mirevo::sys {

// One unit of work of an operation queue. A cancelled operation that has not
// started never runs; one already running sees isCancelled() and may stop.
class Operation {
 public:
  explicit Operation(std::function<void(const Operation&)> body) : body_(std::move(body)) {}
  void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }
  bool isFinished() const { return finished_; }

 private:
  friend class OperationQueue;
  std::function<void(const Operation&)> body_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  // From being added until it has run or been dropped (queue's lock).
  Activity::Token queued_;
};

// A named queue of operations with a limit on how many run at once.
class OperationQueue {
 public:
  explicit OperationQueue(std::string name, size_t maxConcurrentOperationCount = 1);
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  const std::string& name() const { return name_; }
  size_t maxConcurrentOperationCount() const { return maxConcurrent_; }

  std::shared_ptr<Operation> addOperation(std::function<void()> body);
  std::shared_ptr<Operation> addOperation(std::shared_ptr<Operation> operation);
  // Drops the operations not yet started and marks the running ones cancelled.
  void cancelAllOperations();
  void waitUntilAllOperationsAreFinished();
  size_t operationCount() const;

 private:
  void work();

  std::string name_;
  size_t maxConcurrent_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<Operation>> pending_;
  std::vector<std::shared_ptr<Operation>> running_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace mirevo::sys
