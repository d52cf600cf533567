#pragma once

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

class QZNetwork;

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
// Posted with the captcha picture (VQLoginBytes) the login server asks to be read.
inline constexpr const char* kUserLoginNeedCaptchaNotification = "UserLoginNeedCaptcha";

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
  // Ends the login's loading dialog and shows why it failed.
  void endLoginWithMessage(const std::string& message);
  void keepCaptcha(const std::string& key, const VQLoginBytes& picData);

  VQLoginCustomInfo customInfo_;
  std::shared_ptr<VQLoginClientService> loginService_;
  sys::UndoManager undoManager_;
  std::shared_ptr<QZNetwork> userInfoNetwork_;
};

}  // namespace mirevo
