/*
 * Implements the login protocol's commands. Each command builds its request from a list of TLV
 * field types chosen from the shared request state, sends it, and turns the reply status or a
 * transport error into calls on one delegate of the client service.
 * VQLoginCommand::serviceWithService drives every command: it holds the command in both callbacks,
 * releases the client's request block, then hands off to the subclass's handleResponse or
 * handleError. Handlers that obtain a new ticket go through ticketSuccessSteps, which writes the
 * shared state, the client and the keychain. Captcha replies leave their encryptKey in the shared
 * state, so the next request carries field 0x12. Delegate calls go through notify onto the main
 * queue, and the factory maps a numeric service type to its command and its main and sub command
 * numbers.
 */
#include "loginlib/VQLoginServices.h"

#include <functional>

#include "Common/codec/Utf8.h"
#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginClientService.h"
#include "loginlib/VQLoginKeychainHelper.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {

// --- the two reports

void VQLoginService0x0x1::serviceWithService(const std::shared_ptr<VQLoginClientService>& service) {
  VQLoginServiceBase::serviceWithService(service);
  // Both callbacks are null, so the reply and any error are dropped: the login report is sent and
  // forgotten.
  handleRequestWithUrl(loginReportURL(), nullptr, nullptr);
}

void VQLoginService0x0x1::encodeTLVS(VQLoginTLVEncoder& encoder) {
  // Fields 0x4, 0x8, 0x10 and 0x18 are shared with the online report; only the fourth entry, 0x13
  // here, differs.
  for (int16_t type : {0x4, 0x8, 0x10, 0x13, 0x18}) encoder.pushTLV(type);
}

void VQLoginService0x0x2::serviceWithService(const std::shared_ptr<VQLoginClientService>& service) {
  VQLoginServiceBase::serviceWithService(service);
  // This uses the same send-and-forget shape as the login report, aimed at the online report
  // address.
  handleRequestWithUrl(onlineReportURL(), nullptr, nullptr);
}

void VQLoginService0x0x2::encodeTLVS(VQLoginTLVEncoder& encoder) {
  // Here 0x14 takes the place of the login report's 0x13.
  for (int16_t type : {0x4, 0x8, 0x10, 0x14, 0x18}) encoder.pushTLV(type);
}

// --- the command pattern

void VQLoginCommand::serviceWithService(const std::shared_ptr<VQLoginClientService>& service) {
  // The base setup runs even with a null client; the request is only sent when there is one.
  VQLoginServiceBase::serviceWithService(service);
  if (!service) return;
  // shared_from_this requires the command to be owned by a shared_ptr, as the factory's
  // make_shared provides. The copy captured in both callbacks keeps the command alive until the
  // exchange ends, whichever way it ends.
  auto self = std::static_pointer_cast<VQLoginCommand>(shared_from_this());
  handleRequestWithUrl(
      exchangeUrl(),
      [self, service](const VQLoginResponseInfo& reply) {
        // The request block is released before the handler runs, on both the reply path and the
        // error path. No handler outcome, including an early return, can therefore leave it held.
        service->releaseRequestBlock(self->busyToken);
        self->handleResponse(service, reply);
      },
      [self, service](const sys::Error& error) {
        service->releaseRequestBlock(self->busyToken);
        self->handleError(service, error);
      });
}

void VQLoginCommand::encodeTLVS(VQLoginTLVEncoder& encoder) {
  // The list is chosen from the encoder's state at encode time. A key stored by an earlier captcha
  // reply therefore adds 0x12 to a 38 or 67 request.
  for (int16_t type : fieldTypes(encoder.tlvInfo)) encoder.pushTLV(type);
}

// F is taken by value and moved into the queued block, so anything it captured travels with it to
// the main queue.
template <class D, class F>
void VQLoginCommand::notify(const Service& service, std::shared_ptr<D> (VQLoginClientService::*delegate)() const,
                            F call) {
  // The delegate is read twice. This first read skips queuing when none is set, and the read
  // inside the block skips the call if the delegate is gone by the time the main queue runs it.
  if (!((*service).*delegate)()) return;
  // service is copied into the block, which keeps the client alive until the block runs.
  sys::MainQueue::async([service, delegate, call = std::move(call)] {
    if (auto d = ((*service).*delegate)()) call(*d);
  });
}

void VQLoginCommand::setClientTicket(const Service& service, VQLoginTGTInfo ticket) {
  service->setA2Info(std::move(ticket));
}

