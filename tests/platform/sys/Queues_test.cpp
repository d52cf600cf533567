/*
 * Tests the queue types: DispatchQueue::serial runs tasks one at a time in submission order, sync
 * blocks until its task has run, and DispatchQueue::global() runs tasks side by side.
 * OperationQueue limits how many operations run at once. cancelAllOperations drops the operations
 * still queued, while a running one only sees isCancelled, and the queue accepts new work
 * afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sys/DispatchQueue.h"
#include "platform/sys/OperationQueue.h"

namespace mirevo::sys {
namespace {

using namespace std::chrono_literals;

TEST(DispatchQueue, SerialQueueRunsTasksOneAtATimeInOrder) {
  auto queue = DispatchQueue::serial("db");
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<int> overlap{0};
  for (int i = 0; i < 50; ++i) {
    queue->async([&, i] {
      // running counts the tasks inside the body, so any value above one means two tasks
      // overlapped.
      if (++running > 1) ++overlap;
      // order is not locked, which holds only because the queue never overlaps its tasks.
      order.push_back(i);
      --running;
    });
  }
  // Waits until all fifty tasks have run.
  queue->drain();
  EXPECT_EQ(overlap, 0);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(DispatchQueue, SyncReturnsAfterTheTaskRan) {
  auto queue = DispatchQueue::serial("s");
  int value = 0;
  queue->sync([&] { value = 7; });
  EXPECT_EQ(value, 7);
  // An inner sync on the queue that is already running it must not wait for itself.
  queue->sync([&] { queue->sync([&] { value = 8; }); });
  EXPECT_EQ(value, 8) << "a nested sync on the same queue runs inline";
}

TEST(DispatchQueue, GlobalQueueRunsTasksConcurrently) {
  std::promise<void> first;
  std::promise<void> second;
  DispatchQueue::global().async([&] {
    // The first task waits for the second, so it finishes only if both run at once.
    second.get_future().wait();  // would deadlock on a serial queue
    first.set_value();
  });
  DispatchQueue::global().async([&] { second.set_value(); });
  // Five seconds bounds the wait, so a queue that ran tasks one at a time fails instead of
  // hanging.
  EXPECT_EQ(first.get_future().wait_for(5s), std::future_status::ready);
}

TEST(OperationQueue, CancelAllDropsOnlyOperationsNotYetStarted) {
  // One operation at a time, so the two later ones stay queued behind running.
  OperationQueue queue("stats", 1);
  std::promise<void> release;
  auto gate = release.get_future().share();
  std::promise<void> started;
  std::atomic<bool> runningSawCancel{false};
  auto running = std::make_shared<Operation>([&](const Operation& self) {
    started.set_value();
    gate.wait();
    runningSawCancel = self.isCancelled();
  });
  queue.addOperation(running);
  std::atomic<int> laterRan{0};
  queue.addOperation([&] { ++laterRan; });
  queue.addOperation([&] { ++laterRan; });
  // Waits until running is inside its body, so the cancel finds it started and the others still
  // pending.
  started.get_future().wait();

  // Cancels while running is blocked on the gate; the release then lets it read its cancelled
  // flag.
  queue.cancelAllOperations();
  release.set_value();
  queue.waitUntilAllOperationsAreFinished();

  EXPECT_TRUE(running->isFinished());
  // The running operation finished and saw itself cancelled, and neither queued operation ran.
  EXPECT_TRUE(runningSawCancel);
  EXPECT_EQ(laterRan, 0);
  queue.addOperation([&] { ++laterRan; });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(laterRan, 1) << "the queue keeps working after a cancel";
}

TEST(OperationQueue, MaxConcurrencyIsRespected) {
  OperationQueue queue("two", 2);
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  for (int i = 0; i < 20; ++i) {
    queue.addOperation([&] {
      const int now = ++running;
      int seen = peak.load();
      // Raises peak to now if now is larger; a failed exchange reloads seen, and the loop tries
      // again.
      while (now > seen && !peak.compare_exchange_weak(seen, now)) {
      }
      // The pause keeps operations overlapping long enough for the limit to matter.
      std::this_thread::sleep_for(2ms);
      --running;
    });
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_LE(peak, 2);
  EXPECT_EQ(queue.name(), "two");
}

}  // namespace
}  // namespace mirevo::sys
