#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseUIView.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/BackView.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The public host whose reachability decides whether a code is asked for.
extern const sys::Setting kLoginProbeHost;

// Posted after a sign-in, once the account is written and before the
// caller's callback runs.
inline constexpr const char* kLoginSuccessNotification = "LoginSuccess";

// Optional operations a screen could hear from the overlay; nothing sets a
// delegate and the overlay never calls it.
class LoginDelegate {
 public:
  virtual ~LoginDelegate() = default;
  virtual void telLoginDown() {}
  virtual void QZLoginDown() {}
};

// The overlay with which any screen asks the user to sign in, one for the
// process: the screen dims and the login panel flies in, phone form first.
// A phone number and SMS code sign in on the product gateway; a maker
// account signs in through the login session and is then bound to an
// application account. After a sign-in the account is written,
// "LoginSuccess" is posted, the overlay flies out and the callback of the
// flow used runs; closing without one calls nothing. Main thread only.
class LoginView : public BaseUIView, public BackViewDelegate, public WebViewDelegate {
 public:
  using Block = std::function<void()>;

  static LoginView& shareInstance();
  static std::shared_ptr<LoginView> makeSharedInstance();
  explicit LoginView(const ui::Rect& frame);

  // Shows the overlay over `controller`'s view, which should sit in a
  // navigation controller (the agreement page is pushed on it); its bar is
  // hidden meanwhile. `telAndQzBlock` is kept and never called.
  void addSelfToVC(const std::shared_ptr<ui::ViewController>& controller, Block telSuccessBlock,
                   Block qzSuccessBlock, Block telAndQzBlock);

  std::shared_ptr<BackView> back;
  std::string tokenStr;
  std::weak_ptr<LoginDelegate> delegate;
  Block telBlock;
  Block qzBlock;
  Block telAndQzBlock;
  // The screen shown over last, until the next presentation. Held weakly:
  // the overlay sits in that screen's view while it is shown.
  std::weak_ptr<ui::ViewController> tempVc;

  void comeIn();
  void goOut();
  void tapDown();
  void getToken();
  // A maker-account login held: binds it to an application account.
  void getQZSuccess();
  void getQZFail(const sys::Notification& notification);

  // The panel's taps.
  void getCodeDown() override;
  void telLoginDown() override;
  void QZLoginDown() override;
  void checkBtnClick() override;
  void agreeBtnClick() override {}

  // The agreement page was left by its back button.
  void fromReg() override;

 private:
  using ReplyHandler = std::function<void(LoginView& self, const Json* reply)>;
  // Sends a product-gateway POST; the handler gets the reply (none after a
  // transport failure) while the overlay exists.
  void send(const std::string& functionId, Json params, Json specialParams, ReplyHandler handler);
  // The body fields that go with every sign-in, after the caller's own.
  static void addDeviceFields(Json& params);
  void recordClick(const std::string& event);
  void showMessage(const std::string& message) const;
  // Says what went wrong with a code request's reply; true when it holds.
  bool codeReplyHolds(const Json* reply) const;
  std::string fieldText(int tag);
  void emptyFields(int firstTag, int secondTag);
  void setTempVcBarHidden(bool hidden) const;
  void observeLogins();
  void finishPhoneSignIn(const std::string& phone, const Json& reply);
  void finishMakerSignIn(const std::string& makerName, const Json& reply);
  // Writes the account of a sign-in whose guard is `running`. Once the store
  // has answered, the guard clears; a record that stands is announced
  // ("登录成功", "LoginSuccess", the overlay flies out) and `finish` runs,
  // one that does not says "登录失败".
  void storeSignIn(const AccountManager::Record& record, bool LoginView::*running,
                   std::function<void(LoginView&)> finish);
  // Whether a maker-account sign-in is under way: the library's login or
  // the binding.
  bool makerSignInRunning() const;

  std::shared_ptr<ui::View> dimming_;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
  std::shared_ptr<sys::Reachability> probe_;
  sys::ScopedObserver loginObserver_;
  sys::ScopedObserver failObserver_;
  bool observing_ = false;
  bool telLoginRunning_ = false;
  bool bindRunning_ = false;
  // The maker name as the last maker sign-in sent it.
  std::string sentMakerName_;
};

}  // namespace mirevo
