/*
 * Keeps the application's session with the login library. makeSharedInstance registers the manager
 * as each of the library's delegates and gives the request and statistics layers weak links to the
 * push token and the stored pin. A password login starts in loginSdkWithModel and ends in the
 * callbacks. A success runs loginSuccess, whose set-up in didLoginSucceeded marks the session
 * logged, keeps the ticket's pin in the keychain, remembers the user name and fetches the profile;
 * a failure closes the login's own loading look and shows a message. Half a second after a login,
 * the newest pending action replays.
 */
#include "Classes/Login/UserManager.h"

#include <algorithm>
#include <cmath>

#include "Classes/Address/AddressManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/NetworkCommon/QZNetwork.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "platform/sys/Uuid.h"
#include "platform/ui/Screen.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"

namespace mirevo {

const sys::Setting kUserPinKeychainService{"USER_PIN_KEYCHAIN_SERVICE", "com.mirevo.app.userpin"};
const sys::Setting kRememberedLoginKeychainService{"REMEMBERED_LOGIN_KEYCHAIN_SERVICE", "com.mirevo.app.login"};

namespace {

constexpr const char* kUserManagerComponent = "UserManager";
// Every pin is kept under this one account name of the pin service.
constexpr const char* kPinAccount = "kUserEnPin";
constexpr const char* kRememberedUserNameKey = "rememberedUserName";
constexpr const char* kLoginTypeKey = "loginType";
constexpr const char* kLoginFailed = "登录失败";
constexpr const char* kTooManyTries = "尝试次数过多，请稍后再试";
// A failure code of 15 shows the local too-many-tries text instead of the server's message.
constexpr int32_t kTooManyTriesStatus = 15;
// Seconds from a login's set-up to the replay of the pending action.
constexpr double kPendingActionsDelay = 0.5;

// An absent value and an empty one both read as none, so callers never get an empty text.
std::optional<std::string> nonEmptyDefault(const char* key) {
  auto value = sys::UserDefaults::standardUserDefaults().stringForKey(key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// None removes the key; an empty text is written, but then reads back as none.
void setNonEmptyDefault(const char* key, const std::optional<std::string>& value) {
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  if (value) {
    defaults.setString(key, *value);
  } else {
    defaults.removeObjectForKey(key);
  }
}

}  // namespace

UserManager& UserManager::sharedUserManager() { return sys::Singleton<UserManager>::get(); }

// customInfo_ is declared before loginService_, so it is built first and the service is made from
// the finished description.
UserManager::UserManager(PrivateTag)
    : customInfo_(makeCustomInfo()),
      loginService_(VQLoginClientService::initWithCustomInfo(customInfo_)) {}

std::shared_ptr<UserManager> UserManager::makeSharedInstance() {
  auto manager = std::make_shared<UserManager>(PrivateTag{});
  auto& service = *manager->loginService_;
  // The delegates are set here, after make_shared, because they need the shared pointer, which the
  // constructor has no way to give.
  service.setVerificationDelegate(manager);
  service.setRefreshAuthCodeDelegate(manager);
  service.setRefreshTGTDelegate(manager);
  service.setJumpTokenDelegate(manager);
  service.setQzwxLoginDelegate(manager);
  service.setQzqqLoginDelegate(manager);
  service.setBackToAppDelegate(manager);
  service.setIsDevelop(false);
  // The layers below ask for the push token and the stored pin through these links.
  std::weak_ptr<UserManager> weak = manager;
  // Weak links: once the manager is gone, the token reads as empty and the pin as none.
  BrisaNetWork::setDeviceTokenSource([weak] {
    const auto self = weak.lock();
    return self ? self->deviceToken : std::string();
  });
  QTAUtils::setUserPinSource([weak]() -> std::optional<std::string> {
    const auto self = weak.lock();
    return self ? self->getUserEnPin() : std::nullopt;
  });
  return manager;
}

VQLoginCustomInfo UserManager::makeCustomInfo() {
  const auto& screen = ui::Screen::main();
  // Points become whole pixels: 375 by 667 points at scale 2 give the screen text "750*1334".
  const auto pixels = [&screen](double points) {
    return std::to_string(std::lround(points * screen.scale()));
  };
  std::string uuid = sys::newUuidText();
  std::erase(uuid, '-');
  VQLoginCustomInfo info;
  info.appID = 121;
  info.clientType = "apple";
  info.clientOSVersion = commonUtilityTable.systemVersionString();
  info.appClientVer = sys::Bundle::mainBundle().shortVersion();
  info.screen = pixels(screen.bounds().size.width) + "*" + pixels(screen.bounds().size.height);
  info.appName = "Mirevo";
  info.area = AddressManager::sharedAddressManager().address;
  info.uuid = uuid;
  return info;
}

std::string UserManager::ticketPin() const { return loginService_->a2Info().pin; }

// An empty ticket pin reads as none, so callers only test for presence.
std::optional<std::string> UserManager::getUserPin() const {
  std::string pin = ticketPin();
  if (pin.empty()) return std::nullopt;
  return pin;
}

// ---------------------------------------------------------------- launch

bool UserManager::checkSdkAutoLogin() {
  // Made even when the check fails, so loginedUserModel is never null after this call.
  if (!loginedUserModel) loginedUserModel = std::make_shared<UserModel>();
  const auto stored = loginService_->keychainHelper();
  // Without the helper, a user or a ticket, or with an expired ticket, the answer is NO and no
  // set-up happens.
  if (!stored || !stored->existUser() || !stored->existA2() || stored->a2Expired()) return false;
  if (stored->a2NeedRefresh()) {
    // The renewal's outcome changes nothing here: the stored ticket holds meanwhile.
    loginService_->refreshTGTWithA2({}, "");
  } else {
    // While a renewal runs, the model keeps whatever name it had.
    loginedUserModel->userName = stored->getTGTInfo().pin;
  }
  // The set-up does not wait for the renewal.
  didLoginSucceeded();
  return true;
}

void UserManager::checkLogin() {
  const auto stored = loginService_->keychainHelper();
  if (!stored || !stored->existUser() || !stored->existA2()) return;
  // Expiry is tested before renewal, so an expired ticket is never merely renewed; it leads to a
  // new login with empty texts.
  if (stored->a2Expired()) {
    loginService_->loginWithAccount({}, {}, {}, {});
  } else if (stored->a2NeedRefresh()) {
    loginService_->refreshTGTWithA2({}, "");
  }
}

// ---------------------------------------------------------------- logins

void UserManager::loginSdkWithModel(const std::shared_ptr<UserModel>& model, const std::string& authCode) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  dialog.startLoading(std::nullopt);
  // Kept right after opening, so the callbacks close this look and no later one.
  loginLook_ = dialog.currentLook();
  // The model is kept before the answer, but getCurrentLoginUser hides it until isLogged is set.
  loginedUserModel = model;
  // A null model sends an empty name and password.
  loginService_->loginWithAccount(model ? model->userName.value_or("") : "",
                                  model ? model->password.value_or("") : "", authCode, encryptKey);
}

void UserManager::cancelHandle() {
  // Drops every pending action and the captcha key, so the next login is sent without a key.
  undoManager_.removeAllActions();
  encryptKey.clear();
}

void UserManager::loginSdkWithAccount(const std::string& account, const std::string& password,
                                      const std::string& authCode, const std::string& key) {
  loginService_->loginWithAccount(account, password, authCode, key);
}

void UserManager::loginSdkwithWXCode(const std::string& code) { loginService_->qzwxLoginWithCode(code); }

void UserManager::loginSdkWithQQOpenId(const std::string& openId, const std::string& accessToken) {
  loginService_->qzqqLoginWithOpenID(openId, accessToken);
}

void UserManager::loginSdkRefreshAuthCode() { loginService_->refreshAuthCodeWithEncryptKey(encryptKey); }

void UserManager::loginSuccess() {
  // A fresh model named by the ticket's pin replaces the one loginSdkWithModel kept.
  auto named = std::make_shared<UserModel>();
  named->userName = ticketPin();
  loginedUserModel = std::move(named);
  didLoginSucceeded();
  sys::NotificationCenter::defaultCenter().post(kUserLoginNotification);
  // Weak capture: a delayed replay after the manager is gone does nothing.
  sys::RunLoop::main().performAfter(this, "undoUserManager", sys::Seconds(kPendingActionsDelay),
                                    [weak = weak_from_this()] {
                                      if (const auto self = weak.lock()) self->undoUserManager();
                                    });
}

void UserManager::didLoginSucceeded() {
  // Set first, so getCurrentLoginUser below already returns the model.
  isLogged = true;
  loginSession = QZNetwork::sessionCookies();
  saveDesPinWithPIN(ticketPin());
  // The name is remembered whenever it is non-empty, whether or not storeUserName kept a password.
  if (const auto user = getCurrentLoginUser(); user && !user->userName.value_or("").empty()) {
    storeUserName(*user->userName, user->password.value_or(""));
    setRememberedUserName(user->userName);
  }
  // Runs without a completion. The name notification below goes out before the profile arrives,
  // and the image notification follows only if the profile merges.
  loadUserInfoFinish(nullptr);
  sys::NotificationCenter::defaultCenter().post(kUpdateLeftLoginUserNameNotification, shared_from_this());
}

std::shared_ptr<UserModel> UserManager::getCurrentLoginUser() const { return isLogged ? loginedUserModel : nullptr; }

void UserManager::undoUserManager() {
  // One action per call, and only while a user is signed in.
  if (getCurrentLoginUser() && undoManager_.canUndo()) undoManager_.undo();
}

// ---------------------------------------------------------------- stored state

void UserManager::saveDesPinWithPIN(const std::string& pin) {
  // An empty pin leaves the stored one as it was.
  if (pin.empty()) return;
  const auto status = sys::Keychain::shared().setPassword(kUserPinKeychainService.value(), kPinAccount, pin);
  // A failed save is only logged; the caller is not told.
  if (status != sys::KeychainStatus::Success)
    sys::Log::error(kUserManagerComponent, "the pin could not be kept");
}

std::optional<std::string> UserManager::getUserEnPin() const {
  return sys::Keychain::shared().password(kUserPinKeychainService.value(), kPinAccount);
}

void UserManager::removeUseEnPin() {
  sys::Keychain::shared().deletePassword(kUserPinKeychainService.value(), kPinAccount);
}

bool UserManager::storeUserName(const std::string& userName, const std::string& password) {
  if (userName.empty() || password.empty()) return false;
  return sys::Keychain::shared().setPassword(kRememberedLoginKeychainService.value(), userName, password) ==
         sys::KeychainStatus::Success;
}

std::optional<std::string> UserManager::rememberedUserName() const { return nonEmptyDefault(kRememberedUserNameKey); }

void UserManager::setRememberedUserName(const std::optional<std::string>& name) {
  setNonEmptyDefault(kRememberedUserNameKey, name);
}

std::optional<std::string> UserManager::loginType() const { return nonEmptyDefault(kLoginTypeKey); }

void UserManager::setLoginType(const std::optional<std::string>& type) { setNonEmptyDefault(kLoginTypeKey, type); }

// ---------------------------------------------------------------- profile

void UserManager::loadUserInfoFinish(std::function<void()> done) {
  const std::string pin = ticketPin();
  // Without a ticket no request goes out, and done runs at once.
  if (pin.empty()) {
    if (done) done();
    return;
  }
  auto setup = RequestSetupModel::model();
  setup->functionId = "newUserInfo";
  setup->params = Json{{"pin", pin}};
  setup->serverURL = mainGatewayUrl();
  // Made on first use and reused by later refreshes.
  if (!userInfoNetwork_) userInfoNetwork_ = QZStoreNetwork::network();
  userInfoNetwork_->startWithSetup(
      setup,
      [weak = weak_from_this(), done = std::move(done)](const QZResultObject& result,
                                                         const std::optional<sys::Error>& error) {
        const auto self = weak.lock();
        const Json* reply = result.json();
        // The profile is merged only when the manager is alive, there is no error and the reply is
        // an object; any other outcome changes nothing.
        if (self && !error && reply && reply->is_object()) {
          const auto profile = QZModel::modelWithDic<UserModel>(*reply);
          // The email comes from the nested "userInfoSns" object, and only when that is an object.
          if (const Json& sns = valueForKey(*reply, "userInfoSns"); sns.is_object()) {
            profile->email = UserModel::textField(sns, "email");
          }
          // A profile that arrives with no signed-in model makes one to merge into.
          if (!self->loginedUserModel) self->loginedUserModel = std::make_shared<UserModel>();
          self->loginedUserModel->updateByNoEmptyWithUser(*profile);
          sys::NotificationCenter::defaultCenter().post(kUpdateLeftLoginUserImageNotification, self);
        }
        // done runs on every outcome, even after the manager is gone.
        if (done) done();
      },
      [] {});
}

// ---------------------------------------------------------------- the library's callbacks

// Only the login's own look: the user may have closed the overlay and gone
// on to a screen whose look must stay.
void UserManager::endLoginLook() {
  WaitDialog::sharedWaitDialog().endLoadingLook(loginLook_);
  // Reset so that a later callback cannot close this look's number again.
  loginLook_ = 0;
}

void UserManager::endLoginWithMessage(const std::string& message) {
  endLoginLook();
  // An empty message shows the generic login failure text.
  WaitDialog::sharedWaitDialog().showFailDialogWithMsg(message.empty() ? kLoginFailed : message);
}

void UserManager::onVerificationSuccess() {
  endLoginLook();
  loginSuccess();
}

void UserManager::onVerificationFailed(int32_t code, const std::string& errorMessage) {
  // For example, code 15 shows the too-many-tries text; any other code shows the server's message,
  // or the generic failure text when that message is empty.
  endLoginWithMessage(code == kTooManyTriesStatus ? kTooManyTries : errorMessage);
}

void UserManager::onVerificationError(const sys::Error& error) { endLoginWithMessage(error.message); }

void UserManager::keepCaptcha(const std::string& key, const VQLoginBytes& picData) {
  // The key is kept for the next password login, which sends it as the encrypt key.
  encryptKey = key;
  sys::NotificationCenter::defaultCenter().post(kUserLoginNeedCaptchaNotification, picData);
}

void UserManager::showVerificationPicData(const VQLoginBytes& picData, const std::string& key) {
  keepCaptcha(key, picData);
  // No screen reads the picture: the login ends here, and a message of the
  // server that comes with it replaces this one.
  endLoginWithMessage("");
}

void UserManager::verificaitonRequestAuthCodeTooFast(const std::string& errorMessage) {
  endLoginWithMessage(errorMessage);
}

void UserManager::verificationLimitTime(int32_t, const std::string& errorMessage) {
  endLoginWithMessage(errorMessage);
}

void UserManager::onRefreshAuthCodeSuccessWithEncryptKey(const std::string& key, const VQLoginBytes& picData) {
  // A refreshed captcha keeps its key and posts the picture, but ends no login.
  keepCaptcha(key, picData);
}

// These successes skip endLoginLook, since only the password login opens a look.
void UserManager::onQZWXLoginSuccess() { loginSuccess(); }
void UserManager::onQZQQLoginSuccess() { loginSuccess(); }
void UserManager::onBackToAppSuccess() { loginSuccess(); }

void UserManager::onQZQQJumpBind(const std::string&, const std::string&) {
  // Only logged; the token and the address are not used.
  sys::Log::info(kUserManagerComponent, "onQZQQJumpBind");
}

}  // namespace mirevo
