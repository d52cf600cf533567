#pragma once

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

// A queue of work on threads of its own: serial (one worker, FIFO) or
// concurrent (several workers). `global()` is the shared concurrent queue.
class DispatchQueue {
 public:
  DispatchQueue(std::string name, size_t workers);
  ~DispatchQueue();
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  static std::shared_ptr<DispatchQueue> serial(std::string name) {
    return std::make_shared<DispatchQueue>(std::move(name), 1);
  }
  static DispatchQueue& global();

  const std::string& name() const { return name_; }
  void async(std::function<void()> task);
  // Runs `task` on the queue and waits for it. Must not be called from the
  // queue's own worker of a serial queue.
  void sync(const std::function<void()>& task);
  // Blocks until every task queued so far has finished.
  void drain();
  bool isCurrent() const;

 private:
  void work();

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  struct Task {
    std::function<void()> work;
    Activity::Token queued;  // from `async` until the work has run
  };
  std::deque<Task> tasks_;
  size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace mirevo::sys
