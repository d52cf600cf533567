/*
 * The client side of the login library. The constructor builds one shared request info, and each
 * entry point edits it and starts a numbered command made by VQLoginServiceFactory. A user command
 * first takes the single busy mark in busyOwner_. A request made while the mark is held is refused
 * and reported to the delegate for its service type, and the command's busyToken later frees the
 * mark. A process-wide instance lives in SharedService behind its own mutex and is dropped by the
 * platform's singleton reset. Account, keychain helper, ticket, token and custom info are read and
 * written under mutex_.
 */
#include "loginlib/VQLoginClientService.h"

#include "loginlib/VQLoginCustomInfoHelper.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "loginlib/VQLoginRandom.h"
#include "loginlib/VQLoginServiceBase.h"
#include "loginlib/VQLoginServices.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"

namespace mirevo {
namespace {

// The key is missing only on a fresh installation, which triggers the keychain wipe in the
// constructor; any stored value counts as a later run.
constexpr const char* kFirstRunKey = "VQLoginFirstRun";
constexpr const char* kFirstRunValue = "VQLogin1strun";

// The flag keeps at most one reset hook registered until that hook runs.
struct SharedService {
  std::mutex mutex;
  std::shared_ptr<VQLoginClientService> service;
  bool resetRegistered = false;
};

SharedService& sharedService() {
  // A function-local static, built on first use, so it exists before any caller locks its mutex.
  static SharedService s;
  return s;
}

}  // namespace

std::shared_ptr<VQLoginClientService> VQLoginClientService::initWithCustomInfo(const VQLoginCustomInfo& customInfo) {
  return std::make_shared<VQLoginClientService>(customInfo);
}

std::shared_ptr<VQLoginClientService> VQLoginClientService::sharedLoginServiceWithCustomInfo(
    const VQLoginCustomInfo& customInfo) {
  auto& s = sharedService();
  std::lock_guard lock(s.mutex);
  // Only the first call's customInfo is used; later calls get the existing instance whatever they
  // pass.
  if (!s.service) {
    s.service = initWithCustomInfo(customInfo);
    if (!s.resetRegistered) {
      s.resetRegistered = true;
      // The hook clears the flag, so the next instance created after a reset registers a hook
      // again.
      sys::registerSingletonReset([] {
        std::shared_ptr<VQLoginClientService> dropped;
        auto& shared = sharedService();
        std::lock_guard inner(shared.mutex);
        // dropped is declared before the lock, so the service is destroyed after the lock is
        // released and its destructor never runs while the shared mutex is held.
        dropped.swap(shared.service);
        shared.resetRegistered = false;
      });
    }
  }
  return s.service;
}

VQLoginClientService::VQLoginClientService(const VQLoginCustomInfo& customInfo) {
  // Keychain items outlive a removal of the application: the first run of an
  // installation forgets the login an earlier one left behind.
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  if (!defaults.stringForKey(kFirstRunKey)) {
    VQLoginKeychainStore::removeAll();
    defaults.setString(kFirstRunKey, kFirstRunValue);
    defaults.synchronize();
  }

  // The stored login seeds the helper, the ticket, the account and the request info's password.
  const VQLoginKeychainInfo stored = VQLoginKeychainHelper::getLoginInfo();
  keychainHelper_ = std::make_shared<VQLoginKeychainHelper>(stored);
  a2Info_ = keychainHelper_->getTGTInfo();
  wxqqTokenInfo_ = VQLoginWXQQTokenInfo{};

  VQLoginTLVInfo info;
  info.uid = 0;
  info.partion = 0;
  info.clientIP = 0;
  info.headerVersion = 273;
  // Drawn once: every message and report of this client carries it.
  info.seq = static_cast<int32_t>(VQLoginRandom::next32() % 4294967295u);
  info.account = stored.account;
  info.password = stored.password;
  account_ = info.account;
  info.guidVersion = 1;
  info.terminalType = 2;
  info.osVer = static_cast<int32_t>(static_cast<uint32_t>(
      VQLoginCustomInfoHelper::getIntFromString(sys::DeviceInfo::current().systemVersion(), ".")));
  info.guid = VQLoginKeychainStore::getGUID();
  info.dbBufVer = 2;
  info.getSig = 3;
  info.networkType = VQLoginCustomInfoHelper::getNetworkType();
  info.sdkVersion = "1.1.0";
  info.refreshAuthCode = false;
  info.tgtA2 = a2Info_.a2;
  info.pin = a2Info_.pin;
  info.appID = customInfo.appID;
  info.clientType = customInfo.clientType;
  info.clientOSVersion = customInfo.clientOSVersion;
  info.appClientVer = customInfo.appClientVer;
  info.screen = customInfo.screen;
  info.appName = customInfo.appName;
  info.area = customInfo.area;
  info.uuid = customInfo.uuid;
  // This one info object is handed to every command the factory builds, so each update lands in
  // what the next command sends.
  tlvInfo_ = std::make_shared<VQLoginSharedTLVInfo>(std::move(info));
}

// --- busy mark

std::optional<uint64_t> VQLoginClientService::acquireRequestBlock(int32_t serviceType) {
  // busyOwner_ holds 0 when free and the holder's token otherwise; the exchange succeeds only from
  // 0, so of two callers racing for it only one wins.
  const uint64_t token = nextBusyToken_.fetch_add(1);
  uint64_t free = 0;
  if (busyOwner_.compare_exchange_strong(free, token)) return token;
  // The refusal is reported on the caller's thread before nothing is returned.
  handleErrorWithServiceType(serviceType);
  return std::nullopt;
}

void VQLoginClientService::releaseRequestBlock(uint64_t token) {
  // Token 0 belongs to commands started without a mark (logout, online report), which must not
  // clear a mark someone else holds.
  if (token == 0) return;
  uint64_t expected = token;
  // The mark is cleared only if it still holds this token; a mark taken since then by another
  // command is left.
  busyOwner_.compare_exchange_strong(expected, 0);
}

bool VQLoginClientService::checkRequestBlockedWithServiceType(int32_t serviceType) {
  return !acquireRequestBlock(serviceType).has_value();
}

void VQLoginClientService::setRequestBlocked(bool blocked) {
  // Forcing busy stores a fresh token no command holds, so only setRequestBlocked(false) clears
  // it.
  busyOwner_.store(blocked ? nextBusyToken_.fetch_add(1) : 0);
}

void VQLoginClientService::handleErrorWithServiceType(int32_t serviceType) {
  const sys::Error error = vqloginError(kVQLoginErrorBusy);
  // Called on the caller's thread before the entry point returns.
  switch (serviceType) {
    case 38: if (auto d = verificationDelegate()) d->onVerificationError(error); break;
    case 39: case 40: if (auto d = refreshAuthCodeDelegate()) d->onRefreshAuthCodeError(error); break;
    case 41: if (auto d = jumpTokenDelegate()) d->onJumpTokenError(error); break;
    case 50: if (auto d = refreshTGTDelegate()) d->onRefreshTGTError(error); break;
    case 65: if (auto d = getMessagePasswordDelegate()) d->onGetMessagePasswordError(error); break;
    case 66: if (auto d = registerPhoneDelegate()) d->onRegisterPhoneError(error); break;
    case 67: if (auto d = verifyCodeAndPhoneDelegate()) d->onVerifyCodeAndPhoneError(error); break;
    case 68: if (auto d = getMessageCodeDelegate()) d->onGetMessageCodeError(error); break;
    case 69: if (auto d = verifyMessageCodeDelegate()) d->onVerifyMessageCodeError(error); break;
    case 70: if (auto d = setPasswordDelegate()) d->onSetPasswordError(error); break;
    case 71: if (auto d = unbindPhoneDelegate()) d->onUnbindPhoneError(error); break;
    case 72: if (auto d = needAuthCodeDeleage()) d->onNeedAuthCodeError(error); break;
    case 81: if (auto d = qzwxLoginDelegate()) d->onQZWXLoginError(error); break;
    case 84: if (auto d = backToAppDelegate()) d->onBackToAppError(error); break;
    case 87: if (auto d = qzqqLoginDelegate()) d->onQZQQLoginError(error); break;
    case 88: if (auto d = wxLoginDelegate()) d->onWXLoginError(error); break;
    case 89: if (auto d = qqLoginDelegate()) d->onQQLoginError(error); break;
    // Any other type is refused with no report.
    default: break;
  }
}

void VQLoginClientService::startCommand(int32_t serviceType, uint64_t busyToken) {
  auto command = VQLoginServiceFactory::serviceWithType(serviceType, tlvInfo_);
  // With no command for the type, the mark is given back; otherwise every later user command would
  // be refused as busy.
  if (!command) {
    releaseRequestBlock(busyToken);
    return;
  }
  command->busyToken = busyToken;
  // shared_from_this needs the service to be owned by a shared_ptr, as initWithCustomInfo
  // provides.
  command->serviceWithService(shared_from_this());
}

void VQLoginClientService::startUserCommand(int32_t serviceType, const TLVChange& change,
                                            std::optional<int32_t> busyType) {
  // busyType lets a command report refusals as another type does. The mark is taken before the
  // info changes, so a refused request leaves the shared info untouched.
  const auto token = acquireRequestBlock(busyType.value_or(serviceType));
  if (!token) return;
  // An empty change, as needAuthCode passes, leaves the info as it is.
  if (change) tlvInfo_->update(change);
  startCommand(serviceType, *token);
}

// --- entry points

void VQLoginClientService::loginWithAccount(const std::string& account, const std::string& password,
                                            const std::string& authCode, const std::string& encryptKey) {
  startUserCommand(38, [&](VQLoginTLVInfo& info) {
    // Empty account or password keep the ones already in the info, so checkLogin can log in again
    // with all-empty arguments; auth code and encryption key are overwritten every time.
    if (!account.empty()) info.account = account;
    if (!password.empty()) info.password = password;
    info.authCode = authCode;
    info.encryptKey = encryptKey;
    info.refreshAuthCode = false;
  });
}

void VQLoginClientService::refreshAuthCodeWithEncryptKey(const std::string& encryptKey) {
  startUserCommand(39, [&](VQLoginTLVInfo& info) {
    info.encryptKey = encryptKey;
    info.refreshAuthCode = true;
  });
}

void VQLoginClientService::refreshRegisterAuthCodeWithEncryptKey(const std::string& encryptKey) {
  // Busy as the login's captcha refresh: a refusal goes to the same delegate.
  startUserCommand(
      40,
      [&](VQLoginTLVInfo& info) {
        info.encryptKey = encryptKey;
        // The mark is taken under 39, so while it is held a login captcha refresh and a register
        // captcha refresh exclude each other.
        info.refreshAuthCode = true;
      },
      39);
}

void VQLoginClientService::requestJumpToken(const std::string& appToH5Url) {
  startUserCommand(41, [&](VQLoginTLVInfo& info) { info.appToH5Url = appToH5Url; });
}

void VQLoginClientService::refreshTGTWithA2(const VQLoginBytes& a2, const std::string& pin) {
  startUserCommand(50, [&](VQLoginTLVInfo& info) {
    // Empty arguments keep the ticket and pin already in the info, which checkLogin sets just
    // before calling with none.
    if (!a2.empty()) info.tgtA2 = a2;
    if (!pin.empty()) info.pin = pin;
    info.refreshAuthCode = false;
  });
}

void VQLoginClientService::logout() {
  // Local state is cleared before the command starts: the keychain keeps only the account, and
  // helper, ticket and token start empty.
  VQLoginKeychainStore::removeAllButAccount();
  setKeychainHelper(std::make_shared<VQLoginKeychainHelper>());
  setA2Info(VQLoginTGTInfo{});
  setWxqqTokenInfo(std::nullopt);
  // No busy check, and no busy mark of its own: logout runs beside a command.
  startCommand(51, 0);
}

void VQLoginClientService::reportOnlineType(uint8_t reportType) {
  tlvInfo_->update([&](VQLoginTLVInfo& info) { info.reportType = reportType; });
  // Token 0: the online report neither checks nor takes the busy mark.
  startCommand(2, 0);
}

void VQLoginClientService::getMessagePasswordWithPhoneNumber(const std::string& phoneNumber) {
  startUserCommand(65, [&](VQLoginTLVInfo& info) { info.phoneNumber = phoneNumber; });
}

void VQLoginClientService::registerWithPhoneNumber(const std::string& phoneNumber, const std::string& messagePassword) {
  startUserCommand(66, [&](VQLoginTLVInfo& info) {
    info.phoneNumber = phoneNumber;
    info.messagePwd = messagePassword;
  });
}

void VQLoginClientService::verifyPhoneNumber(const std::string& phoneNumber, const std::string& authCode,
                                             const std::string& encryptKey) {
  startUserCommand(67, [&](VQLoginTLVInfo& info) {
    info.encryptKey = encryptKey;
    info.authCode = authCode;
    info.phoneNumber = phoneNumber;
    info.refreshAuthCode = false;
  });
}

void VQLoginClientService::getMessageCodeWithPhoneNumber(const std::string& phoneNumber) {
  startUserCommand(68, [&](VQLoginTLVInfo& info) { info.phoneNumber = phoneNumber; });
}

void VQLoginClientService::verifyMessageCode(const std::string& code, const std::string& phoneNumber) {
  startUserCommand(69, [&](VQLoginTLVInfo& info) {
    info.phoneNumber = phoneNumber;
    info.messagePwd = code;
  });
}

void VQLoginClientService::setLoginPassword(const std::string& password, const std::string& phoneNumber) {
  startUserCommand(70, [&](VQLoginTLVInfo& info) {
    info.phoneNumber = phoneNumber;
    info.messagePwd = password;
  });
}

void VQLoginClientService::unbindPhoneNumber(const std::string& phoneNumber) {
  startUserCommand(71, [&](VQLoginTLVInfo& info) { info.phoneNumber = phoneNumber; });
}

// Nothing in the info changes; only the mark is taken and the command started.
void VQLoginClientService::needAuthCode() { startUserCommand(72, nullptr); }

void VQLoginClientService::qzwxLoginWithCode(const std::string& code) {
  startUserCommand(81, [&](VQLoginTLVInfo& info) { info.wxCode = code; });
}

void VQLoginClientService::backToAppWithToken(const std::string& token) {
  startUserCommand(84, [&](VQLoginTLVInfo& info) { info.token = token; });
}

void VQLoginClientService::qzqqLoginWithOpenID(const std::string& openID, const std::string& accessToken) {
  startUserCommand(87, [&](VQLoginTLVInfo& info) {
    info.qqOpenID = openID;
    info.qqAccessToken = accessToken;
  });
}

void VQLoginClientService::wxLoginWithCode(const std::string& code) {
  startUserCommand(88, [&](VQLoginTLVInfo& info) { info.wxCode = code; });
}

void VQLoginClientService::qqLoginWithOpenID(const std::string& openID, const std::string& accessToken) {
  startUserCommand(89, [&](VQLoginTLVInfo& info) {
    info.qqOpenID = openID;
    info.qqAccessToken = accessToken;
  });
}

void VQLoginClientService::checkLogin() {
  const auto helper = keychainHelper();
  if (!helper->existUser()) {
    // loginStatus_ goes from 0 with no stored user, through 1 with no ticket, 2 with an expired
    // ticket and a new login started, and 3 with a refresh started, to 4 with a ticket still good.
    loginStatus_ = 0;
  } else if (!helper->existA2()) {
    loginStatus_ = 1;
  } else if (helper->a2Expired()) {
    // Empty arguments keep the stored account and password; the status becomes 2 even when that
    // login was refused as busy.
    loginWithAccount({}, {}, {}, {});
    loginStatus_ = 2;
  } else if (helper->a2NeedRefresh()) {
    const VQLoginTGTInfo ticket = a2Info();
    // The current ticket is copied into the info first, since refreshTGTWithA2 with empty
    // arguments keeps whatever the info holds.
    tlvInfo_->update([&](VQLoginTLVInfo& info) {
      info.tgtA2 = ticket.a2;
      info.pin = ticket.pin;
      info.refreshAuthCode = false;
    });
    refreshTGTWithA2({}, {});
    loginStatus_ = 3;
  } else {
    loginStatus_ = 4;
  }
}

// --- state

std::string VQLoginClientService::account() const {
  // Returned by value under the lock, so a caller never sees a string half-written by setAccount.
  std::lock_guard lock(mutex_);
  return account_;
}

void VQLoginClientService::setAccount(std::string account) {
  std::lock_guard lock(mutex_);
  account_ = std::move(account);
}

// The caller's copy keeps its helper alive even after setKeychainHelper swaps in another.
std::shared_ptr<const VQLoginKeychainHelper> VQLoginClientService::keychainHelper() const {
  std::lock_guard lock(mutex_);
  return keychainHelper_;
}

void VQLoginClientService::setKeychainHelper(std::shared_ptr<const VQLoginKeychainHelper> helper) {
  std::lock_guard lock(mutex_);
  keychainHelper_ = std::move(helper);
}

VQLoginTGTInfo VQLoginClientService::a2Info() const {
  std::lock_guard lock(mutex_);
  return a2Info_;
}

void VQLoginClientService::setA2Info(VQLoginTGTInfo info) {
  std::lock_guard lock(mutex_);
  a2Info_ = std::move(info);
}

std::optional<VQLoginWXQQTokenInfo> VQLoginClientService::wxqqTokenInfo() const {
  std::lock_guard lock(mutex_);
  return wxqqTokenInfo_;
}

void VQLoginClientService::setWxqqTokenInfo(std::optional<VQLoginWXQQTokenInfo> info) {
  std::lock_guard lock(mutex_);
  wxqqTokenInfo_ = std::move(info);
}

void VQLoginClientService::setIsDevelop(bool isDevelop) {
  // When kVQLoginDevelopSwitchAllowed is false, only turning development on is refused and logged;
  // turning it off is always accepted.
  if (isDevelop && !kVQLoginDevelopSwitchAllowed) {
    sys::Log::error("loginlib", "development server switch ignored in a release build");
    return;
  }
  isDevelop_ = isDevelop;
}

std::optional<VQLoginCustomInfo> VQLoginClientService::customInfo() const {
  std::lock_guard lock(mutex_);
  return customInfo_;
}

void VQLoginClientService::setCustomInfo(VQLoginCustomInfo info) {
  std::lock_guard lock(mutex_);
  customInfo_ = std::move(info);
}

}  // namespace mirevo