void VQLoginCommand::setClientToken(const Service& service, std::optional<VQLoginWXQQTokenInfo> token) {
  service->setWxqqTokenInfo(std::move(token));
}

void VQLoginCommand::setStateEncryptKey(const std::shared_ptr<VQLoginSharedTLVInfo>& state, const std::string& key) {
  // Only the key changes. A non-empty key makes needsCaptchaField true for the next 38 or 67
  // request.
  state->update([&](VQLoginTLVInfo& info) { info.encryptKey = key; });
}

void VQLoginCommand::saveReplyToken(const VQLoginResponseInfo& reply) {
  // All five token fields of the reply are written together, whether or not the client's own token
  // is set.
  VQLoginKeychainStore::saveAccessToken(reply.accessToken, reply.expireTime, reply.refreshToken, reply.openID,
                                        reply.scope);
}

void VQLoginCommand::ticketSuccessSteps(const Service& service, const VQLoginResponseInfo& reply,
                                        const std::string& account, const std::string& password,
                                        const std::optional<std::string>& clientAccount, TokenStep tokenStep) {
  // One timestamp feeds both the client ticket and the keychain record, so both count their expiry
  // and refresh intervals from the same moment.
  const sys::WallTime now = sys::RunLoop::main().wallNow();
  // The shared request state is updated first, before the client and keychain writes below.
  service->sharedTlvInfo()->update([&](VQLoginTLVInfo& info) {
    // Clearing the key ends any captcha round, so the next 38 or 67 request drops field 0x12.
    info.encryptKey.clear();
    info.pin = reply.pin;
    info.tgtA2 = reply.tgtA2;
  });
  // The client's ticket takes the reply's pin and A2 together with the reply's two intervals.
  setClientTicket(service, VQLoginTGTInfo{reply.pin, reply.tgtA2, now, reply.expiredInterval, reply.refreshInterval});
  VQLoginKeychainStore::saveAccount(account, password, reply.pin, reply.tgtA2, now, reply.expiredInterval,
                                    reply.refreshInterval);
  // A fresh keychain helper is installed only after the new account record has been written.
  service->setKeychainHelper(std::make_shared<VQLoginKeychainHelper>());
  // A missing clientAccount leaves the client with an empty account. The WeChat/QQ logins and
  // command 84 pass none.
  service->setAccount(clientAccount.value_or(std::string()));
  // ClientAndKeychain sets the client's token and also saves it; KeychainOnly only saves it; None
  // does neither. For example, 84 passes KeychainOnly, so its reply token reaches the keychain but
  // not the client.
  if (tokenStep == TokenStep::ClientAndKeychain) {
    setClientToken(service,
                   VQLoginWXQQTokenInfo{reply.accessToken, reply.refreshToken, reply.openID, reply.scope, reply.expireTime});
  }
  if (tokenStep != TokenStep::None) saveReplyToken(reply);
}

namespace {

using Service = std::shared_ptr<VQLoginClientService>;

// A stored key means a captcha round is open. It is set from replies to 38, 39/40 and 72, and
// cleared by ticketSuccessSteps and by 50.
bool needsCaptchaField(const VQLoginTLVInfo& info) { return !info.encryptKey.empty(); }

std::string utf8TextOf(const VQLoginBytes& bytes) {
  std::string text(bytes.begin(), bytes.end());
  // Bytes that are not valid UTF-8 give an empty string, never partial text.
  return codec::isValidUtf8(text) ? text : std::string();
}

}  // namespace

// --- 38 password login

std::vector<int16_t> VQLoginService0x2x6::fieldTypes(const VQLoginTLVInfo& info) const {
  // 0x12 joins only while a captcha round is open. For example, a retry after status 6 sends four
  // fields: 0x2, 0x4, 0x8, 0x12.
  std::vector<int16_t> types{0x2, 0x4, 0x8};
  if (needsCaptchaField(info)) types.push_back(0x12);
  return types;
}

