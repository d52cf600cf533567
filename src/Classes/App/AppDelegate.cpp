/*
 * Runs the application's launch sequence and its lifetime events. It relays reachability as "work"
 * or "fail" notices and drives the device-position pipeline: a map view yields coordinates, a
 * geocoder request turns them into a place, AddressManager stores it and an "address over" notice
 * announces the outcome. gpsGeneration_ ties each timeout and geocoder reply to the getGps attempt
 * that started it, so superseded ones are dropped. _connectNum limits a request to one success
 * notice. Push registration, analytics start and the bar appearances are also set up here.
 */
#include "Classes/App/AppDelegate.h"

#include <any>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/ExceptionManager.h"
#include "Classes/App/GeocoderReply.h"
#include "Classes/Address/GPSLocation.h"
#include "Classes/Home/FirstStartApp.h"
#include "Classes/App/LaunchViewController.h"
#include "Classes/App/MessageManager.h"
#include "Classes/App/StatisticsHooks.h"
#include "Classes/App/UpdateVersionManager.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/UserManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/ScrLoop.h"
#include "Common/UIColorQZCategory.h"
#include "Common/UITools.h"
#include "Common/XHTMLOutline.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/HttpClientStartup.h"
#include "platform/sys/Log.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Screen.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "statistics/ZIZozo.h"

