#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"
#include "platform/ui/Responder.h"

namespace mirevo::ui {

class Application;
class ViewController;
class Window;

// Names of the application's notifications (posted on the default
// notification centre, object none).
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

// Remote-notification types.
enum RemoteNotificationType : unsigned {
  kRemoteNotificationBadge = 1 << 0,
  kRemoteNotificationSound = 1 << 1,
  kRemoteNotificationAlert = 1 << 2,
};

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

// The application delegate. Operations are named after the platform's with
// the leading sender keyword dropped (`application:didFinishLaunching…` is
// `didFinishLaunchingWithOptions`); all do nothing by default.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application&, const Json&) { return true; }
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationDidReceiveMemoryWarning(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  // The token as bytes.
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string&) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const sys::Error&) {}
  virtual void didRegisterUserNotificationSettings(Application&, unsigned) {}
  virtual void didReceiveRemoteNotification(Application&, const Json&) {}
  virtual void didReceiveLocalNotification(Application&, const Json&) {}
};

// The running application: its windows, its delegate, its state, the
// addresses it asked to open and its remote-notification registration. The
// platform's events (launch, becoming active, a push token, a notification)
// are played by calling the `simulate…` operations.
class Application : public Responder {
 public:
  static Application& sharedApplication();

  // How long going to the background or ending waits for the stores'
  // writes. The system ends an application that holds either hand-over for
  // more than a few seconds: a disk that hangs must not take the application
  // down with it, and what is still unwritten is lost either way.
  static constexpr std::chrono::milliseconds kStoreFlushLimit{3000};

  std::weak_ptr<ApplicationDelegate> delegate;

  // --- windows
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  void registerWindow(const std::shared_ptr<Window>& window);
  void setKeyWindow(const std::shared_ptr<Window>& window);
  // Visible windows from the topmost down (by level, then most recent).
  std::vector<std::shared_ptr<Window>> visibleWindowsTopFirst() const;

  // --- state
  ApplicationState applicationState() const { return state_; }
  bool statusBarHidden = false;
  StatusBarStyle statusBarStyle = StatusBarStyle::Default;
  bool networkActivityIndicatorVisible = false;
  int applicationIconBadgeNumber = 0;
  void setStatusBarHidden(bool hidden, bool animated = false) {
    (void)animated;
    statusBarHidden = hidden;
  }
  // 20 points while the status bar shows, else 0.
  double statusBarHeight() const { return statusBarHidden ? 0 : 20; }

  // --- addresses
  // Records the address and announces it ("open: tel://…"); true when it
  // has a scheme ("tel://…", "https://…").
  bool openURL(const std::string& url);
  bool canOpenURL(const std::string& url) const;
  const std::vector<std::string>& openedURLs() const { return opened_; }

  // --- remote notifications
  void registerForRemoteNotifications();
  void registerForRemoteNotificationTypes(unsigned types);
  void registerUserNotificationSettings(unsigned types);
  bool isRegisteredForRemoteNotifications() const { return registered_; }
  unsigned registeredNotificationTypes() const { return types_; }

  // --- events the platform would deliver
  void simulateLaunch(const Json& options = Json::object());
  void simulateBecomeActive();
  void simulateResignActive();
  // Tells the delegate and the observers, then waits for the stores' writes
  // (up to `kStoreFlushLimit`): the application may be ended in the
  // background without warning.
  void simulateEnterBackground();
  void simulateEnterForeground();
  void simulateMemoryWarning();
  // Tells the delegate and the observers, then waits for the stores' writes
  // (up to `kStoreFlushLimit`).
  void simulateTerminate();
  void simulateDeviceToken(const std::string& tokenBytes);
  void simulateRegistrationFailure(const sys::Error& error);
  void simulateRemoteNotification(const Json& payload);
  void simulateLocalNotification(const Json& payload);

 private:
  void post(const char* name);
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  ApplicationState state_ = ApplicationState::Inactive;
  std::vector<std::string> opened_;
  bool registered_ = false;
  unsigned types_ = 0;
  // Windows in the order they were last shown, the latest last.
  std::vector<std::weak_ptr<Window>> shownOrder_;
};

}  // namespace mirevo::ui