void VQLoginService0x2x6::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  // Each lambda copies what it needs from reply, because notify runs it later on the main queue,
  // after this handler has returned.
  switch (status) {
    case 0: {
      // Account and password come from the request state, not the reply; the account also becomes
      // the client's account.
      const VQLoginTLVInfo state = tlvInfo()->snapshot();
      ticketSuccessSteps(service, reply, state.account, state.password, state.account, TokenStep::None);
      notify(service, &VQLoginClientService::verificationDelegate,
             [](VQLoginVerificationProtocol& d) { d.onVerificationSuccess(); });
      break;
    }
    case 6: case 7: case 15: case 17:
      // A picture captcha is needed, or the answer was wrong: keep the new key for the next try.
      setStateEncryptKey(tlvInfo(), reply.encryptKey);
      // The branches trace as follows. A picture with no message only shows the picture. A picture
      // with a message shows it, then reports failure. A message with no picture only reports
      // failure.
      notify(service, &VQLoginClientService::verificationDelegate, [reply, status](VQLoginVerificationProtocol& d) {
        if (!reply.picData.empty()) d.showVerificationPicData(reply.picData, reply.encryptKey);
        // A reply with neither still ends the login for the one waiting on it.
        if (!reply.errorMessage.empty() || reply.picData.empty()) d.onVerificationFailed(status, reply.errorMessage);
      });
      break;
    case 8:
      notify(service, &VQLoginClientService::verificationDelegate, [reply](VQLoginVerificationProtocol& d) {
        d.verificationLimitTime(reply.limitTime, reply.errorMessage);
      });
      break;
    case 18:
      notify(service, &VQLoginClientService::verificationDelegate, [reply](VQLoginVerificationProtocol& d) {
        d.verificaitonRequestAuthCodeTooFast(reply.errorMessage);
      });
      break;
    // Any other status, including ones not listed, ends as a failure carrying the raw status.
    default:
      notify(service, &VQLoginClientService::verificationDelegate, [reply, status](VQLoginVerificationProtocol& d) {
        d.onVerificationFailed(status, reply.errorMessage);
      });
  }
}

void VQLoginService0x2x6::handleError(const Service& service, const sys::Error& error) {
  // A transport error reaches the delegate with no change to the request state.
  notify(service, &VQLoginClientService::verificationDelegate,
         [error](VQLoginVerificationProtocol& d) { d.onVerificationError(error); });
}

// --- 39 and 40 new captcha picture

namespace {

using RefreshCall = std::function<void(VQLoginRefreshAuthCodeProtocol&)>;

// Types 39 and 40 differ only in the delegate that hears them.
void handleRefreshAuthCode(const std::shared_ptr<VQLoginSharedTLVInfo>& state, const VQLoginResponseInfo& reply,
                           const std::function<void(RefreshCall)>& notifyDelegate) {
  const int32_t status = reply.status;
  // Both 17 and 18 go to the too-fast callback, and no key is stored for them.
  if (status == 17 || status == 18) {
    notifyDelegate([reply](VQLoginRefreshAuthCodeProtocol& d) { d.refreshRequestAuthCodeTooFast(reply.errorMessage); });
  } else if (status == 0) {
    // Status 0 stores the new key even when no picture comes. With an empty picture the delegate
    // is not called at all, so the caller hears nothing for that reply.
    state->update([&](VQLoginTLVInfo& info) { info.encryptKey = reply.encryptKey; });
    if (!reply.picData.empty()) {
      notifyDelegate([reply](VQLoginRefreshAuthCodeProtocol& d) {
        d.onRefreshAuthCodeSuccessWithEncryptKey(reply.encryptKey, reply.picData);
      });
    }
  } else {
    notifyDelegate(
        [reply, status](VQLoginRefreshAuthCodeProtocol& d) { d.onRefreshAuthCodeFailed(status, reply.errorMessage); });
  }
}

}  // namespace

std::vector<int16_t> VQLoginService0x2x7::fieldTypes(const VQLoginTLVInfo&) const { return {0x8, 0x12}; }

void VQLoginService0x2x7::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  // The reference capture lives only while handleRefreshAuthCode runs; notify copies service into
  // its queued block.
  handleRefreshAuthCode(tlvInfo(), reply, [&](RefreshCall call) {
    notify(service, &VQLoginClientService::refreshAuthCodeDelegate, std::move(call));
  });
}

void VQLoginService0x2x7::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::refreshAuthCodeDelegate,
         [error](VQLoginRefreshAuthCodeProtocol& d) { d.onRefreshAuthCodeError(error); });
}

std::vector<int16_t> VQLoginService0x2x8::fieldTypes(const VQLoginTLVInfo&) const { return {0x8, 0x12}; }

