// The login session's older account operations on the main gateway and the
// delegate layer: password login with captcha and retries, registrations,
// the WeChat login, logout and its clean-up, the gateway login cookie and
// the login gate. Nothing in the application starts them.
#include "Classes/Address/AddressManager.h"
#include "Classes/Login/LegacyLoginRules.h"
#include "Classes/Login/UserManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/ExceptionNotification.h"
#include "Common/NetworkCommon/NetworkController.h"
#include "Common/NetworkCommon/QZNetwork.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "Common/WaitDialog.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/AlertView.h"

namespace mirevo {
namespace {

// Loading text that the wait dialog shows for the password login and the WeChat login requests.
constexpr const char* kLoggingIn = "正在登录...";
// Kept in the keychain beside the ticket's pin: it opens the user's session.
constexpr const char* kResponseCookieAccount = "MirevoResponseCookie";

// Only raised when the request was not an automatic login, so the silent login from checkAutoLogin
// never brings up this alert.
void showNetworkAlert() {
  ui::AlertView::make("网络不给力~", "请检查您的网络，稍后再试~", {}, "确定")->show();
}

// Posts on the default centre with no sender object; userInfo is null when a notification carries
// nothing.
void post(const char* name, Json userInfo = nullptr) {
  sys::NotificationCenter::defaultCenter().post(name, std::any(), std::move(userInfo));
}

// Reads back the "autoLogin" flag that loginWithUser puts in a set-up's user info;
// startRegistration sets no user info of its own.
bool autoLoginOf(const QZRequestSetup& setup) {
  return boolOfValue(valueForKey(setup.userInfo, "autoLogin"));
}

}  // namespace

// Made on first use and then shared by the password login, the WeChat login and the network
// logout, so the cancel in loginWithUser acts on whatever this one instance has under way.
QZNetwork& UserManager::legacyNetwork() {
  if (!legacyNetwork_) legacyNetwork_ = QZStoreNetwork::network();
  return *legacyNetwork_;
}

// Made on first use. The delegate is held in a member beside the controller and captures the
// manager only weakly, so the controller's callback cannot keep the manager alive.
NetworkController& UserManager::registrationController() {
  if (!registrationController_) {
    registrationDelegate_ = std::make_shared<NetworkControllerDelegate>();
    registrationDelegate_->didFinishResponse =
        [weak = weak_from_this()](NetworkController&, const std::shared_ptr<QZRequestSetup>& setup,
                                  const std::optional<Json>& components,
                                  const std::optional<NetworkControllerError>& msg) {
          // A reply that arrives after the manager is gone is dropped.
          if (const auto self = weak.lock()) self->didFinishResponse(setup, components, msg);
        };
    registrationController_ = NetworkController::initWithDelegate(registrationDelegate_);
  }
  return *registrationController_;
}

// ---------------------------------------------------------------- login

void UserManager::checkAutoLogin() {
  // Nothing happens without a remembered name. With one, a stored login cookie makes the session
  // count as logged in at once, under a model that holds only the name. A stored password then
  // also starts an automatic login that replaces that model, so both, either or neither may
  // happen.
  const auto name = rememberedUserName();
  if (!name) return;
  const auto password = getPasswordForUsername(*name);
  if (!getLoginCookieString().empty()) {
    loginedUserModel = std::make_shared<UserModel>();
    loginedUserModel->userName = name;
    didLoginSucceeded();
  }
  // The stored password is sent as it is. For a user remembered by didRegisteredWithUserinfo, that
  // is the digest and not the typed password.
  if (password) {
    auto model = std::make_shared<UserModel>();
    model->userName = name;
    model->password = password;
    model->type = loginType();
    loginWithUser(model, true);
  }
}

void UserManager::loginWithUser(const std::shared_ptr<UserModel>& model, bool autoLogin) {
  // Set before the request so that a failed reply's clearUserInfo finds this model's name and
  // deletes its remembered password.
  loginedUserModel = model;
  legacyNetwork().cancel();
  auto setup = RequestSetupModel::model();
  setup->functionId = "login";
  setup->serverURL = mainGatewayUrl();
  // A null model still sends a login, with both texts empty.
  Json params{{"loginname", model ? model->userName.value_or("") : ""},
              {"loginpwd", model ? model->password.value_or("") : ""}};
  if (model && model->captchaArray) params["sec_comp"] = *model->captchaArray;
  if (model && model->type) params["type"] = *model->type;
  setup->params = std::move(params);
  // Stored here for autoLoginOf, and also captured by the finish block below.
  setup->userInfo = Json{{"autoLogin", autoLogin}};
  setup->loadingText = kLoggingIn;
  setup->waitDailog(true, false);
  // handleLoginReply may later swap this for the connection schedule.
  setup->retryInterval = legacy_login::loginRetrySchedule();
  // The finish block is stored in the set-up itself, so it holds the set-up weakly; a strong
  // capture would make the set-up own itself.
  std::weak_ptr<QZRequestSetup> weakSetup = setup;
  setup->finishBlock = [weak = weak_from_this(), weakSetup, autoLogin](
                           const QZResultObject& result, const std::optional<sys::Error>& error) {
    const auto self = weak.lock();
    const auto described = weakSetup.lock();
    // Nothing is handled once either the manager or the set-up is gone.
    if (self && described) self->handleLoginReply(described, result, error, autoLogin);
  };
  legacyNetwork().startWithSetup(setup, setup->finishBlock, [] {});
}

void UserManager::handleLoginReply(const std::shared_ptr<QZRequestSetup>& setup,
                                   const QZResultObject& result,
                                   const std::optional<sys::Error>& error, bool autoLogin) {
  if (legacy_login::isConnectionFailure(error)) {
    // The client sends it again to the same address on this schedule; the
    // schedule is set once, so the retries end.
    if (setup->retryIndex < 0) {
      // Only the first failure, while retryIndex is still negative, alerts a manual login and
      // installs the connection schedule; later failures just return.
      if (!autoLogin) showNetworkAlert();
      setup->retryInterval = legacy_login::connectionRetrySchedule(autoLogin);
    }
    return;
  }
  const Json* reply = result.json();
  // A reply with no JSON is ignored outright.
  if (!reply) return;
  const auto read = legacy_login::readLoginReply(*reply);
  // Taken from any JSON reply that carries it, even one that the next line drops for lacking log
  // info.
  if (read.cat) catTokenKey = *read.cat;
  if (!read.hasLogInfo) return;
  // An empty failure text means success. The pins are saved only when the success part has
  // content, yet the login notification goes out in both cases.
  if (read.failure.empty()) {
    if (read.successHasContent) {
      didLoginSucceeded();
      // saveMd5PinWithPIN writes to getCurrentLoginUser()'s model and does nothing for an empty
      // pin, so these calls follow didLoginSucceeded.
      saveMd5PinWithPIN(read.pin);
      saveDesPinWithPIN(read.pin);
    }
    sys::NotificationCenter::defaultCenter().post(kUserLoginNotification);
    return;
  }
  if (read.captcha) {
    // Kept so the wrong-captcha notification below can send it again; a reply without one re-sends
    // the challenge from an earlier reply.
    captchaDic = *read.captcha;
    post(kUserLoginNeedCaptchaNotification, Json{{"sec_comp", captchaDic}});
  }
  // Without a subcode the failure is final: alert, then clear. With one, it counts as a captcha
  // error: the message is shown if there is one, and the session is left as it is.
  if (!read.hasSubcode) {
    didLoginFailedWithMessage(read.failure);
    return;
  }
  if (!read.captchaMessage.empty())
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg(read.captchaMessage);
  post(kUserLoginCaptchaWrongNotification, Json{{"sec_comp", captchaDic}});
}

void UserManager::didLoginFailedWithMessage(const std::string& message) {
  // An empty message skips the alert, but the user's info is cleared all the same.
  if (!message.empty()) ui::AlertView::make(message, "", {}, "确定")->show();
  clearUserInfo();
}

// ---------------------------------------------------------------- registration

void UserManager::startRegistration(const std::string& functionId, Json params) {
  // No server URL is set here, unlike in the gateway logins; replies arrive in didFinishResponse
  // through the delegate.
  auto setup = RequestSetupModel::model();
  setup->functionId = functionId;
  setup->params = std::move(params);
  registrationController().startGetDataWithRequestSetup(setup);
}

void UserManager::registerWithUser(const std::shared_ptr<UserModel>& model) {
  // A null model sends nothing. The model becomes the logged-in one so that
  // didRegisteredWithUserinfo can remember its name.
  if (!model) return;
  loginedUserModel = model;
  const std::string password = model->password.value_or("");
  Json params{{"username", model->userName.value_or("")},
              {"pwd", password},
              {"pwd2", password},
              {"mail", model->email.value_or("")}};
  if (model->type) params["type"] = *model->type;
  startRegistration("register", std::move(params));
}

void UserManager::registerWithPhoneNO(const std::optional<std::string>& phone) {
  // Without a number nothing is sent, and the logged-in model stays as it was.
  if (phone) startRegistration("regMobileNum", Json{{"mobileNum", *phone}});
}

void UserManager::registerWithSchoolUser(const std::shared_ptr<UserModel>& model) {
  if (!model) return;
  loginedUserModel = model;
  const std::string password = model->password.value_or("");
  startRegistration("schoolReg", Json{{"username", model->userName.value_or("")},
                                      {"password", password},
                                      {"password2", password},
                                      {"email", model->email.value_or("")},
                                      {"schoolid", model->schoolId.value_or("")}});
}

void UserManager::didFinishResponse(const std::shared_ptr<QZRequestSetup>& setup,
                                    const std::optional<Json>& components,
                                    const std::optional<NetworkControllerError>& msg) {
  if (!setup) return;
  // A failed request ends here. It raises an alert only for a connection failure or time-out on a
  // set-up not flagged as automatic.
  if (msg) {
    if (!autoLoginOf(*setup) && commonUtilityTable.isConnectionFailureOrTimeout(msg->error))
      showNetworkAlert();
    return;
  }
  // Missing components are read as an empty object, so every lookup below finds nothing.
  const Json reply = components.value_or(Json::object());
  // Unlike in the login, the cat token changes only when the key is present.
  if (reply.contains("cat")) catTokenKey = textOfValue(valueForKey(reply, "cat"));
  if (setup->functionId == "regMobileNum") {
    // A mobile-number registration never logs in. A held number posts the register notification
    // with the reply; anything else shows the reply's "msg".
    if (legacy_login::mobileRegistrationHeld(reply)) {
      post(kUserRegisterNotification, reply);
    } else {
      ui::AlertView::make(textOfValue(valueForKey(reply, "msg")), "", {}, "确定")->show();
    }
    return;
  }
  const auto registration = legacy_login::readRegisterReply(reply);
  // A refused registration raises an alert with its info text and clears the user's info, as a
  // failed login does.
  if (!registration.success) {
    didLoginFailedWithMessage(registration.info);
    return;
  }
  // Only the plain registration stores the pin digests; the school registration goes straight on.
  if (setup->functionId == "register") {
    saveMd5PinWithPIN(registration.pin);
    saveDesPinWithPIN(registration.pin);
  }
  didRegisteredWithUserinfo(reply);
}

void UserManager::didRegisteredWithUserinfo(const Json& userInfo) {
  // Without a model holding a name, nothing is remembered, yet the login still counts as succeeded
  // and the notification still goes out.
  if (loginedUserModel && loginedUserModel->userName) {
    const std::string& name = *loginedUserModel->userName;
    // The remembered login keeps the password's digest, never the password.
    const auto digest =
        commonUtilityTable.md5LowerHex(Json(loginedUserModel->password.value_or("")));
    // An empty name or a failed digest leaves the keychain and the model's password untouched,
    // though the name and the login type are still remembered.
    if (!name.empty() && digest) {
      // For a password "abc", the keychain gets its MD5 as 32 lowercase hex characters under the
      // user's name, and checkAutoLogin later sends that text as loginpwd.
      sys::Keychain::shared().setPassword(kRememberedLoginKeychainService.value(), name, *digest);
      // The set-up below remembers the model's password: let it be the digest too.
      loginedUserModel->password = digest;
    }
    setRememberedUserName(name);
    setLoginType(loginedUserModel->type);
  }
  didLoginSucceeded();
  post(kUserRegisterNotification, userInfo);
}

// ---------------------------------------------------------------- WeChat and third-union logins

void UserManager::loginWithWeChatCode(const std::optional<std::string>& code,
                                      std::function<void()> finished,
                                      std::function<void(const std::string& url)> registered,
                                      std::function<void()> error) {
  auto setup = RequestSetupModel::model();
  setup->functionId = "thirdLogin";
  setup->serverURL = mainGatewayUrl();
  // Without a code the request still goes out, with no parameters.
  if (code)
    setup->params = Json{
        {"action", "weixinLogin"}, {"weixinCode", *code}, {"type", "11"}, {"switch", "switch"}};
  setup->loadingText = kLoggingIn;
  setup->waitDailog(true, true);
  setup->finishBlock = [weak = weak_from_this(), finished = std::move(finished),
                        registered = std::move(registered), error = std::move(error)](
                           const QZResultObject& result, const std::optional<sys::Error>& failure) {
    // A transport failure gives readWeChatReply no reply at all, whatever the result holds.
    const auto outcome = legacy_login::readWeChatReply(failure ? nullptr : result.json());
    const auto self = weak.lock();
    switch (outcome.kind) {
      case legacy_login::WeChatOutcome::Kind::Finished:
        // The session is taken over only while the manager lives, but the finished callback runs
        // either way; a callback that is empty is skipped.
        if (self) self->loginFromThirdUnion(outcome.thirdLoginInfo);
        if (finished) finished();
        break;
      case legacy_login::WeChatOutcome::Kind::Registered:
        if (registered) registered(outcome.registerUrl);
        break;
      case legacy_login::WeChatOutcome::Kind::Failed:
        if (error) error();
        break;
    }
  };
  legacyNetwork().startWithSetup(setup, setup->finishBlock, [] {});
}

void UserManager::loginFromThirdUnion(const Json& info) {
  if (!info.is_object()) return;
  auto user = QZModel::modelWithDic<UserModel>(info);
  // The user name becomes the reply's "pin"; when that is missing, the pin saves below do nothing.
  user->userName = UserModel::textField(info, "pin");
  loginedUserModel = std::move(user);
  isLogged = true;
  // The network's session cookies at this moment become the login session, which clearUserInfo
  // empties again.
  loginSession = QZNetwork::sessionCookies();
  const std::string pin = loginedUserModel->userName.value_or("");
  saveMd5PinWithPIN(pin);
  saveDesPinWithPIN(pin);
}

// ---------------------------------------------------------------- logout and clean-up

void UserManager::logout() {
  // Checked before clearLoginedCookie deletes the stored cookie, so the device is cancelled only
  // for a session that had one.
  if (!getLoginCookieString().empty())
    post(kQZMessageNotification, Json{{"method", "cancelDevice"}});
  post(kQZSynCartNotification, Json{{"method", "clearCartWhenLogout"}});
  // Runs first: clearUserInfo needs the model's name to delete the remembered password, and
  // clearLoginedCookie resets the model.
  clearUserInfo();
  clearLoginedCookie();
  loginService_->logout();
  // This sends no gateway request; logoutWithNetWork does that separately.
  post(kUserDidLogoutNotification);
}

void UserManager::logoutWithNetWork() {
  auto setup = RequestSetupModel::model();
  setup->functionId = "logout";
  setup->serverURL = mainGatewayUrl();
  // The reply and any error are ignored.
  legacyNetwork().startWithSetup(
      setup, [](const QZResultObject&, const std::optional<sys::Error>&) {}, [] {});
}

void UserManager::clearLoginedCookie() {
  // Ends the session but keeps the remembered name and password, unlike clearUserInfo. It also
  // deletes the stored response cookie that getLoginCookieString reads.
  setLoginType(std::nullopt);
  loginedUserModel.reset();
  isLogged = false;
  catTokenKey.clear();
  QZNetwork::clearSession();
  sys::Keychain::shared().deletePassword(kUserPinKeychainService.value(), kResponseCookieAccount);
}

void UserManager::clearUserInfo() {
  // Runs while the model still holds the name whose remembered password it deletes.
  if (loginedUserModel && loginedUserModel->userName) deleteUserName(*loginedUserModel->userName);
  setLoginType(std::nullopt);
  loginedUserModel.reset();
  loginSession.clear();
  isLogged = false;
  catTokenKey.clear();
  removeUseEnPin();
  AddressManager::sharedAddressManager().removeCurrentAddress();
  sys::HttpClient::shared().clearSessionCookies();
}

// ---------------------------------------------------------------- cookie, gate, stored names

std::string UserManager::getLoginCookieString() const {
  // Combines the cookie saved by storeLoginCookie with the login service's ticket pin and a2.
  // checkAutoLogin and logout treat an empty text as no login.
  const auto ticket = loginService_->a2Info();
  return legacy_login::loginCookieString(
      sys::Keychain::shared().password(kUserPinKeychainService.value(), kResponseCookieAccount),
      ticket.pin, ticket.a2);
}

void UserManager::storeLoginCookie(const Json& reply) {
  // A reply without a response cookie leaves the stored one in place.
  if (const auto cookie = legacy_login::responseCookieOf(reply))
    sys::Keychain::shared().setPassword(kUserPinKeychainService.value(), kResponseCookieAccount,
                                        *cookie);
}

void UserManager::postNotLoggedIn() {
  // Reported through the exception notification, with this manager as the sender and an empty user
  // info.
  postExceptionNotification(sys::Error{"ServerReturnErrorDomain", 3, "用户没有登录"},
                            shared_from_this(), Json::object());
}

bool UserManager::checkUserLogin() {
  if (getCurrentLoginUser()) return true;
  postNotLoggedIn();
  return false;
}

void UserManager::needLoginWithRegisterUndoWithTarget(std::weak_ptr<const void> target,
                                                      std::function<void()> action) {
  // The action is stored against the target before the not-logged-in report goes out.
  undoManager_.registerUndoWithTarget(std::move(target), std::move(action));
  postNotLoggedIn();
}

void UserManager::saveMd5PinWithPIN(const std::string& pin) {
  // An empty pin or no current user leaves md5PIN as it was; a failed digest makes it unset.
  if (pin.empty()) return;
  const auto user = getCurrentLoginUser();
  if (!user) return;
  user->md5PIN = commonUtilityTable.md5LowerHex(Json(pin));
}

std::optional<std::string> UserManager::getPasswordForUsername(const std::string& userName) const {
  if (userName.empty()) return std::nullopt;
  return sys::Keychain::shared().password(kRememberedLoginKeychainService.value(), userName);
}

bool UserManager::deleteUserName(const std::string& userName) {
  if (userName.empty()) return false;
  // Only a success status counts as deleted.
  return sys::Keychain::shared().deletePassword(kRememberedLoginKeychainService.value(),
                                                userName) == sys::KeychainStatus::Success;
}

void UserManager::showLoginViewController(bool, double afterTime) {
  sys::RunLoop::main().performAfter(this, "showLoginViewController", sys::Seconds(afterTime),
                                    [] {});
}

}  // namespace mirevo