namespace mirevo {

// Each setting holds its default as text and is read with strtod where a number is needed.
const sys::Setting kSplashDelay{"SPLASH_DELAY", "1.5"};
const sys::Setting kPushAppId{"PUSH_APP_ID", "10021"};
const sys::Setting kDevelopPageUrl{"DEVELOP_PAGE_URL", "https://192.168.1.10/develop"};
const sys::Setting kLocatingTimeout{"LOCATING_TIMEOUT", "30"};

namespace {

constexpr const char* kAppDelegateComponent = "AppDelegate";
constexpr const char* kLocatingKey = "locating";

// "%f" gives six decimals; 31.2 becomes "31.200000".
std::string degreesText(double degrees) {
  char text[48];
  std::snprintf(text, sizeof text, "%f", degrees);
  return text;
}

// Text that is not a number reads as 0.
double secondsSetting(const sys::Setting& setting) {
  return std::strtod(setting.value().c_str(), nullptr);
}

bool reachable(const sys::Reachability& monitor) {
  // Any status other than NotReachable counts as reachable.
  return monitor.currentReachabilityStatus() != sys::NetworkStatus::NotReachable;
}

void showAlert(const std::string& title, const std::string& message, const std::string& button) {
  ui::AlertView::make(title, message, {}, button)->show();
}

}  // namespace

RemoteNotificationAlert remoteNotificationAlert(const Json& payload) {
  // The default title stays unless "title" is a non-empty string. The message is taken from
  // aps.alert only when it is a string, so an object alert leaves the message empty.
  RemoteNotificationAlert alert{"消息推送", ""};
  const Json& title = valueForKey(payload, "title");
  if (commonUtilityTable.isNonEmptyString(title)) alert.title = title.get<std::string>();
  const Json& message = valueForKey(valueForKey(payload, "aps"), "alert");
  if (message.is_string()) alert.message = message.get<std::string>();
  return alert;
}

std::string networkStatusRelay(bool senderReachable, const std::function<bool()>& internetReachable,
                               const std::function<bool()>& wifiReachable) {
  // The checks short-circuit: internet is asked only when the sender is unreachable, and Wi-Fi
  // only when both fail.
  return senderReachable || internetReachable() || wifiReachable() ? "work" : "fail";
}

std::string launchImageName(double screenHeight) {
  // Only heights above 480 get the tall image; exactly 480 gets "Default.png".
  return screenHeight > 480 ? "Default-568h.png" : "Default.png";
}

std::string hostOfAddress(const std::string& address) {
  // The host starts after "://", or at 0 when there is no scheme, and ends at the first ':', '/',
  // '?' or '#'. For example, "h:80/p" gives "h".
  auto start = address.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const auto end = address.find_first_of(":/?#", start);
  return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  // The result is null when the application has no delegate or the delegate is another type.
  return std::dynamic_pointer_cast<AppDelegate>(
      ui::Application::sharedApplication().delegate.lock());
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() {
  // Cancels the locating timeout keyed to this object and any geocoder request still running, so
  // neither calls back into a destroyed delegate.
  sys::RunLoop::main().cancelPerforms(this);
  if (geocoderRequest_) sys::HttpClient::shared().cancel(*geocoderRequest_);
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const Json&) {
  // The HTTP client's user agent is set before the version check and the login step below send
  // anything.
  installPlatformLinks();
  // 1. No device position is known yet.
  auto& delivery = AddressManager::sharedAddressManager();
  delivery.gpsLatitude = "";
  delivery.gpsAddress = "";
  delivery.gpsLontitude = "";
  delivery.gpsAreaName = "";
  delivery.poiAddress = "";
  // 2-3. Reachability, relayed as "netStatusChange".
  observeReachability();
  // 4. The start-up location decision is created here, before anything can
  // post what it observes (the home tab's road).
  FirstStartApp::shareInstance();
  // 5. Crash capture, and the report an earlier run left.
  ExceptionManager::sharedExceptionManager().QZUncaughtExceptionHandler();
  // 6.
  muData.clear();
  // 7-9. The launch image while start-up goes on.
  holdLaunchImage();
  // 10.
  window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  // 11. A stored login, and the login library's online report.
  auto& user = UserManager::sharedUserManager();
  user.checkSdkAutoLogin();
  // The login service is told 1 at launch, 2 on becoming active and 3 on entering the background.
  user.loginService()->reportOnlineType(1);
  // 12-13.
  initNavgationBarStyle();
  initTabbarStyle();
  registerPushNotification();
  // 14-16.
  navController =
      ui::NavigationController::withRootViewController(std::make_shared<LaunchViewController>());
  // The check result is only logged.
  UpdateVersionManager::sharedUpdateVersionManager().checkVersionWithCompletion(
      [](bool needsUpdate) {
        if (needsUpdate) sys::Log::info(kAppDelegateComponent, "需要更新:1");
      });
  initQZQTA();
  // 17. Loading the launch screen goes on to the tutorial or the tab bar.
  window->setRootViewController(navController);
  window->setBackgroundColor(ui::Color::whiteColor());
  window->makeKeyAndVisible();
  return true;
}

void AppDelegate::installPlatformLinks() {
  sys::prepareSharedHttpClient(
      [userAgent = BrisaNetWorkBase::userAgent()](sys::HttpClient& client) { client.setDefaultUserAgent(userAgent); });
  ZIZozo::setAlertPresenter(
      [](const ZRPAlert& alert) { showAlert(alert.title, alert.message, alert.buttonTitle); });
  // The common views' clicks (banners), recorded as a view's own clicks are,
  // on one queue of their own.
  ScrLoop::setClickRecorder(
      [queue = std::make_shared<sys::OperationQueue>("com.mirevo.view.common")](
          const ui::View& view, const CommonViewClick& click) {
        handOverRecord(queue.get(), kClickRecord,
                       clickRecord(nowTimeStamp(), currentRecordUid(), RecordPositions::current(),
                                   view.className(),
                                   ClickArguments{click.pageParam, click.eventId, click.eventFunc,
                                                  std::nullopt, click.nextPageName,
                                                  click.nextPageParam, std::nullopt, std::nullopt}));
      });
  // The web pages' titles and links, for the screen dump and link clicks.
  ui::WebView::setOutlineReader(readXHTMLOutline);
}

void AppDelegate::observeReachability() {
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<AppDelegate> weak = weak_from_this();
  // The observer is registered before any notifier starts, so the first change notices are not
  // missed.
  reachabilityObserver_ = sys::ScopedObserver(
      center,
      center.addObserver(sys::kReachabilityChangedNotification, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->reachabilityChanged(n);
      }));
  // The host monitor watches the gateway host taken from its setting. All three monitors are kept
  // as members.
  hostReach_ =
      sys::Reachability::reachabilityWithHostName(hostOfAddress(kProductGatewayUrl.value()));
  hostReach_->startNotifier();
  interReach_ = sys::Reachability::reachabilityForInternetConnection();
  interReach_->startNotifier();
  wifiReach_ = sys::Reachability::reachabilityForLocalWiFi();
  wifiReach_->startNotifier();
}

void AppDelegate::holdLaunchImage() {
  const auto bounds = ui::Screen::main().bounds();
  window = std::make_shared<ui::Window>(bounds);
  window->setBackgroundColor(
      ui::Color::withPatternImage(ui::Image::named(launchImageName(bounds.size.height))));
  ui::Application::sharedApplication().setStatusBarHidden(false);
  // The system holds its own launch image meanwhile; the wait is a setting
  // (tests and the terminal driver may shorten it).
  const double seconds = std::strtod(kSplashDelay.value().c_str(), nullptr);
  // The main thread sleeps for this delay. The setting "1.5" waits 1.5 seconds, "30" is capped at
  // 10, and zero, negative or non-numeric text skips the wait.
  if (seconds > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 10.0)));
}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {
  UserManager::sharedUserManager().loginService()->reportOnlineType(2);
}