void VQLoginService0x2x8::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  handleRefreshAuthCode(tlvInfo(), reply, [&](RefreshCall call) {
    notify(service, &VQLoginClientService::refreshRegisterAuthCodeDelegate,
           [call = std::move(call)](VQLoginRefreshRegisterAuthCodeProtocol& d) { call(d); });
  });
}

void VQLoginService0x2x8::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::refreshRegisterAuthCodeDelegate,
         [error](VQLoginRefreshRegisterAuthCodeProtocol& d) { d.onRefreshAuthCodeError(error); });
}

// --- 41 jump token

std::string VQLoginService0x2x9::jumpToken(const std::string& pin, int16_t appID, const VQLoginBytes& token) {
  VQLoginByteBuffer buffer;
  // The prefix counts the pin's UTF-8 bytes, not its characters, and is narrowed to int16, as is
  // the token length below.
  buffer.pushInt16(static_cast<int16_t>(vqloginUtf8Bytes(pin).size()));
  buffer.pushString(pin);
  buffer.pushInt16(appID);
  buffer.pushInt16(static_cast<int16_t>(token.size()));
  buffer.pushData(token);
  return VQLoginBase64::base64StringFromData(buffer.getBuffer(), kVQLoginBase64TokenFlags);
}

std::vector<int16_t> VQLoginService0x2x9::fieldTypes(const VQLoginTLVInfo&) const { return {0x10, 0x8, 0xa, 0x17}; }

void VQLoginService0x2x9::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  if (reply.status != 0) {
    const int32_t status = reply.status;
    notify(service, &VQLoginClientService::jumpTokenDelegate,
           [reply, status](VQLoginJumpTokenProtocol& d) { d.onJumpTokenFailed(status, reply.errorMessage); });
    return;
  }
  // Status 0 with an empty token ends with no callback at all.
  if (reply.token.empty()) return;
  // pin and appID come from the request state, so the blob names the stored pin rather than
  // anything in the reply.
  const VQLoginTLVInfo state = tlvInfo()->snapshot();
  const std::string token = jumpToken(state.pin, state.appID, reply.token);
  notify(service, &VQLoginClientService::jumpTokenDelegate,
         [token, url = reply.appToH5Url](VQLoginJumpTokenProtocol& d) { d.onJumpTokenSuccess(token, url); });
}

void VQLoginService0x2x9::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::jumpTokenDelegate,
         [error](VQLoginJumpTokenProtocol& d) { d.onJumpTokenError(error); });
}

// --- 50 ticket refresh

std::vector<int16_t> VQLoginService0x3x2::fieldTypes(const VQLoginTLVInfo&) const { return {0x10, 0x8, 0xa}; }

void VQLoginService0x3x2::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  if (reply.status != 0) {
    const int32_t status = reply.status;
    notify(service, &VQLoginClientService::refreshTGTDelegate,
           [reply, status](VQLoginRefreshTGTProtocol& d) { d.onRefreshTGTFailed(status, reply.errorMessage); });
    return;
  }
  const sys::WallTime now = sys::RunLoop::main().wallNow();
  std::string pin;
  // Only the A2 and the key change in the state; the stored pin is read out here for the client
  // ticket.
  tlvInfo()->update([&](VQLoginTLVInfo& info) {
    info.encryptKey.clear();
    info.tgtA2 = reply.tgtA2;
    pin = info.pin;  // the reply's pin is not read
  });
  // Unlike ticketSuccessSteps, this path leaves the client's account and token as they were.
  setClientTicket(service, VQLoginTGTInfo{pin, reply.tgtA2, now, reply.expiredInterval, reply.refreshInterval});
  // No account, password or pin: the stored ones stay.
  VQLoginKeychainStore::saveAccount({}, {}, {}, reply.tgtA2, now, reply.expiredInterval, reply.refreshInterval);
  // A fresh keychain helper follows the keychain write, as in ticketSuccessSteps.
  service->setKeychainHelper(std::make_shared<VQLoginKeychainHelper>());
  notify(service, &VQLoginClientService::refreshTGTDelegate, [](VQLoginRefreshTGTProtocol& d) { d.onRefreshTGTSuccess(); });
}

void VQLoginService0x3x2::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::refreshTGTDelegate,
         [error](VQLoginRefreshTGTProtocol& d) { d.onRefreshTGTError(error); });
}

// --- 51 logout: whatever comes back, the ticket of the request state is gone.

