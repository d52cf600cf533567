/*
 * Tests the shared Application and the DriverConsole. Covered are the lifecycle order seen by the
 * delegate and the notification centre, push registration and delivery, and the stores reaching
 * disk on background and termination under slow or hanging disks. Also covered are opened URLs and
 * the terminal commands that drive the screen or replay application events. AppLog records each
 * delegate call as a string. The Application is a shared instance, so each test that needs a
 * delegate assigns its own.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include "platform/sys/Keychain.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/Button.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/StalledDisk.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::ui {
namespace {

// Tokens are logged by byte count only, and pushes by their aps.alert text.
class AppLog : public ApplicationDelegate {
 public:
  std::vector<std::string> log;
  bool didFinishLaunchingWithOptions(Application&, const Json&) override {
    log.push_back("launch");
    return true;
  }
  void applicationDidBecomeActive(Application&) override { log.push_back("active"); }
  void applicationWillResignActive(Application&) override { log.push_back("resign"); }
  void applicationDidEnterBackground(Application&) override { log.push_back("background"); }
  void applicationWillEnterForeground(Application&) override { log.push_back("foreground"); }
  void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& token) override {
    log.push_back("token " + std::to_string(token.size()));
  }
  void didFailToRegisterForRemoteNotificationsWithError(Application&, const sys::Error& e) override {
    log.push_back("no token " + e.message);
  }
  void didReceiveRemoteNotification(Application&, const Json& payload) override {
    // This assumes each payload in these tests carries aps.alert as a string.
    log.push_back("push " + payload["aps"]["alert"].get<std::string>());
  }
};

TEST(Application, LifecycleReachesTheDelegateAndTheNotificationCentreInOrder) {
  auto& app = Application::sharedApplication();
  auto d = std::make_shared<AppLog>();
  app.delegate = d;
  int actives = 0;
  auto token = sys::NotificationCenter::defaultCenter().addObserver(
      kApplicationDidBecomeActiveNotification, [&](const sys::Notification&) { ++actives; });
  // Launch gives launch then active. Background gives resign then background. Foreground gives
  // foreground then active.
  app.simulateLaunch();
  app.simulateEnterBackground();
  app.simulateEnterForeground();
  EXPECT_EQ(d->log, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active"}));
  EXPECT_EQ(actives, 2);
  // The observer's closure refers to a local counter, so it is removed before the test returns.
  sys::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(Application, PushTokenComesOnlyAfterRegistrationAndPayloadsAreDelivered) {
  auto& app = Application::sharedApplication();
  auto d = std::make_shared<AppLog>();
  app.delegate = d;
  // A token arriving before registerForRemoteNotifications reaches no delegate method.
  app.simulateDeviceToken(std::string(32, '\x01'));
  EXPECT_TRUE(d->log.empty());
  app.registerUserNotificationSettings(kRemoteNotificationBadge | kRemoteNotificationSound | kRemoteNotificationAlert);
  app.registerForRemoteNotifications();
  app.simulateDeviceToken(std::string(32, '\x01'));
  app.simulateRegistrationFailure({"", 3010, "no network"});
  app.simulateRemoteNotification(Json{{"aps", {{"alert", "您的订单已发货"}}}});
  EXPECT_EQ(d->log, (std::vector<std::string>{"token 32", "no token no network", "push 您的订单已发货"}));
  // The registered types read back as the OR of the three flags passed in.
  EXPECT_EQ(app.registeredNotificationTypes(), 7u);
}

// The process ends after the termination: what the stores were handed must
// be on disk by then, however slow the disk.
TEST(Application, TerminationWaitsForTheStoresWrites) {
  // Every disk write is held for 50 milliseconds while slowDisk lives.
  mirevo::testing::StalledDisk slowDisk(std::chrono::milliseconds(50));
  sys::UserDefaults::standardUserDefaults().setString("k", "v");
  sys::Keychain::shared().setPassword("s", "a", "secret");
  Application::sharedApplication().simulateTerminate();
  const auto folder = mirevo::testing::testDataDirectory();
  // Fresh store objects read the files from disk, so the check sees what was written, not a value
  // still held in memory.
  EXPECT_EQ(sys::UserDefaults(folder / sys::UserDefaults::kFileName).stringForKey("k"), "v");
  EXPECT_EQ(sys::Keychain(folder / sys::Keychain::kFileName).password("s", "a"), "secret");
}

// A phone may end a background application without warning: what the
// stores were handed is on disk once the application is in the background.
TEST(Application, EnteringTheBackgroundPutsTheStoresOnDisk) {
  mirevo::testing::StalledDisk slowDisk(std::chrono::milliseconds(50));
  sys::UserDefaults::standardUserDefaults().setString("k", "v");
  Application::sharedApplication().simulateEnterBackground();
  const auto folder = mirevo::testing::testDataDirectory();
  EXPECT_EQ(sys::UserDefaults(folder / sys::UserDefaults::kFileName).stringForKey("k"), "v");
}

// The system ends an application that takes too long to go to the
// background or to end: a disk that hangs holds it only up to a limit.
TEST(Application, AHangingDiskHoldsTheBackgroundAndTheEndOnlyUpToALimit) {
  // The disk hangs for 60 seconds, yet each event must return in under 30 seconds.
  const std::chrono::seconds hang(60);
  mirevo::testing::StalledDisk hangingDisk(hang);
  auto& app = Application::sharedApplication();
  app.simulateLaunch();
  struct Event {
    const char* what;
    std::function<void()> run;
  };
  const Event events[] = {
      {"entering the background", [&] { app.simulateEnterBackground(); }},
      {"the end", [&] { app.simulateTerminate(); }},
  };
  for (const auto& event : events) {
    // A new value before each event leaves a pending write that the event would otherwise wait on.
    sys::UserDefaults::standardUserDefaults().setString("k", event.what);
    EXPECT_LT(mirevo::testing::timeTaken(event.run), hang / 2) << event.what;
  }
}

// A phone leaves for the dialler or the store: the terminal is told.
TEST(Application, OpenedAddressesAreRecordedAndAnnounced) {
  std::vector<std::string> told;
  Announcements::shared().setListener([&](const std::string& line) { told.push_back(line); });
  auto& app = Application::sharedApplication();
  EXPECT_TRUE(app.openURL("tel://4006061234"));
  // Text without a scheme is refused and is neither recorded nor announced.
  EXPECT_FALSE(app.openURL("no scheme here"));
  EXPECT_TRUE(app.openURL("itms-apps://itunes.example/app/id1"));
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://4006061234", "itms-apps://itunes.example/app/id1"}));
  EXPECT_EQ(told, (std::vector<std::string>{"open: tel://4006061234", "open: itms-apps://itunes.example/app/id1"}));
  // The listener captures a local vector, so it is cleared before that vector goes away.
  Announcements::shared().setListener(nullptr);
}

class ConsoleTest : public testing::UiTest {};

TEST_F(ConsoleTest, TerminalCommandsDriveTheScreen) {
  auto label = std::make_shared<Label>(Rect{20, 100, 200, 30});
  label->setText("Mirevo 为你而来");
  rootView()->addSubview(label);
  int taps = 0;
  auto go = std::make_shared<Button>(Rect{20, 140, 100, 44});
  go->setTitle("开始");
  go->tag = 12;
  go->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  rootView()->addSubview(go);
  DriverConsole console(driver);
  // The dump shows label text in double quotes.
  EXPECT_NE(console.run("dump").find("\"Mirevo 为你而来\""), std::string::npos);
  EXPECT_EQ(console.run("tap 开始"), "ok");
  // "#12" matches by tag, while plain text matches a title. Each form taps the same button, so the
  // count reaches 2.
  EXPECT_EQ(console.run("tap #12"), "ok");
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(console.run("tap 没有"), "error: nothing visible matches 没有");
  EXPECT_EQ(console.run("advance 1.5"), "ok");
  EXPECT_EQ(console.run("fly"), "error: unknown command fly (try help)");
}

TEST_F(ConsoleTest, TerminalCommandsPlayTheApplicationsEvents) {
  auto& app = Application::sharedApplication();
  auto d = std::make_shared<AppLog>();
  app.delegate = d;
  app.simulateLaunch();
  DriverConsole console(driver);
  // Before registration, the console refuses a token rather than passing it on.
  EXPECT_EQ(console.run("token 0a0b"), "error: no registration for remote notifications");
  app.registerForRemoteNotifications();
  EXPECT_EQ(console.run("background"), "ok");
  EXPECT_EQ(console.run("active"), "ok");
  // Hex digits of either case are accepted. "0A0b0c" is three bytes, which logs "token 3".
  EXPECT_EQ(console.run("token 0A0b0c"), "ok");
  EXPECT_EQ(console.run("push {\"aps\":{\"alert\":\"到货了\"}}"), "ok");
  EXPECT_EQ(d->log, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active",
                                              "token 3", "push 到货了"}));
  struct Refused {
    const char* line;
    const char* answer;
  };
  // The refusals are odd-length hex, non-hex digits, JSON that is not an object, broken JSON and
  // an unknown crash kind. Each answers with its usage line.
  for (const auto& c : {Refused{"token 0a0", "error: token <hex>"},
                        Refused{"token zz", "error: token <hex>"},
                        Refused{"push [1]", "error: push <json>"},
                        Refused{"push {", "error: push <json>"},
                        Refused{"crash nothing", "error: crash <segv|abrt|fpe|bus|ill|pipe|exception>"}}) {
    EXPECT_EQ(console.run(c.line), c.answer) << c.line;
  }
  // The refused commands add nothing to the delegate log.
  EXPECT_EQ(d->log.size(), 8u);
}

}  // namespace
}  // namespace mirevo::ui
