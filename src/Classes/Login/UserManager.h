#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Login/UserModel.h"
#include "loginlib/VQLoginClientService.h"
#include "loginlib/VQLoginCustomInfo.h"
#include "loginlib/VQLoginDelegates.h"
#include "platform/sys/HttpCookies.h"
#include "platform/sys/Settings.h"
#include "platform/sys/UndoManager.h"

namespace mirevo {

class NetworkController;
class NetworkControllerDelegate;
class QZNetwork;
class QZRequestSetup;
struct NetworkControllerError;
struct QZResultObject;

// Where the ticket's pin is kept (a keychain service; the item's account is
// "kUserEnPin") and where a remembered login's password would be.
extern const sys::Setting kUserPinKeychainService;
extern const sys::Setting kRememberedLoginKeychainService;

// Posted after a maker-account login has set the session up; the login
// overlay binds the account when it hears it.
inline constexpr const char* kUserLoginNotification = "UserLoginNotification";
// Posted with the session (std::shared_ptr<UserManager>) after every login
// set-up, and after a merged profile.
inline constexpr const char* kUpdateLeftLoginUserNameNotification = "UpdateLeftLoginUserName";
inline constexpr const char* kUpdateLeftLoginUserImageNotification = "UpdateLeftLoginUserImage";
// Posted with the captcha picture (VQLoginBytes) the login server asks to be
// read; the gateway's older login posts it with {"sec_comp": the captcha}.
inline constexpr const char* kUserLoginNeedCaptchaNotification = "UserLoginNeedCaptcha";
// The gateway's older operations: a captcha answer that did not hold
// ({"sec_comp"}), a registration that held (the reply's user information),
// a logout, and what a logout asks of the message and cart services
// ({"method"}).
inline constexpr const char* kUserLoginCaptchaWrongNotification = "UserLoginCaptchaWrong";
inline constexpr const char* kUserRegisterNotification = "UserRegisterNotification";
inline constexpr const char* kUserDidLogoutNotification = "userDidLogoutNotification";
inline constexpr const char* kQZMessageNotification = "QZMessageNotification";
inline constexpr const char* kQZSynCartNotification = "QZSynCartNotification";

// The application's session with the login library: it describes the
// application to the library, owns the library's client for the process,
// renews a stored ticket at launch, runs the maker-account password login
// for the login overlay and hears every callback of the library. Once a
// login holds it keeps the ticket's pin at hand (`getUserPin`, also stored
// in the keychain) and refreshes the user's profile from the main gateway.
// It does not decide whether the screens count the user as logged in: that
// is the current account's part. Used on the main thread.
class UserManager : public VQLoginVerificationProtocol,
                    public VQLoginRefreshAuthCodeProtocol,
                    public VQLoginRefreshTGTProtocol,
                    public VQLoginJumpTokenProtocol,
                    public VQLoginQZWXLoginProtocol,
                    public VQLoginQZQQLoginProtocol,
                    public VQLoginBackToAppProtocol,
                    public std::enable_shared_from_this<UserManager> {
 public:
  static UserManager& sharedUserManager();

  // The description handed to the library, made once: appID 121, "apple",
  // the system and short versions, the screen in pixels, "Mirevo", the
  // delivery address of the moment and a new UUID without dashes.
  const VQLoginCustomInfo& customInfo() const { return customInfo_; }
  const std::shared_ptr<VQLoginClientService>& loginService() const { return loginService_; }

  // The launch check: with a stored user and a ticket not yet expired, the
  // session is set up at once (the ticket's pin names the user, or a ticket
  // due for renewal is renewed) and the answer is YES.
  bool checkSdkAutoLogin();

  // The maker-account password login: the loading dialog, the model as the
  // signed-in user, and the library's login with its name and password.
  void loginSdkWithModel(const std::shared_ptr<UserModel>& model, const std::string& authCode);
  // Forgets the pending actions and the captcha key.
  void cancelHandle();
  // The pin of the library's ticket; nothing without one.
  std::optional<std::string> getUserPin() const;

  // Passed to the library as they come; nothing calls them.
  void loginSdkWithAccount(const std::string& account, const std::string& password, const std::string& authCode,
                           const std::string& encryptKey);
  void loginSdkwithWXCode(const std::string& code);
  void loginSdkWithQQOpenId(const std::string& openId, const std::string& accessToken);
  void loginSdkRefreshAuthCode();
  // With a stored user and ticket: logs in again for an expired ticket,
  // renews one that is due.
  void checkLogin();

  // --- the steps of a login
  // Sets the session up: logged, the cookies, the stored pin, the
  // remembered name, the profile refresh, "UpdateLeftLoginUserName".
  void didLoginSucceeded();
  // A maker-account login that held: the user named after the ticket's
  // pin, the set-up, "UserLoginNotification", and half a second later the
  // pending actions.
  void loginSuccess();
  // Keeps a non-empty pin as the only keychain item of its service.
  void saveDesPinWithPIN(const std::string& pin);
  std::optional<std::string> getUserEnPin() const;
  void removeUseEnPin();
  // Merges the profile of "newUserInfo" into the signed-in user; `done`
  // (may be empty) runs in every case.
  void loadUserInfoFinish(std::function<void()> done);
  // The signed-in user while logged, else none.
  std::shared_ptr<UserModel> getCurrentLoginUser() const;
  // Replays the newest pending action once a user is signed in.
  void undoUserManager();
  // Keeps the password of a remembered login when both texts are non-empty;
  // YES when the keychain took it.
  bool storeUserName(const std::string& userName, const std::string& password);

  // User defaults kept as non-empty texts; none removes the key.
  std::optional<std::string> rememberedUserName() const;
  void setRememberedUserName(const std::optional<std::string>& name);
  std::optional<std::string> loginType() const;
  void setLoginType(const std::optional<std::string>& type);

  sys::UndoManager& undoManager() { return undoManager_; }

  // YES once a login holds in this run; nothing sets it back.
  bool isLogged = false;
  std::shared_ptr<UserModel> loginedUserModel;
  // The HTTP client's session cookies at the last login; nothing reads them.
  std::vector<sys::HttpCookie> loginSession;
  // The key of the last captcha picture, sent with every password login.
  std::string encryptKey;
  // The push token the request layer sends; nothing sets it.
  std::string deviceToken;
  // Kept for the gateway's older login operations, which nothing starts.
  std::string catTokenKey;
  Json captchaDic;

  // --- the gateway's older account operations; nothing in the application
  // starts them.
  // At start-up: a remembered name with a login cookie sets the session up,
  // and a remembered password logs in again.
  void checkAutoLogin();
  // The password login "login", retried on the run loop's clock.
  void loginWithUser(const std::shared_ptr<UserModel>& model, bool autoLogin);
  // Registrations on the delegate layer: "register", "regMobileNum", "schoolReg".
  void registerWithUser(const std::shared_ptr<UserModel>& model);
  void registerWithPhoneNO(const std::optional<std::string>& phone);
  void registerWithSchoolUser(const std::shared_ptr<UserModel>& model);
  void didFinishResponse(const std::shared_ptr<QZRequestSetup>& setup, const std::optional<Json>& components,
                         const std::optional<NetworkControllerError>& msg);
  void didRegisteredWithUserinfo(const Json& userInfo);
  void didLoginFailedWithMessage(const std::string& message);
  // The WeChat login "thirdLogin": `finished` once the session is set up,
  // `registered` with the page that makes an account for the code, `error`
  // otherwise.
  void loginWithWeChatCode(const std::optional<std::string>& code, std::function<void()> finished,
                           std::function<void(const std::string& url)> registered, std::function<void()> error);
  void loginFromThirdUnion(const Json& info);
  void logout();
  void logoutWithNetWork();
  void clearLoginedCookie();
  void clearUserInfo();
  // The gateway login cookie; empty with neither a stored cookie nor a ticket.
  std::string getLoginCookieString() const;
  void storeLoginCookie(const Json& reply);
  bool checkUserLogin();
  // Keeps `action` (bound to `target`) for the next login and reports that
  // nobody is logged in.
  void needLoginWithRegisterUndoWithTarget(std::weak_ptr<const void> target, std::function<void()> action);
  void saveMd5PinWithPIN(const std::string& pin);
  std::optional<std::string> getPasswordForUsername(const std::string& userName) const;
  bool deleteUserName(const std::string& userName);
  const std::string& getCatTokenKey() const { return catTokenKey; }
  void showLoginViewController(bool animated, double afterTime);
  void showRegisterViewController() {}
  void needLoginAnimation(bool) {}
  void bindingDeviceToken() {}

  // --- the library's callbacks, on the main thread
  void onVerificationSuccess() override;
  void onVerificationFailed(int32_t code, const std::string& errorMessage) override;
  void onVerificationError(const sys::Error& error) override;
  void showVerificationPicData(const VQLoginBytes& picData, const std::string& encryptKey) override;
  void verificaitonRequestAuthCodeTooFast(const std::string& errorMessage) override;
  void verificationLimitTime(int32_t limitTime, const std::string& errorMessage) override;
  void onRefreshAuthCodeSuccessWithEncryptKey(const std::string& encryptKey, const VQLoginBytes& picData) override;
  void onQZWXLoginSuccess() override;
  void onQZQQLoginSuccess() override;
  void onQZQQJumpBind(const std::string& token, const std::string& url) override;
  void onBackToAppSuccess() override;

  struct PrivateTag {};
  explicit UserManager(PrivateTag);
  static std::shared_ptr<UserManager> makeSharedInstance();

 private:
  static VQLoginCustomInfo makeCustomInfo();
  std::string ticketPin() const;
  // Ends the loading look the password login showed, and no other.
  void endLoginLook();
  // Ends the login's loading look and shows why it failed.
  void endLoginWithMessage(const std::string& message);
  void keepCaptcha(const std::string& key, const VQLoginBytes& picData);

  VQLoginCustomInfo customInfo_;
  std::shared_ptr<VQLoginClientService> loginService_;
  sys::UndoManager undoManager_;
  std::shared_ptr<QZNetwork> userInfoNetwork_;
  // The number of the loading look of the password login running; 0 for none.
  uint64_t loginLook_ = 0;

  // The older operations' clients, made on first use.
  QZNetwork& legacyNetwork();
  NetworkController& registrationController();
  void handleLoginReply(const std::shared_ptr<QZRequestSetup>& setup, const QZResultObject& result,
                        const std::optional<sys::Error>& error, bool autoLogin);
  void startRegistration(const std::string& functionId, Json params);
  void postNotLoggedIn();
  std::shared_ptr<QZNetwork> legacyNetwork_;
  std::shared_ptr<NetworkControllerDelegate> registrationDelegate_;
  std::shared_ptr<NetworkController> registrationController_;
};

}  // namespace mirevo