std::vector<int16_t> VQLoginService0x3x3::fieldTypes(const VQLoginTLVInfo&) const { return {0x10, 0x8, 0xa}; }

void VQLoginService0x3x3::handleResponse(const Service&, const VQLoginResponseInfo&) {
  // The reply is ignored. Only the request state's A2 and pin are cleared, and no delegate is
  // told.
  tlvInfo()->update([](VQLoginTLVInfo& info) {
    info.tgtA2.clear();
    info.pin.clear();
  });
}

void VQLoginService0x3x3::handleError(const Service& service, const sys::Error&) {
  // An error is routed through handleResponse with an empty reply, so a failed logout clears the
  // same state as a successful one.
  handleResponse(service, VQLoginResponseInfo{});
}

// --- 65 SMS password

std::vector<int16_t> VQLoginService0x4x1::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x19}; }

void VQLoginService0x4x1::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::getMessagePasswordDelegate,
         [reply, status](VQLoginGetMessagePasswordProtocol& d) {
           // The branch is chosen inside the queued block from the captured status: 23 reports
           // limitTime, 0 reports the expiry time, and any other status is a failure.
           if (status == 23) {
             d.onGetMessagePasswordLimitTime(reply.limitTime, reply.errorMessage);
           } else if (status == 0) {
             d.onGetMessagePasswordSuccessWithExpireTime(reply.messagePwdExpireTime);
           } else {
             d.onGetMessagePasswordFailed(status, reply.errorMessage);
           }
         });
}

void VQLoginService0x4x1::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::getMessagePasswordDelegate,
         [error](VQLoginGetMessagePasswordProtocol& d) { d.onGetMessagePasswordError(error); });
}

// --- 66 register with phone

std::vector<int16_t> VQLoginService0x4x2::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x19, 0x1a}; }

void VQLoginService0x4x2::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  if (reply.status == 0) {
    const VQLoginTLVInfo state = tlvInfo()->snapshot();
    // The phone number serves as both the keychain account and the client's account, with the SMS
    // password as the password.
    ticketSuccessSteps(service, reply, state.phoneNumber, state.messagePwd, state.phoneNumber, TokenStep::None);
    notify(service, &VQLoginClientService::registerPhoneDelegate,
           [](VQLoginRegisterPhoneProtocol& d) { d.onRegisterPhoneSuccess(); });
    return;
  }
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::registerPhoneDelegate,
         [reply, status](VQLoginRegisterPhoneProtocol& d) { d.onRegisterPhoneFailed(status, reply.errorMessage); });
}

void VQLoginService0x4x2::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::registerPhoneDelegate,
         [error](VQLoginRegisterPhoneProtocol& d) { d.onRegisterPhoneError(error); });
}

// --- 67 verify phone and captcha

std::vector<int16_t> VQLoginService0x4x3::fieldTypes(const VQLoginTLVInfo& info) const {
  // As with 38, 0x12 is added only while a key is stored, e.g. 0x4, 0x8, 0x19, 0x12 on a retry.
  std::vector<int16_t> types{0x4, 0x8, 0x19};
  if (needsCaptchaField(info)) types.push_back(0x12);
  return types;
}

void VQLoginService0x4x3::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::verifyCodeAndPhoneDelegate,
         [reply, status](VQLoginVerifyCodeAndPhoneProtocol& d) {
           if (status == 0) {
             d.onVerifyCodeAndPhoneSuccess();
           } else {
             // The failure hands the reply's key and picture to the delegate, but the request
             // state's key is left as it was.
             d.onVerifyCodeAndPhoneFailed(status, reply.errorMessage, reply.encryptKey, reply.picData,
                                          reply.messagePwdExpireTime, reply.limitTime);
           }
         });
}

void VQLoginService0x4x3::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::verifyCodeAndPhoneDelegate,
         [error](VQLoginVerifyCodeAndPhoneProtocol& d) { d.onVerifyCodeAndPhoneError(error); });
}

// --- 68 SMS code

std::vector<int16_t> VQLoginService0x4x4::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x19}; }

void VQLoginService0x4x4::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::getMessageCodeDelegate, [reply, status](VQLoginGetMessageCodeProtocol& d) {
    if (status == 0) {
      d.onGetMessageCodeSuccessWithExpireTime(reply.messagePwdExpireTime);
    } else {
      // Failures also carry the reply's expiry and limit times, which the delegate gets for any
      // non-zero status.
      d.onGetMessageCodeFailed(status, reply.errorMessage, reply.messagePwdExpireTime, reply.limitTime);
    }
  });
}

