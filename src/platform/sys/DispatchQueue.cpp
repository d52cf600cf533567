/*
 * Runs tasks on a fixed set of worker threads that pull from one FIFO deque under a mutex. `async`
 * appends a task with an activity token and wakes one worker, `work` runs it outside the lock, and
 * `drain` waits on a second condition for an empty deque with nothing running. The destructor
 * flags stopping and joins the workers once queued tasks are done.
 */
#include "platform/sys/DispatchQueue.h"

#include <algorithm>
#include <future>

namespace mirevo::sys {

DispatchQueue::DispatchQueue(std::string name, size_t workers) : name_(std::move(name)) {
  // Zero workers is raised to one.
  workers = std::max<size_t>(workers, 1);
  for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

DispatchQueue::~DispatchQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();  // the last reference was dropped by a task of this queue
    } else {
      t.join();
    }
  }
}

DispatchQueue& DispatchQueue::global() {
  // Lives for the whole process, like the platform's global queue.
  static DispatchQueue* queue =
      new DispatchQueue("global", std::max(4u, std::thread::hardware_concurrency()));
  return *queue;
}

void DispatchQueue::async(std::function<void()> task) {
  auto queued = Activity::shared().begin(Activity::Kind::QueueTask, "the queue " + name_);
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back({std::move(task), std::move(queued)});
  }
  wake_.notify_one();
}

void DispatchQueue::sync(const std::function<void()>& task) {
  // Runs inline on one of this queue's own workers, since waiting there for itself could block
  // forever.
  if (isCurrent()) {
    task();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  // Capturing by reference holds because this frame waits until the task has set the promise.
  async([&] {
    task();
    done.set_value();
  });
  finished.wait();
}

void DispatchQueue::drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && busy_ == 0; });
}

bool DispatchQueue::isCurrent() const {
  const auto self = std::this_thread::get_id();
  return std::any_of(threads_.begin(), threads_.end(),
                     [&](const std::thread& t) { return t.get_id() == self; });
}

void DispatchQueue::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // Queued work still runs on shutdown: nothing accepted is dropped.
    if (tasks_.empty()) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Raised before the lock is dropped, so `drain` never sees an empty deque and zero busy while
    // this task is still to run.
    ++busy_;
    lock.unlock();
    {
      const Activity::TaskOnThisThread running(task.queued);
      task.work();
      // The callable and its captures are destroyed while the task still counts as running on this
      // thread.
      task.work = nullptr;
    }
    task.queued.end();
    lock.lock();
    --busy_;
    if (tasks_.empty() && busy_ == 0) idle_.notify_all();
  }
}

}  // namespace mirevo::sys