void AppDelegate::applicationDidEnterBackground(ui::Application&) {
  UserManager::sharedUserManager().loginService()->reportOnlineType(3);
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {
  UpdateVersionManager::sharedUpdateVersionManager().checkVersionWithCompletion(
      [](bool needsUpdate) {
        if (needsUpdate) sys::Log::info(kAppDelegateComponent, "需要更新:1");
      });
}

void AppDelegate::reachabilityChanged(const sys::Notification& notification) {
  // A notice whose object is not a Reachability pointer, or is null, counts as an unreachable
  // sender. The fallback then asks fresh internet and Wi-Fi monitors.
  const auto* sender = std::any_cast<std::shared_ptr<sys::Reachability>>(&notification.object);
  const bool senderReachable = sender && *sender && reachable(**sender);
  const std::string status = networkStatusRelay(
      senderReachable,
      [] { return reachable(*sys::Reachability::reachabilityForInternetConnection()); },
      [] { return reachable(*sys::Reachability::reachabilityForLocalWiFi()); });
  // The payload is the text "work" or "fail", which isNetworkLost reads.
  sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, status);
}

// ---------------------------------------------------------------- device position

void AppDelegate::getGps() {
  // False marks the lookup as pending. locatingFailed, connectionDidFailWithError and
  // connectionDidFinishLoading set it back to true.
  AddressManager::sharedAddressManager().isGetAddress = false;
  // A new attempt supersedes the running one: its map view and its
  // geocoder request go, and nothing of it is announced.
  ++gpsGeneration_;
  sys::RunLoop::main().cancelPerform(this, kLocatingKey);
  if (geocoderRequest_) sys::HttpClient::shared().cancel(*geocoderRequest_);
  geocoderRequest_.reset();
  if (mapView) {
    mapView->delegate.reset();
    mapView->setShowsUserLocation(false);
    mapView->removeFromSuperview();
  }
  // The map view has an empty frame. Showing the user location is what starts position updates.
  mapView = std::make_shared<ui::MapView>(ui::Rect{});
  mapView->delegate = std::static_pointer_cast<ui::MapViewDelegate>(shared_from_this());
  if (window) window->addSubview(mapView);
  mapView->setShowsUserLocation(true);
  // Silence is a failure: without it a decision waiting for this attempt
  // would wait for ever.
  sys::RunLoop::main().performAfter(
      this, kLocatingKey, sys::Seconds(secondsSetting(kLocatingTimeout)),
      [weak = weak_from_this(), generation = gpsGeneration_] {
        auto self = weak.lock();
        // A timer from a superseded attempt, or one firing after the map view was already torn
        // down, does nothing.
        if (!self || self->gpsGeneration_ != generation || !self->mapView) return;
        self->mapView->delegate.reset();
        self->mapView->setShowsUserLocation(false);
        self->mapView->removeFromSuperview();
        self->mapView.reset();
        self->locatingFailed();
      });
}