void VQLoginService0x4x4::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::getMessageCodeDelegate,
         [error](VQLoginGetMessageCodeProtocol& d) { d.onGetMessageCodeError(error); });
}

// --- 69 verify SMS code

std::vector<int16_t> VQLoginService0x4x5::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x19, 0x1a}; }

void VQLoginService0x4x5::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::verifyMessageCodeDelegate,
         [reply, status](VQLoginVerifyMessageCodeProtocol& d) {
           if (status == 0) {
             d.onVerifyMessageCodeSuccess();
           } else {
             d.onVerifyMessageCodeFailed(status, reply.errorMessage);
           }
         });
}

void VQLoginService0x4x5::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::verifyMessageCodeDelegate,
         [error](VQLoginVerifyMessageCodeProtocol& d) { d.onVerifyMessageCodeError(error); });
}

// --- 70 set login password

std::vector<int16_t> VQLoginService0x4x6::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x19, 0x1a}; }

void VQLoginService0x4x6::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  if (reply.status == 0) {
    const VQLoginTLVInfo state = tlvInfo()->snapshot();
    // This is the same ticket path as 66: phone number as account, SMS password as password, no
    // token step.
    ticketSuccessSteps(service, reply, state.phoneNumber, state.messagePwd, state.phoneNumber, TokenStep::None);
    notify(service, &VQLoginClientService::setPasswordDelegate,
           [](VQLoginSetPasswordProtocol& d) { d.onSetPasswordSuccess(); });
    return;
  }
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::setPasswordDelegate,
         [reply, status](VQLoginSetPasswordProtocol& d) { d.onSetPasswordFailed(status, reply.errorMessage); });
}

void VQLoginService0x4x6::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::setPasswordDelegate,
         [error](VQLoginSetPasswordProtocol& d) { d.onSetPasswordError(error); });
}

// --- 71 unbind phone

std::vector<int16_t> VQLoginService0x4x7::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x19}; }

void VQLoginService0x4x7::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::unbindPhoneDelegate, [reply, status](VQLoginUnbindPhoneProtocol& d) {
    if (status == 0) {
      d.onUnbindPhoneSuccessWithExpireTime(reply.messagePwdExpireTime);
    } else {
      // As with 68, a failure carries the reply's expiry and limit times.
      d.onUnbindPhoneFailed(status, reply.errorMessage, reply.messagePwdExpireTime, reply.limitTime);
    }
  });
}

void VQLoginService0x4x7::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::unbindPhoneDelegate,
         [error](VQLoginUnbindPhoneProtocol& d) { d.onUnbindPhoneError(error); });
}

// --- 72 is a captcha needed

std::vector<int16_t> VQLoginService0x4x8::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8}; }

void VQLoginService0x4x8::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  const int32_t status = reply.status;
  // Status 0 means no captcha is needed, and nothing is called.
  if (status == 0) return;
  // Status 3 opens a captcha round by storing the key; the delegate hears of it only when a
  // picture came with it.
  if (status == 3) {
    setStateEncryptKey(tlvInfo(), reply.encryptKey);
    if (!reply.picData.empty()) {
      notify(service, &VQLoginClientService::needAuthCodeDeleage, [reply](VQLoginNeedAuthCodeProtocol& d) {
        d.onNeedAuthCodeSuccessWithEncryptKey(reply.encryptKey, reply.picData);
      });
    }
    return;
  }
  // Any status other than 0 and 3 is reported as a failure.
  notify(service, &VQLoginClientService::needAuthCodeDeleage,
         [reply, status](VQLoginNeedAuthCodeProtocol& d) { d.onNeedAuthCodeFailed(status, reply.errorMessage); });
}

void VQLoginService0x4x8::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::needAuthCodeDeleage,
         [error](VQLoginNeedAuthCodeProtocol& d) { d.onNeedAuthCodeError(error); });
}

// --- 81, 87, 88 and 89 WeChat and QQ logins

