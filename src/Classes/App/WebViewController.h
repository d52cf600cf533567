#pragma once

#include <memory>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "platform/sys/Settings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"

namespace mirevo {

// The payment service's result pages: a cashier load beginning with one of
// them leaves the cashier.
extern const sys::Setting kPaymentSuccessUrl;
extern const sys::Setting kPaymentFailureUrl;

// Told when the agreement page opened from a login form is left.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual void fromReg() = 0;
};

// The in-app web page: the web cashier, the user agreement and banner
// pages. Watching its loads (`isJsTransfer`), a load of the payment-success
// address returns its stack to the root; one of the failure address selects
// the orders tab and returns its stack to the root; both loads go ahead.
class WebViewController : public BaseViewController, public ui::WebViewDelegate {
 public:
  WebViewController();

  std::string url;
  std::shared_ptr<ui::WebView> webView;
  std::shared_ptr<ui::BarButtonItem> backBtn;
  std::shared_ptr<ui::BarButtonItem> forwardBtn;
  std::shared_ptr<ui::BarButtonItem> stopBtn;
  std::shared_ptr<ui::BarButtonItem> reloadBtn;
  int showMode = 0;
  bool isHiddenNav = false;
  bool isJsTransfer = false;
  // The cashier: the back button leaves to the orders tab.
  bool isCheckWeb = false;
  // The agreement from a login form: the back button tells the delegate.
  bool isRegWeb = false;
  std::weak_ptr<mirevo::WebViewDelegate> delegate;

  // The page, with the web view above a toolbar of back, forward, stop and
  // reload.
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void backDown();
  void back();
  void forward();
  void stop();
  void reload();

  // What the log shows of a load address: its scheme, host and path only,
  // for a cashier address carries the signed payment in its query.
  static std::string loggedAddress(const std::string& address);

  bool shouldStartLoadWithRequest(ui::WebView& view, const ui::URLRequest& request,
                                  ui::WebViewNavigationType type) override;

 private:
  void updateToolbarItems();
  // Selects the orders tab and returns this page's stack to its root.
  void leaveToOrders();
  std::shared_ptr<ui::Toolbar> toolbar_;
};

}  // namespace mirevo
