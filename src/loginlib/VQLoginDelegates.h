#pragma once

// The delegate protocols of the login client, one per command family. Every
// operation is optional: the defaults do nothing, so a delegate answers only
// what it overrides. Operations are called on the main queue, except the
// busy refusal (-103), which arrives on the caller's thread.

#include <cstdint>
#include <string>

#include "loginlib/VQLoginByteBuffer.h"
#include "platform/sys/Error.h"

namespace mirevo {

class VQLoginVerificationProtocol {
 public:
  virtual ~VQLoginVerificationProtocol() = default;
  virtual void onVerificationSuccess() {}
  virtual void onVerificationFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onVerificationError(const sys::Error& /*error*/) {}
  virtual void showVerificationPicData(const VQLoginBytes& /*picData*/, const std::string& /*encryptKey*/) {}
  // Spelled as the protocol has always spelled it.
  virtual void verificaitonRequestAuthCodeTooFast(const std::string& /*errorMessage*/) {}
  virtual void verificationLimitTime(int32_t /*limitTime*/, const std::string& /*errorMessage*/) {}
};

class VQLoginRefreshAuthCodeProtocol {
 public:
  virtual ~VQLoginRefreshAuthCodeProtocol() = default;
  virtual void onRefreshAuthCodeSuccessWithEncryptKey(const std::string& /*encryptKey*/,
                                                      const VQLoginBytes& /*picData*/) {}
  virtual void onRefreshAuthCodeFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onRefreshAuthCodeError(const sys::Error& /*error*/) {}
  virtual void refreshRequestAuthCodeTooFast(const std::string& /*errorMessage*/) {}
};

// The same four operations, for the captcha of the registration.
class VQLoginRefreshRegisterAuthCodeProtocol : public VQLoginRefreshAuthCodeProtocol {};

class VQLoginRefreshTGTProtocol {
 public:
  virtual ~VQLoginRefreshTGTProtocol() = default;
  virtual void onRefreshTGTSuccess() {}
  virtual void onRefreshTGTFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onRefreshTGTError(const sys::Error& /*error*/) {}
};

class VQLoginJumpTokenProtocol {
 public:
  virtual ~VQLoginJumpTokenProtocol() = default;
  virtual void onJumpTokenSuccess(const std::string& /*token*/, const std::string& /*url*/) {}
  virtual void onJumpTokenFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onJumpTokenError(const sys::Error& /*error*/) {}
};

class VQLoginGetMessagePasswordProtocol {
 public:
  virtual ~VQLoginGetMessagePasswordProtocol() = default;
  virtual void onGetMessagePasswordSuccessWithExpireTime(int32_t /*expireTime*/) {}
  virtual void onGetMessagePasswordLimitTime(int32_t /*limitTime*/, const std::string& /*errorMessage*/) {}
  virtual void onGetMessagePasswordFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onGetMessagePasswordError(const sys::Error& /*error*/) {}
};

class VQLoginRegisterPhoneProtocol {
 public:
  virtual ~VQLoginRegisterPhoneProtocol() = default;
  virtual void onRegisterPhoneSuccess() {}
  virtual void onRegisterPhoneFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onRegisterPhoneError(const sys::Error& /*error*/) {}
};

class VQLoginVerifyCodeAndPhoneProtocol {
 public:
  virtual ~VQLoginVerifyCodeAndPhoneProtocol() = default;
  virtual void onVerifyCodeAndPhoneSuccess() {}
  virtual void onVerifyCodeAndPhoneFailed(int32_t /*code*/, const std::string& /*errorMessage*/,
                                          const std::string& /*encryptedKey*/, const VQLoginBytes& /*picData*/,
                                          int32_t /*expireTime*/, int32_t /*limitTime*/) {}
  virtual void onVerifyCodeAndPhoneError(const sys::Error& /*error*/) {}
};

class VQLoginGetMessageCodeProtocol {
 public:
  virtual ~VQLoginGetMessageCodeProtocol() = default;
  virtual void onGetMessageCodeSuccessWithExpireTime(int32_t /*expireTime*/) {}
  virtual void onGetMessageCodeFailed(int32_t /*code*/, const std::string& /*errorMessage*/, int32_t /*expireTime*/,
                                      int32_t /*limitTime*/) {}
  virtual void onGetMessageCodeError(const sys::Error& /*error*/) {}
};

class VQLoginVerifyMessageCodeProtocol {
 public:
  virtual ~VQLoginVerifyMessageCodeProtocol() = default;
  virtual void onVerifyMessageCodeSuccess() {}
  virtual void onVerifyMessageCodeFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onVerifyMessageCodeError(const sys::Error& /*error*/) {}
};

class VQLoginSetPasswordProtocol {
 public:
  virtual ~VQLoginSetPasswordProtocol() = default;
  virtual void onSetPasswordSuccess() {}
  virtual void onSetPasswordFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onSetPasswordError(const sys::Error& /*error*/) {}
};

class VQLoginUnbindPhoneProtocol {
 public:
  virtual ~VQLoginUnbindPhoneProtocol() = default;
  virtual void onUnbindPhoneSuccessWithExpireTime(int32_t /*expireTime*/) {}
  virtual void onUnbindPhoneFailed(int32_t /*code*/, const std::string& /*errorMessage*/, int32_t /*expireTime*/,
                                   int32_t /*limitTime*/) {}
  virtual void onUnbindPhoneError(const sys::Error& /*error*/) {}
};

class VQLoginQZWXLoginProtocol {
 public:
  virtual ~VQLoginQZWXLoginProtocol() = default;
  virtual void onQZWXLoginSuccess() {}
  virtual void onQZWXLoginFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onQZWXLoginError(const sys::Error& /*error*/) {}
  virtual void onQZWXJumpBind(const std::string& /*token*/, const std::string& /*url*/) {}
};

class VQLoginQZQQLoginProtocol {
 public:
  virtual ~VQLoginQZQQLoginProtocol() = default;
  virtual void onQZQQLoginSuccess() {}
  virtual void onQZQQLoginFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onQZQQLoginError(const sys::Error& /*error*/) {}
  virtual void onQZQQJumpBind(const std::string& /*token*/, const std::string& /*url*/) {}
};

class VQLoginBackToAppProtocol {
 public:
  virtual ~VQLoginBackToAppProtocol() = default;
  virtual void onBackToAppSuccess() {}
  virtual void onBackToAppFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onBackToAppError(const sys::Error& /*error*/) {}
};

class VQLoginWXLoginProtocol {
 public:
  virtual ~VQLoginWXLoginProtocol() = default;
  virtual void onWXLoginSuccess(const std::string& /*userInfo*/, int32_t /*type*/) {}
  virtual void onWXLoginFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onWXLoginError(const sys::Error& /*error*/) {}
};

class VQLoginQQLoginProtocol {
 public:
  virtual ~VQLoginQQLoginProtocol() = default;
  virtual void onQQLoginSuccess(const std::string& /*userInfo*/, int32_t /*type*/) {}
  virtual void onQQLoginFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onQQLoginError(const sys::Error& /*error*/) {}
};

class VQLoginNeedAuthCodeProtocol {
 public:
  virtual ~VQLoginNeedAuthCodeProtocol() = default;
  virtual void onNeedAuthCodeSuccessWithEncryptKey(const std::string& /*encryptKey*/, const VQLoginBytes& /*picData*/) {}
  virtual void onNeedAuthCodeFailed(int32_t /*code*/, const std::string& /*errorMessage*/) {}
  virtual void onNeedAuthCodeError(const sys::Error& /*error*/) {}
};

}  // namespace mirevo