template <class D>
void VQLoginCommand::thirdPartyLogin(const Service& service, const VQLoginResponseInfo& reply,
                                     std::shared_ptr<D> (VQLoginClientService::*delegate)() const,
                                     std::function<void(D&, const VQLoginResponseInfo&)> success,
                                     void (D::*jumpBind)(const std::string&, const std::string&),
                                     void (D::*failed)(int32_t, const std::string&)) {
  const int32_t status = reply.status;
  // jumpBind is null for 88 and 89, so for them 35 and 37 fall through to the failure path. For
  // example, 88 with status 35 ends in onWXLoginFailed(35, message), with no token saved.
  if (jumpBind && (status == 35 || status == 37)) {
    // The token goes through utf8TextOf, so bytes that are not valid UTF-8 reach the delegate as
    // an empty string.
    notify(service, delegate, [jumpBind, token = utf8TextOf(reply.token), url = reply.welcomeUrl](D& d) {
      (d.*jumpBind)(token, url);
    });
    return;
  }
  if (status == 0) {
    const VQLoginTLVInfo state = tlvInfo()->snapshot();
    // Passing nullopt clears the client's account, and ClientAndKeychain both sets the reply's
    // token on the client and saves it.
    ticketSuccessSteps(service, reply, state.account, state.password, std::nullopt, TokenStep::ClientAndKeychain);
    notify(service, delegate, [success = std::move(success), reply](D& d) { success(d, reply); });
    return;
  }
  // 34 and 36 save the reply's token to the keychain but not on the client, then report failure.
  if (status == 34 || status == 36) saveReplyToken(reply);
  notify(service, delegate, [failed, status, message = reply.errorMessage](D& d) { (d.*failed)(status, message); });
}

std::vector<int16_t> VQLoginService0x5x1::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x1c}; }

void VQLoginService0x5x1::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  // The maker-account success callbacks ignore the reply; only 88 and 89 pass userInfo and
  // unionType on.
  thirdPartyLogin<VQLoginQZWXLoginProtocol>(
      service, reply, &VQLoginClientService::qzwxLoginDelegate,
      [](VQLoginQZWXLoginProtocol& d, const VQLoginResponseInfo&) { d.onQZWXLoginSuccess(); },
      &VQLoginQZWXLoginProtocol::onQZWXJumpBind, &VQLoginQZWXLoginProtocol::onQZWXLoginFailed);
}

void VQLoginService0x5x1::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::qzwxLoginDelegate,
         [error](VQLoginQZWXLoginProtocol& d) { d.onQZWXLoginError(error); });
}

std::vector<int16_t> VQLoginService0x5x7::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x20}; }

void VQLoginService0x5x7::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  thirdPartyLogin<VQLoginQZQQLoginProtocol>(
      service, reply, &VQLoginClientService::qzqqLoginDelegate,
      [](VQLoginQZQQLoginProtocol& d, const VQLoginResponseInfo&) { d.onQZQQLoginSuccess(); },
      &VQLoginQZQQLoginProtocol::onQZQQJumpBind, &VQLoginQZQQLoginProtocol::onQZQQLoginFailed);
}

void VQLoginService0x5x7::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::qzqqLoginDelegate,
         [error](VQLoginQZQQLoginProtocol& d) { d.onQZQQLoginError(error); });
}

std::vector<int16_t> VQLoginService0x5x8::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x1c}; }

void VQLoginService0x5x8::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  thirdPartyLogin<VQLoginWXLoginProtocol>(
      service, reply, &VQLoginClientService::wxLoginDelegate,
      [](VQLoginWXLoginProtocol& d, const VQLoginResponseInfo& r) { d.onWXLoginSuccess(r.userInfo, r.unionType); },
      nullptr, &VQLoginWXLoginProtocol::onWXLoginFailed);
}

void VQLoginService0x5x8::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::wxLoginDelegate, [error](VQLoginWXLoginProtocol& d) { d.onWXLoginError(error); });
}

std::vector<int16_t> VQLoginService0x5x9::fieldTypes(const VQLoginTLVInfo&) const { return {0x4, 0x8, 0x20}; }

void VQLoginService0x5x9::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  thirdPartyLogin<VQLoginQQLoginProtocol>(
      service, reply, &VQLoginClientService::qqLoginDelegate,
      [](VQLoginQQLoginProtocol& d, const VQLoginResponseInfo& r) { d.onQQLoginSuccess(r.userInfo, r.unionType); },
      nullptr, &VQLoginQQLoginProtocol::onQQLoginFailed);
}

void VQLoginService0x5x9::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::qqLoginDelegate, [error](VQLoginQQLoginProtocol& d) { d.onQQLoginError(error); });
}

