/*
 * Models the running application. It holds weak references to its windows and its delegate, and
 * records its lifecycle state, the URLs it opened and its notification registration. Each simulate
 * call changes state, tells the delegate if it still exists, and then posts the matching
 * notification on the default centre. Going to the background and terminating also flush the
 * stores within kStoreFlushLimit. A memory warning walks every live window's controller tree.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <functional>

#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/StoreWriter.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/UrlSyntax.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// Visits each controller, then its children, then what it presents, so the whole tree hears the
// warning.
void warnControllers(ViewController& vc) {
  vc.didReceiveMemoryWarning();
  for (const auto& child : vc.childViewControllers()) warnControllers(*child);
  if (auto presented = vc.presentedViewController()) warnControllers(*presented);
}

}  // namespace

Application& Application::sharedApplication() { return sys::Singleton<Application>::get(); }

// The windows are held only weakly, so freed ones are skipped here.
std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> out;
  for (const auto& w : windows_) {
    if (auto s = w.lock()) out.push_back(s);
  }
  return out;
}

void Application::registerWindow(const std::shared_ptr<Window>& window) {
  // Dead entries are pruned on each registration so the list does not keep growing.
  std::erase_if(windows_, [](const auto& w) { return w.expired(); });
  const bool known = std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.lock() == window; });
  if (!known) windows_.push_back(window);
  // The window is taken from its old place and appended, so registering it again marks it as
  // latest shown: [A, B] then registering A gives [B, A].
  std::erase_if(shownOrder_, [&](const auto& w) { return w.expired() || w.lock() == window; });
  shownOrder_.push_back(window);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
  // Registering first puts the key window in windows() and in the shown order too.
  registerWindow(window);
  keyWindow_ = window;
}

std::vector<std::shared_ptr<Window>> Application::visibleWindowsTopFirst() const {
  // The latest shown first; a higher level goes above, whenever it was shown.
  std::vector<std::shared_ptr<Window>> out;
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it) {
    auto w = it->lock();
    if (w && !w->isHidden()) out.push_back(std::move(w));
  }
  // The sort is stable, so windows of equal level keep their latest-first order, and a higher
  // level goes above whenever it was shown.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->windowLevel > b->windowLevel; });
  return out;
}

bool Application::canOpenURL(const std::string& url) const { return hasUrlScheme(url); }

bool Application::openURL(const std::string& url) {
  // Rejected addresses are neither recorded nor announced.
  if (!canOpenURL(url)) return false;
  opened_.push_back(url);
  // A phone leaves for the dialler or the store: whoever reads the screen is told.
  Announcements::shared().announce("open: " + url);
  return true;
}

void Application::registerForRemoteNotifications() { registered_ = true; }
void Application::registerForRemoteNotificationTypes(unsigned types) {
  types_ = types;
  registered_ = true;
}
void Application::registerUserNotificationSettings(unsigned types) {
  // This does not set registered_, so a device token still needs one of the two remote
  // registrations.
  types_ = types;
  if (auto d = delegate.lock()) d->didRegisterUserNotificationSettings(*this, types);
}

void Application::post(const char* name) { sys::NotificationCenter::defaultCenter().post(name); }

void Application::simulateLaunch(const Json& options) {
  // The delegate's result is ignored. Launch ends by becoming active, which posts its own
  // notification.
  if (auto d = delegate.lock()) d->didFinishLaunchingWithOptions(*this, options);
  post(kApplicationDidFinishLaunchingNotification);
  simulateBecomeActive();
}

void Application::simulateBecomeActive() {
  // The guard makes a repeated call a no-op, so the delegate and observers hear each transition
  // once.
  if (state_ == ApplicationState::Active) return;
  state_ = ApplicationState::Active;
  if (auto d = delegate.lock()) d->applicationDidBecomeActive(*this);
  post(kApplicationDidBecomeActiveNotification);
}

void Application::simulateResignActive() {
  if (state_ != ApplicationState::Active) return;
  state_ = ApplicationState::Inactive;
  if (auto d = delegate.lock()) d->applicationWillResignActive(*this);
  post(kApplicationWillResignActiveNotification);
}

void Application::simulateEnterBackground() {
  // An active application passes through Inactive first, so resign is told before background. From
  // Inactive this call does nothing.
  simulateResignActive();
  if (state_ == ApplicationState::Background) return;
  state_ = ApplicationState::Background;
  if (auto d = delegate.lock()) d->applicationDidEnterBackground(*this);
  post(kApplicationDidEnterBackgroundNotification);
  // A background application may be ended without warning.
  sys::StoreWriter::flushAll(kStoreFlushLimit);
}

void Application::simulateEnterForeground() {
  // Only a backgrounded application returns, via Inactive and then simulateBecomeActive.
  if (state_ != ApplicationState::Background) return;
  state_ = ApplicationState::Inactive;
  if (auto d = delegate.lock()) d->applicationWillEnterForeground(*this);
  post(kApplicationWillEnterForegroundNotification);
  simulateBecomeActive();
}

void Application::simulateMemoryWarning() {
  if (auto d = delegate.lock()) d->applicationDidReceiveMemoryWarning(*this);
  post(kApplicationDidReceiveMemoryWarningNotification);
  for (const auto& w : windows()) {
    if (auto root = w->rootViewController()) warnControllers(*root);
  }
}

void Application::simulateTerminate() {
  if (auto d = delegate.lock()) d->applicationWillTerminate(*this);
  post(kApplicationWillTerminateNotification);
  // The process ends next: what the stores hold must reach the disk first.
  sys::StoreWriter::flushAll(kStoreFlushLimit);
}

void Application::simulateDeviceToken(const std::string& tokenBytes) {
  if (!registered_) return;  // the platform hands a token only after registration
  if (auto d = delegate.lock()) d->didRegisterForRemoteNotificationsWithDeviceToken(*this, tokenBytes);
}

void Application::simulateRegistrationFailure(const sys::Error& error) {
  if (auto d = delegate.lock()) d->didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::simulateRemoteNotification(const Json& payload) {
  if (auto d = delegate.lock()) d->didReceiveRemoteNotification(*this, payload);
}

void Application::simulateLocalNotification(const Json& payload) {
  if (auto d = delegate.lock()) d->didReceiveLocalNotification(*this, payload);
}

}  // namespace mirevo::ui
