#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "loginlib/VQLoginCustomInfo.h"
#include "loginlib/VQLoginDelegates.h"
#include "loginlib/VQLoginKeychainHelper.h"
#include "loginlib/VQLoginTGTInfo.h"
#include "loginlib/VQLoginTLVInfo.h"

namespace mirevo {

class VQLoginCommand;

// Whether the development switch can be turned on: debug builds only, so a
// released application never sends logins over plain HTTP.
#ifdef NDEBUG
inline constexpr bool kVQLoginDevelopSwitchAllowed = false;
#else
inline constexpr bool kVQLoginDevelopSwitchAllowed = true;
#endif

// The one object through which the host application uses the login library:
// it owns the request state, loads the stored ticket, offers one entry point
// per command, admits one user command at a time, and hands every result to
// one of its delegates on the main queue. Entry points are called on the main
// thread and return at once.
class VQLoginClientService : public std::enable_shared_from_this<VQLoginClientService> {
 public:
  static std::shared_ptr<VQLoginClientService> initWithCustomInfo(const VQLoginCustomInfo& customInfo);
  // One shared service made from the first call's description.
  static std::shared_ptr<VQLoginClientService> sharedLoginServiceWithCustomInfo(const VQLoginCustomInfo& customInfo);

  // --- entry points
  void loginWithAccount(const std::string& account, const std::string& password, const std::string& authCode,
                        const std::string& encryptKey);
  void refreshAuthCodeWithEncryptKey(const std::string& encryptKey);
  void refreshRegisterAuthCodeWithEncryptKey(const std::string& encryptKey);
  void requestJumpToken(const std::string& appToH5Url);
  // Empty arguments keep the ticket already in the request state.
  void refreshTGTWithA2(const VQLoginBytes& a2, const std::string& pin);
  void logout();
  void reportOnlineType(uint8_t reportType);
  void getMessagePasswordWithPhoneNumber(const std::string& phoneNumber);
  void registerWithPhoneNumber(const std::string& phoneNumber, const std::string& messagePassword);
  void verifyPhoneNumber(const std::string& phoneNumber, const std::string& authCode, const std::string& encryptKey);
  void getMessageCodeWithPhoneNumber(const std::string& phoneNumber);
  void verifyMessageCode(const std::string& code, const std::string& phoneNumber);
  void setLoginPassword(const std::string& password, const std::string& phoneNumber);
  void unbindPhoneNumber(const std::string& phoneNumber);
  void needAuthCode();
  void qzwxLoginWithCode(const std::string& code);
  void backToAppWithToken(const std::string& token);
  void qzqqLoginWithOpenID(const std::string& openID, const std::string& accessToken);
  void wxLoginWithCode(const std::string& code);
  void qqLoginWithOpenID(const std::string& openID, const std::string& accessToken);

  // Judges the stored ticket and starts a login or a refresh when it needs one.
  void checkLogin();
  // True (and the refusal handed to the command's delegate) while a command
  // runs; otherwise marks the client busy and answers false.
  bool checkRequestBlockedWithServiceType(int32_t serviceType);
  void handleErrorWithServiceType(int32_t serviceType);

  // --- state
  std::string account() const;
  void setAccount(std::string account);
  int32_t loginStatus() const { return loginStatus_.load(); }
  std::shared_ptr<const VQLoginKeychainHelper> keychainHelper() const;
  void setKeychainHelper(std::shared_ptr<const VQLoginKeychainHelper> helper);
  VQLoginTGTInfo a2Info() const;
  std::optional<VQLoginWXQQTokenInfo> wxqqTokenInfo() const;
  bool requestBlocked() const { return busyOwner_.load() != 0; }
  void setRequestBlocked(bool blocked);
  bool isDevelop() const { return isDevelop_.load(); }
  // Ignored in release builds: the switch would send logins over plain HTTP.
  void setIsDevelop(bool isDevelop);
  VQLoginTLVInfo tlvInfo() const { return tlvInfo_->snapshot(); }
  void setTlvInfo(VQLoginTLVInfo info) { tlvInfo_->replace(std::move(info)); }
  const std::shared_ptr<VQLoginSharedTLVInfo>& sharedTlvInfo() const { return tlvInfo_; }
  std::optional<VQLoginCustomInfo> customInfo() const;
  void setCustomInfo(VQLoginCustomInfo info);