void AppDelegate::didUpdateUserLocation(ui::MapView& map, const ui::UserLocation& location) {
  // Updates from a replaced map view, or without a location, are ignored.
  if (&map != mapView.get() || !location.location) return;
  sys::RunLoop::main().cancelPerform(this, kLocatingKey);
  const auto coordinate = location.coordinate();
  auto& delivery = AddressManager::sharedAddressManager();
  // The stored position keeps double precision, while the geocoder below receives the coordinates
  // narrowed to float.
  delivery.gpsLatitude = degreesText(coordinate.latitude);
  delivery.gpsLontitude = degreesText(coordinate.longitude);
  AccountManager::shareInstance().isGps = true;
  updateAddressInfoWith(static_cast<float>(coordinate.longitude), static_cast<float>(coordinate.latitude));
}

void AppDelegate::didFailToLocateUserWithError(ui::MapView& map, const sys::Error&) {
  if (&map != mapView.get()) return;
  sys::RunLoop::main().cancelPerform(this, kLocatingKey);
  locatingFailed();
}

void AppDelegate::locatingFailed() {
  auto& delivery = AddressManager::sharedAddressManager();
  delivery.isGetAddress = true;
  delivery.gpsAddress = "";
  delivery.poiAddress = "";
  announceAddressOver(false);
}

void AppDelegate::updateAddressInfoWith(float longitude, float latitude) {
  // Only the first position counts.
  if (mapView) {
    // Once the map view is gone, later updates from it fail the check in didUpdateUserLocation.
    mapView->delegate.reset();
    mapView->setShowsUserLocation(false);
    mapView->removeFromSuperview();
    mapView.reset();
  }
  // geocoderUrl takes latitude first, although this method takes longitude first.
  requestAddressLocationWith(geocoderUrl(latitude, longitude), longitude, latitude);
}

void AppDelegate::requestAddressLocationWith(const std::string& url, float, float) {
  muData.clear();
  // The buffer and the success counter are reset for each request, so every request can announce
  // success once.
  _connectNum = 0;
  sys::HttpRequest request;
  request.method = "GET";
  request.url = url;
  request.timeout = sys::Seconds(secondsSetting(kGeocoderTimeout));
  // The address holds the service key and the position.
  request.carriesSecrets = true;
  geocoderRequest_ = sys::HttpClient::shared().send(
      std::move(request), [weak = weak_from_this(), generation = gpsGeneration_](const sys::HttpResult& result) {
        auto self = weak.lock();
        if (!self || self->gpsGeneration_ != generation) return;
        // The handle is cleared before handling, so a later getGps does not cancel a request that
        // has already finished.
        self->geocoderRequest_.reset();
        if (!result.ok()) {
          self->connectionDidFailWithError(result.error());
          return;
        }
        self->muData = result.value().body;
        self->connectionDidFinishLoading();
      });
}

void AppDelegate::connectionDidFailWithError(const sys::Error&) {
  // Unlike locatingFailed, this path leaves gpsAddress and poiAddress as they were.
  AddressManager::sharedAddressManager().isGetAddress = true;
  announceAddressOver(false);
}

void AppDelegate::connectionDidFinishLoading() {
  const GeocoderReading reading = readGeocoderReplyText(muData);
  // An unusable reply takes the same failure path as a transport error.
  if (!reading.usable) {
    connectionDidFailWithError(sys::Error{"GeocoderErrorDomain", 1, "unusable reply"});
    return;
  }
  auto& delivery = AddressManager::sharedAddressManager();
  // A usable reply without a place still counts as success but keeps the previous address. A
  // missing area name becomes empty.
  if (reading.place) {
    delivery.gpsAddress = *reading.place;
    delivery.poiAddress = delivery.gpsAddress;
    delivery.gpsAreaName = reading.areaName.value_or("");
  }
  delivery.isGetAddress = true;
  // Only the first finished load of a request posts "success".
  if (_connectNum == 0) {
    _connectNum = 1;
    announceAddressOver(true);
  }
}

void AppDelegate::announceAddressOver(bool success) {
  sys::NotificationCenter::defaultCenter().post(kAddressOverNotification,
                                                std::string(success ? "success" : "fail"));
}

void AppDelegate::startGpsLocation() {
  // GPSLocation is created only once.
  if (!gpsLocation) gpsLocation = GPSLocation::create();
}

bool AppDelegate::shouldSelectViewController(ui::TabBarController&, ui::ViewController&) {
  return true;
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const Json& payload) {
  sys::Log::info(kAppDelegateComponent, "remote notification received");
  const auto alert = remoteNotificationAlert(payload);
  showAlert(alert.title, alert.message, "确认");
}

