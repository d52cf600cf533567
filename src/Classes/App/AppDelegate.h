#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace mirevo {

class GPSLocation;

// How long start-up holds the launch image, in seconds (tests: 0).
extern const sys::Setting kSplashDelay;
// The push service's application id, five digits.
extern const sys::Setting kPushAppId;
// The development page of the unreached alert handler.
extern const sys::Setting kDevelopPageUrl;
// How long a locating attempt may wait for a position or a failure, in
// seconds; silence that long ends it as a failure.
extern const sys::Setting kLocatingTimeout;

// Posted with "work" or "fail" when reachability changes.
inline constexpr const char* kNetStatusChangeNotification = "netStatusChange";
// Whether a network-status notification tells that the network is lost.
bool isNetworkLost(const sys::Notification& notification);
// User defaults of the push-token registration.
inline constexpr const char* kPushDeviceTokenKey = "pushDeviceTokenKey";
inline constexpr const char* kPushRegisterSuccessKey = "kNotificationPushRegisterDeviceSuccess";

// The alert a received remote notification shows: "title" when it is a
// non-empty text, else "消息推送"; "aps"."alert" when it is a text, else no
// message.
struct RemoteNotificationAlert {
  std::string title;
  std::string message;
};
RemoteNotificationAlert remoteNotificationAlert(const Json& payload);

// The object of "netStatusChange" for a reachability change: "work" when
// the monitor that changed reports a reachable status, else when a fresh
// internet monitor does, else when a fresh Wi-Fi monitor does; "fail"
// otherwise. The fresh monitors are asked only as needed.
std::string networkStatusRelay(bool senderReachable, const std::function<bool()>& internetReachable,
                               const std::function<bool()>& wifiReachable);

// The picture the first window shows while start-up holds: "Default-568h.png"
// on a screen taller than 480 points, else "Default.png".
std::string launchImageName(double screenHeight);

// The host of a gateway address ("https://gw.host:8443/client?…" gives "gw.host").
std::string hostOfAddress(const std::string& address);

// The application delegate: runs start-up, relays reachability, tells the
// login library of the foreground and background, registers the push token
// and shows received notifications. Holds the application-wide objects
// other screens reach: the window, the tab bar, the hidden map view of the
// device-position search and the last screen shown.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::TabBarControllerDelegate,
                    public ui::AlertViewDelegate,
                    public ui::MapViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // The shared application's delegate, when it is an AppDelegate.
  static std::shared_ptr<AppDelegate> shared();

  AppDelegate();
  ~AppDelegate() override;

  // --- application-wide objects
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::NavigationController> navController;
  std::shared_ptr<ui::TabBarController> tabbarController;
  std::shared_ptr<BrisaNetWork> net_;
  // The device-position search's hidden map view and reverse-geocoder
  // reply (set by the start-up location road).
  std::shared_ptr<ui::MapView> mapView;
  std::string muData;
  // The location class's one instance, once something starts it (nothing
  // in the application does).
  std::shared_ptr<GPSLocation> gpsLocation;
  // The class name of the screen whose page view was recorded last.
  std::string lastViewController;

  // --- the platform's calls
  bool didFinishLaunchingWithOptions(ui::Application& application, const Json& options) override;
  void applicationDidBecomeActive(ui::Application& application) override;
  void applicationDidEnterBackground(ui::Application& application) override;
  void applicationWillEnterForeground(ui::Application& application) override;
  void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                        const std::string& token) override;
  void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application,
                                                        const sys::Error& error) override;
  void didReceiveRemoteNotification(ui::Application& application, const Json& payload) override;
  bool shouldSelectViewController(ui::TabBarController& tabs,
                                  ui::ViewController& controller) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  void reachabilityChanged(const sys::Notification& notification);

  // --- the device position and its place name (one attempt at a time: a
  // new one supersedes the running one, whose outcome is then dropped)
  void getGps();
  void didUpdateUserLocation(ui::MapView& map, const ui::UserLocation& location) override;
  void didFailToLocateUserWithError(ui::MapView& map, const sys::Error& error) override;
  void mapViewDidStopLocatingUser(ui::MapView&) override {}
  void updateAddressInfoWith(float longitude, float latitude);
  void requestAddressLocationWith(const std::string& url, float longitude, float latitude);
  void connectionDidFailWithError(const sys::Error& error);
  void connectionDidFinishLoading();
  // Creates the location class's instance (nothing calls it).
  void startGpsLocation();
  void initNavgationBarStyle();
  void initTabbarStyle();
  void initQZQTA();
  void registerPushNotification();

 private:
  // What start-up sets up before its own steps: the client's User-Agent
  // and the push client's alerts.
  void installPlatformLinks();
  void observeReachability();
  void holdLaunchImage();

  // The end of a locating attempt, "success" or "fail", posted at once.
  void locatingFailed();
  void announceAddressOver(bool success);

  sys::ScopedObserver reachabilityObserver_;
  uint64_t gpsGeneration_ = 0;
  int _connectNum = 0;
  std::optional<sys::HttpRequestId> geocoderRequest_;
  std::shared_ptr<sys::Reachability> hostReach_;
  std::shared_ptr<sys::Reachability> interReach_;
  std::shared_ptr<sys::Reachability> wifiReach_;
};

}  // namespace mirevo
