/*
 * Runs the in-app web page controller. `loadView` builds a full-screen web view above a
 * fixed-height toolbar. `viewDidLoad` wires the web view's delegate and then starts the first
 * load. `viewWillAppear` swaps in a custom back button for cashier and agreement pages. While
 * `isJsTransfer` is set, every navigation passes through `shouldStartLoadWithRequest`, which logs
 * a trimmed address and matches the two payment result prefixes. Toolbar taps drive the web view
 * history and then refresh which arrows are enabled.
 */
#include "Classes/App/WebViewController.h"

#include "Classes/App/AppDelegate.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

const sys::Setting kPaymentSuccessUrl{"PAYMENT_SUCCESS_URL", "http://payresult.mirevo.com/success"};
const sys::Setting kPaymentFailureUrl{"PAYMENT_FAILURE_URL", "http://payresult.mirevo.com/failure"};

namespace {

// The web view takes the screen height minus this; the toolbar fills the strip left below it.
constexpr double kToolbarHeight = 44;
// Index of the tab that `leaveToOrders` selects in the app's tab bar controller.
constexpr size_t kOrdersTab = 1;

}  // namespace

// The toolbar stays clear of the tab bar, where one shows.
WebViewController::WebViewController() { edgesForExtendedLayout = ui::kRectEdgeNone; }

// Sizes come from the main screen's bounds, not from any parent view.
void WebViewController::loadView() {
  const auto bounds = ui::Screen::main().bounds();
  auto root = std::make_shared<ui::View>(bounds);
  // For example, a 568-point-high screen gives a 524-point web view and a toolbar whose top is at
  // y 524.
  const double webHeight = bounds.size.height - kToolbarHeight;
  webView = std::make_shared<ui::WebView>(ui::Rect{0, 0, bounds.size.width, webHeight});
  webView->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  root->addSubview(webView);

  toolbar_ =
      std::make_shared<ui::Toolbar>(ui::Rect{0, webHeight, bounds.size.width, kToolbarHeight});
  // A flexible top margin keeps the toolbar pinned to the bottom edge when the root view is
  // resized.
  toolbar_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleTopMargin;
  const auto self = this->self<WebViewController>();
  // Each button's target is this controller, taken through the `self` handle. The lambda captures
  // it by reference and is only called within this method.
  const auto item = [&self](const char* title, void (WebViewController::*action)()) {
    auto button = ui::BarButtonItem::withTitle(title);
    button->setTarget(self, action);
    return button;
  };
  backBtn = item("后退", &WebViewController::back);
  forwardBtn = item("前进", &WebViewController::forward);
  stopBtn = item("停止", &WebViewController::stop);
  reloadBtn = item("刷新", &WebViewController::reload);
  // A flexible space goes between each pair of buttons so the four spread across the toolbar
  // width.
  const auto space = [] {
    return ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
  };
  toolbar_->setItems({backBtn, space(), forwardBtn, space(), stopBtn, space(), reloadBtn});
  root->addSubview(toolbar_);
  setView(root);
}

void WebViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The delegate is set before the first `loadRequest`, so the initial page also passes through
  // `shouldStartLoadWithRequest`.
  webView->delegate = std::static_pointer_cast<ui::WebViewDelegate>(self<WebViewController>());
  // An empty `url` loads nothing. If `withURL` yields nothing, the load is skipped as well.
  if (!url.empty()) {
    if (const auto request = ui::URLRequest::withURL(url)) webView->loadRequest(*request);
  }
  webView->scrollView()->decelerationRate = ui::ScrollView::kDecelerationRateNormal;
}

void WebViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Only the cashier and the agreement-from-login pages replace the default back button, so that
  // `backDown` decides where leaving goes.
  if (isCheckWeb || isRegWeb) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(kDefaultBackImage));
    button->setFrame({0, 0, 22, 44});
    button->addTarget(self<WebViewController>(), &WebViewController::backDown,
                      ui::kControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(button));
  }
  // Applied on every appearance without animation, so the bar's visibility follows this page's
  // `isHiddenNav`.
  if (auto navigation = navigationController())
    navigation->setNavigationBarHidden(isHiddenNav, false);
}

void WebViewController::leaveToOrders() {
  // The tab is switched only when the app delegate and its tab bar controller both exist. The pop
  // below happens either way.
  if (const auto app = AppDelegate::shared(); app && app->tabbarController) {
    app->tabbarController->setSelectedIndex(kOrdersTab);
  }
  if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
}

void WebViewController::backDown() {
  // `keep` holds this controller while popping may drop other references to it. The navigation
  // controller is read before anything is popped.
  const auto keep = self<WebViewController>();
  const auto navigation = navigationController();
  // If both flags are set, both branches run.
  if (isCheckWeb) leaveToOrders();
  if (isRegWeb) {
    if (auto listener = delegate.lock()) listener->fromReg();
    if (navigation) navigation->popViewControllerAnimated(true);
  }
}

void WebViewController::back() {
  if (webView->canGoBack()) webView->goBack();
  updateToolbarItems();
}

void WebViewController::forward() {
  if (webView->canGoForward()) webView->goForward();
  updateToolbarItems();
}

void WebViewController::stop() {
  webView->stopLoading();
  updateToolbarItems();
}

void WebViewController::reload() {
  webView->reload();
  updateToolbarItems();
}

// Only the back and forward arrows follow the history; stop and reload stay as they are.
void WebViewController::updateToolbarItems() {
  backBtn->setEnabled(webView->canGoBack());
  forwardBtn->setEnabled(webView->canGoForward());
}

std::string WebViewController::loggedAddress(const std::string& address) {
  const size_t schemeEnd = address.find("://");
  // Without "://", the text is cut at the first '?', '#' or ':'. For example, "page.html?a=1"
  // becomes "page.html".
  if (schemeEnd == std::string::npos) return address.substr(0, address.find_first_of("?#:"));
  const size_t hostStart = schemeEnd + 3;
  const size_t pathStart = address.find_first_of("/?#", hostStart);
  std::string host = address.substr(
      hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  // Credentials before the host stay out too.
  if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  std::string path;
  if (pathStart != std::string::npos && address[pathStart] == '/') {
    const size_t pathEnd = address.find_first_of("?#", pathStart);
    path = address.substr(pathStart,
                          pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
  }
  return address.substr(0, hostStart) + host + path;
}

bool WebViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request,
                                                   ui::WebViewNavigationType) {
  // Unwatched pages load without logging or matching.
  if (!isJsTransfer) return true;
  const std::string& address = request.absoluteString();
  sys::Log::info("WebViewController", "load " + loggedAddress(address));
  // A plain prefix test, letter case included.
  if (address.starts_with(kPaymentSuccessUrl.value())) {
    // On success, only this stack pops to its root, with animation; the tab is not changed.
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
  }
  if (address.starts_with(kPaymentFailureUrl.value())) leaveToOrders();
  return true;
}

}  // namespace mirevo