void AppDelegate::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Only button index 1 opens the develop page; every other button just closes the alert.
  if (buttonIndex == 1) ui::Application::sharedApplication().openURL(kDevelopPageUrl.value());
}

void AppDelegate::initNavgationBarStyle() {
  ui::Application::sharedApplication().statusBarStyle = ui::StatusBarStyle::Default;
  auto& bar = ui::Appearance::navigationBar();
  bar.barTintColor = ui::Color::rgb255(250, 248, 245);
  ui::TextAttributes title;
  title.foregroundColor = ui::Color::rgb255(138, 58, 82);
  title.shadow = ui::Shadow{ui::Color(0, 0, 0, 0.8), {0, 0}};
  title.font = ui::Font::named("HelveticaNeue-CondensedBlack", 16);
  bar.titleTextAttributes = title;
}

void AppDelegate::initTabbarStyle() {
  const auto plum = UITools::createImageWithColor(ui::Color::rgb255(138, 58, 82));
  auto& bar = ui::Appearance::tabBar();
  bar.backgroundImage = plum;
  // The plum image is also the selection indicator, made resizable with the given insets.
  bar.selectionIndicatorImage = plum.resizable({0, 1, 0, 0});
  auto& item = ui::Appearance::tabBarItem();
  ui::TextAttributes normal;
  normal.foregroundColor = UIColorQZCategory::colorWithHex("#cd6181");
  item.normalTitleAttributes = normal;
  ui::TextAttributes selected;
  selected.foregroundColor = ui::Color::whiteColor();
  item.selectedTitleAttributes = selected;
}

void AppDelegate::initQZQTA() {
  // The analytics user id is the account pin as it stands at launch.
  QZQTA::setAppUid(AccountManager::shareInstance().pin());
  QZQTA::setAppVersionBundle(sys::Bundle::mainBundle().version());
  QZQTA::setAppBuildVersion(sys::Bundle::mainBundle().shortVersion());
  QZQTA::setDebugMode(false);
  QZQTA::start(1);
  QZQTA::setAppChannel("apple_store");
}

void AppDelegate::registerPushNotification() {
  auto& application = ui::Application::sharedApplication();
  const unsigned types =
      ui::kRemoteNotificationBadge | ui::kRemoteNotificationSound | ui::kRemoteNotificationAlert;
  // The system version is parsed as a number: "8.1" and "10.3" take the newer registration, "7.1"
  // the older one.
  if (std::strtod(commonUtilityTable.systemVersionString().c_str(), nullptr) >= 8.0) {
    application.registerUserNotificationSettings(types);
    application.registerForRemoteNotifications();
  } else {
    application.registerForRemoteNotificationTypes(types);
  }
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                   const std::string& token) {
  if (token.empty()) return;
  const std::vector<uint8_t> bytes(token.begin(), token.end());
  const std::string text = ZIZozo::tokenText(bytes);
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  // The same token, registered successfully before: nothing to send.
  if (defaults.boolForKey(kPushRegisterSuccessKey) &&
      defaults.stringForKey(kPushDeviceTokenKey) == text)
    return;
  defaults.setString(kPushDeviceTokenKey, text);
  MessageManager::sharedMessageManager().registerDeviceToken(text);
  ZIZozo::ZRPRegisterToServer(
      bytes, kPushAppId.value(),
      [](const std::string&) { sys::Log::info(kAppDelegateComponent, "push service answered"); },
      [](const sys::Error& error) {
        sys::Log::error(kAppDelegateComponent,
                        "push service failed: " + error.domain + " " + std::to_string(error.code));
      });
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&,
                                                                   const sys::Error& error) {
  sys::Log::error(kAppDelegateComponent, "Failed to get token, error: " + error.domain + " " +
                                             std::to_string(error.code) + " " + error.message);
}

bool isNetworkLost(const sys::Notification& notification) {
  const auto* status = std::any_cast<std::string>(&notification.object);
  // Only the text "fail" counts as lost. A missing or non-text payload does not.
  return status && *status == "fail";
}

}  // namespace mirevo