  // --- delegates (held weakly)
#define VQLOGIN_DELEGATE(Protocol, name, Setter)                       \
  std::shared_ptr<Protocol> name() const {                              \
    std::lock_guard lock(mutex_);                                       \
    return name##_.lock();                                              \
  }                                                                     \
  void Setter(const std::shared_ptr<Protocol>& delegate) {              \
    std::lock_guard lock(mutex_);                                       \
    name##_ = delegate;                                                 \
  }
  VQLOGIN_DELEGATE(VQLoginVerificationProtocol, verificationDelegate, setVerificationDelegate)
  VQLOGIN_DELEGATE(VQLoginRefreshAuthCodeProtocol, refreshAuthCodeDelegate, setRefreshAuthCodeDelegate)
  VQLOGIN_DELEGATE(VQLoginRefreshRegisterAuthCodeProtocol, refreshRegisterAuthCodeDelegate,
                   setRefreshRegisterAuthCodeDelegate)
  VQLOGIN_DELEGATE(VQLoginRefreshTGTProtocol, refreshTGTDelegate, setRefreshTGTDelegate)
  VQLOGIN_DELEGATE(VQLoginJumpTokenProtocol, jumpTokenDelegate, setJumpTokenDelegate)
  VQLOGIN_DELEGATE(VQLoginGetMessagePasswordProtocol, getMessagePasswordDelegate, setGetMessagePasswordDelegate)
  VQLOGIN_DELEGATE(VQLoginRegisterPhoneProtocol, registerPhoneDelegate, setRegisterPhoneDelegate)
  VQLOGIN_DELEGATE(VQLoginVerifyCodeAndPhoneProtocol, verifyCodeAndPhoneDelegate, setVerifyCodeAndPhoneDelegate)
  VQLOGIN_DELEGATE(VQLoginGetMessageCodeProtocol, getMessageCodeDelegate, setGetMessageCodeDelegate)
  VQLOGIN_DELEGATE(VQLoginVerifyMessageCodeProtocol, verifyMessageCodeDelegate, setVerifyMessageCodeDelegate)
  VQLOGIN_DELEGATE(VQLoginSetPasswordProtocol, setPasswordDelegate, setSetPasswordDelegate)
  VQLOGIN_DELEGATE(VQLoginUnbindPhoneProtocol, unbindPhoneDelegate, setUnbindPhoneDelegate)
  VQLOGIN_DELEGATE(VQLoginQZWXLoginProtocol, qzwxLoginDelegate, setQzwxLoginDelegate)
  VQLOGIN_DELEGATE(VQLoginQZQQLoginProtocol, qzqqLoginDelegate, setQzqqLoginDelegate)
  VQLOGIN_DELEGATE(VQLoginBackToAppProtocol, backToAppDelegate, setBackToAppDelegate)
  VQLOGIN_DELEGATE(VQLoginWXLoginProtocol, wxLoginDelegate, setWxLoginDelegate)
  VQLOGIN_DELEGATE(VQLoginQQLoginProtocol, qqLoginDelegate, setQqLoginDelegate)
  VQLOGIN_DELEGATE(VQLoginNeedAuthCodeProtocol, needAuthCodeDeleage, setNeedAuthCodeDeleage)
#undef VQLOGIN_DELEGATE

  explicit VQLoginClientService(const VQLoginCustomInfo& customInfo);

 private:
  friend class VQLoginCommand;

  // The busy mark as a token: a command clears it only while it still holds
  // its own mark, so a command that never set it (logout) cannot free the
  // client under another running command.
  std::optional<uint64_t> acquireRequestBlock(int32_t serviceType);
  void releaseRequestBlock(uint64_t token);
  // Makes the command of that type, hands it the busy token and starts it.
  void startCommand(int32_t serviceType, uint64_t busyToken);
  using TLVChange = std::function<void(VQLoginTLVInfo&)>;
  // The shape of every user command: claims the busy mark as `busyType`
  // (default: the command's own type), and only then applies the entry
  // point's inputs to the request state and starts the command.
  void startUserCommand(int32_t serviceType, const TLVChange& change, std::optional<int32_t> busyType = std::nullopt);
  void setA2Info(VQLoginTGTInfo info);
  void setWxqqTokenInfo(std::optional<VQLoginWXQQTokenInfo> info);

  mutable std::mutex mutex_;
  std::shared_ptr<VQLoginSharedTLVInfo> tlvInfo_;
  VQLoginTGTInfo a2Info_;
  std::shared_ptr<const VQLoginKeychainHelper> keychainHelper_;
  std::optional<VQLoginWXQQTokenInfo> wxqqTokenInfo_;
  std::string account_;
  std::optional<VQLoginCustomInfo> customInfo_;
  std::atomic<int32_t> loginStatus_{0};
  std::atomic<uint64_t> busyOwner_{0};
  std::atomic<uint64_t> nextBusyToken_{1};
  std::atomic<bool> isDevelop_{false};

  std::weak_ptr<VQLoginVerificationProtocol> verificationDelegate_;
  std::weak_ptr<VQLoginRefreshAuthCodeProtocol> refreshAuthCodeDelegate_;
  std::weak_ptr<VQLoginRefreshRegisterAuthCodeProtocol> refreshRegisterAuthCodeDelegate_;
  std::weak_ptr<VQLoginRefreshTGTProtocol> refreshTGTDelegate_;
  std::weak_ptr<VQLoginJumpTokenProtocol> jumpTokenDelegate_;
  std::weak_ptr<VQLoginGetMessagePasswordProtocol> getMessagePasswordDelegate_;
  std::weak_ptr<VQLoginRegisterPhoneProtocol> registerPhoneDelegate_;
  std::weak_ptr<VQLoginVerifyCodeAndPhoneProtocol> verifyCodeAndPhoneDelegate_;
  std::weak_ptr<VQLoginGetMessageCodeProtocol> getMessageCodeDelegate_;
  std::weak_ptr<VQLoginVerifyMessageCodeProtocol> verifyMessageCodeDelegate_;
  std::weak_ptr<VQLoginSetPasswordProtocol> setPasswordDelegate_;
  std::weak_ptr<VQLoginUnbindPhoneProtocol> unbindPhoneDelegate_;
  std::weak_ptr<VQLoginQZWXLoginProtocol> qzwxLoginDelegate_;
  std::weak_ptr<VQLoginQZQQLoginProtocol> qzqqLoginDelegate_;
  std::weak_ptr<VQLoginBackToAppProtocol> backToAppDelegate_;
  std::weak_ptr<VQLoginWXLoginProtocol> wxLoginDelegate_;
  std::weak_ptr<VQLoginQQLoginProtocol> qqLoginDelegate_;
  std::weak_ptr<VQLoginNeedAuthCodeProtocol> needAuthCodeDeleage_;
};

}  // namespace mirevo