// --- 84 back to the application

std::vector<int16_t> VQLoginService0x5x4::fieldTypes(const VQLoginTLVInfo&) const { return {0x11}; }

void VQLoginService0x5x4::handleResponse(const Service& service, const VQLoginResponseInfo& reply) {
  if (reply.status == 0) {
    const VQLoginTLVInfo state = tlvInfo()->snapshot();
    // With KeychainOnly, the reply's token is saved but not set on the client, and the client's
    // account is cleared.
    ticketSuccessSteps(service, reply, state.account, state.password, std::nullopt, TokenStep::KeychainOnly);
    notify(service, &VQLoginClientService::backToAppDelegate, [](VQLoginBackToAppProtocol& d) { d.onBackToAppSuccess(); });
    return;
  }
  const int32_t status = reply.status;
  notify(service, &VQLoginClientService::backToAppDelegate,
         [reply, status](VQLoginBackToAppProtocol& d) { d.onBackToAppFailed(status, reply.errorMessage); });
}

void VQLoginService0x5x4::handleError(const Service& service, const sys::Error& error) {
  notify(service, &VQLoginClientService::backToAppDelegate,
         [error](VQLoginBackToAppProtocol& d) { d.onBackToAppError(error); });
}

// --- factory

std::shared_ptr<VQLoginServiceBase> VQLoginServiceFactory::serviceWithType(int32_t serviceType,
                                                                           std::shared_ptr<VQLoginSharedTLVInfo> info) {
  // Each type equals mainCmd × 16 + subCmd: for example, 4 and 3 give 67, and 5 and 9 give 89.
  // Type 40 is the one exception.
  switch (serviceType) {
    // Type 2 takes its command numbers from its own constructor, not from this table.
    case 2: return std::make_shared<VQLoginService0x0x2>(std::move(info));
    case 38: return std::make_shared<VQLoginService0x2x6>(std::move(info), 2, 6, 38);
    case 39: return std::make_shared<VQLoginService0x2x7>(std::move(info), 2, 7, 39);
    // The registration captcha goes out with the numbers of the login captcha.
    case 40: return std::make_shared<VQLoginService0x2x8>(std::move(info), 2, 7, 40);
    case 41: return std::make_shared<VQLoginService0x2x9>(std::move(info), 2, 9, 41);
    case 50: return std::make_shared<VQLoginService0x3x2>(std::move(info), 3, 2, 50);
    case 51: return std::make_shared<VQLoginService0x3x3>(std::move(info), 3, 3, 51);
    case 65: return std::make_shared<VQLoginService0x4x1>(std::move(info), 4, 1, 65);
    case 66: return std::make_shared<VQLoginService0x4x2>(std::move(info), 4, 2, 66);
    case 67: return std::make_shared<VQLoginService0x4x3>(std::move(info), 4, 3, 67);
    case 68: return std::make_shared<VQLoginService0x4x4>(std::move(info), 4, 4, 68);
    case 69: return std::make_shared<VQLoginService0x4x5>(std::move(info), 4, 5, 69);
    case 70: return std::make_shared<VQLoginService0x4x6>(std::move(info), 4, 6, 70);
    case 71: return std::make_shared<VQLoginService0x4x7>(std::move(info), 4, 7, 71);
    case 72: return std::make_shared<VQLoginService0x4x8>(std::move(info), 4, 8, 72);
    case 81: return std::make_shared<VQLoginService0x5x1>(std::move(info), 5, 1, 81);
    case 84: return std::make_shared<VQLoginService0x5x4>(std::move(info), 5, 4, 84);
    case 87: return std::make_shared<VQLoginService0x5x7>(std::move(info), 5, 7, 87);
    case 88: return std::make_shared<VQLoginService0x5x8>(std::move(info), 5, 8, 88);
    case 89: return std::make_shared<VQLoginService0x5x9>(std::move(info), 5, 9, 89);
    default: return nullptr;
  }
}

std::shared_ptr<VQLoginService0x0x1> VQLoginServiceFactory::loginReportServiceWithTLVInfo(
    std::shared_ptr<VQLoginSharedTLVInfo> info, int16_t mainCmd, int16_t subCmd) {
  // The numbers are passed through unchanged; the report's service type is fixed by its
  // constructor.
  return std::make_shared<VQLoginService0x0x1>(std::move(info), mainCmd, subCmd);
}

}  // namespace mirevo
