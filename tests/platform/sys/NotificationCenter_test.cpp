/*
 * Tests NotificationCenter::defaultCenter(): observers registered per name as closures, and posts
 * that carry an object as std::any and a Json userInfo. Observers run in registration order, one
 * registered twice runs twice, and one removed during a post is skipped. An observer can be
 * removed by its token, by a ScopedObserver or by the destruction of its owner. A ScopedObserver
 * must stay harmless after the default centre is dropped.
 */
#include "platform/sys/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sys/Singleton.h"
#include <vector>

namespace mirevo::sys {
namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  NotificationCenter& center = NotificationCenter::defaultCenter();
  std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderAndDuplicatesTwice) {
  // Builds an observer that appends the given name to calls; the name is captured by value, and
  // calls is reached through the fixture.
  auto handler = [&](const char* who) {
    return [&, who](const Notification&) { calls.emplace_back(who); };
  };
  center.addObserver("netStatusChange", handler("first"));
  center.addObserver("netStatusChange", handler("second"));
  center.addObserver("netStatusChange", handler("first"));
  center.addObserver("other", handler("other"));
  center.post("netStatusChange", std::string("work"));
  // Only observers of the posted name run, in the order they were added, and the duplicate first
  // runs again.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(NotificationCenterTest, CarriesObjectAndUserInfo) {
  std::string object;
  Json info;
  center.addObserver("ExceptionNotification", [&](const Notification& n) {
    // The object comes back through std::any_cast with the type it was posted as, here
    // std::string.
    object = std::any_cast<std::string>(n.object);
    info = n.userInfo;
  });
  center.post("ExceptionNotification", std::string("fail"), Json{{"data", "boom"}});
  EXPECT_EQ(object, "fail");
  EXPECT_EQ(info["data"], "boom");
}

TEST_F(NotificationCenterTest, RemovalByTokenByScopeAndByOwnerDestruction) {
  int count = 0;
  auto token = center.addObserver("n", [&](const Notification&) { ++count; });
  // Removed by its token before any post.
  center.removeObserver(token);
  {
    // Removed when scoped goes out of scope at the end of this block.
    ScopedObserver scoped(center, center.addObserver("n", [&](const Notification&) { ++count; }));
  }
  auto owner = std::make_shared<int>(1);
  // Tied to owner, so it runs only while owner lives.
  center.addObserver(owner, "n", [&](const Notification&) { ++count; });
  center.post("n");
  // Only the owner-bound observer ran.
  EXPECT_EQ(count, 1);
  owner.reset();
  center.post("n");
  EXPECT_EQ(count, 1);
  // Once the owner is gone, the observer neither runs nor is counted.
  EXPECT_EQ(center.observerCount("n"), 0u);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled) {
  ObserverToken second = 0;
  int secondCalls = 0;
  // The first observer removes the second during the same post; second is read when the post runs,
  // after it has been assigned below.
  center.addObserver("n", [&](const Notification&) { center.removeObserver(second); });
  second = center.addObserver("n", [&](const Notification&) { ++secondCalls; });
  center.post("n");
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(NotificationCenterTest, ScopedObserverMayOutliveTheCentre) {
  auto scoped = std::make_unique<ScopedObserver>(
      center, center.addObserver("n", [](const Notification&) {}));
  // Drops the default centre while scoped still refers to it.
  resetSingletonsForTesting();
  scoped.reset();  // must not touch the dropped centre
  // The new default centre starts with no observers of n.
  EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("n"), 0u);
}

}  // namespace
}  // namespace mirevo::sys
