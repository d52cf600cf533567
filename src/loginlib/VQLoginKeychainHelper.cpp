/*
 * Reads every stored login item once into a snapshot and answers launch-time questions from it:
 * whether an account and an A2 ticket exist, whether the ticket has outlived its expiry or refresh
 * lifetime, and what ticket data to pass on. Missing texts become empty and missing lifetimes 0.
 */
#include "loginlib/VQLoginKeychainHelper.h"

#include "loginlib/VQLoginKeychainStore.h"

namespace mirevo {

VQLoginKeychainInfo VQLoginKeychainHelper::getLoginInfo() {
  VQLoginKeychainInfo info;
  info.account = VQLoginKeychainStore::getAccount().value_or("");
  info.password = VQLoginKeychainStore::getPassword().value_or("");
  info.pin = VQLoginKeychainStore::getPIN().value_or("");
  info.a2 = VQLoginKeychainStore::getA2().value_or(VQLoginBytes());
  info.a2CreateTime = VQLoginKeychainStore::getA2CreateTime();
  info.a2ExpiredInterval = VQLoginKeychainStore::getA2ExpiredInterval();
  info.a2RefreshInterval = VQLoginKeychainStore::getA2RefreshInterval();
  return info;
}

bool VQLoginKeychainHelper::existUser() const { return loginInfo && !loginInfo->account.empty(); }
bool VQLoginKeychainHelper::existA2() const { return loginInfo && !loginInfo->a2.empty(); }

bool VQLoginKeychainHelper::olderThan(int32_t seconds) const {
  // No creation time means older than any lifetime.
  if (!loginInfo->a2CreateTime) return true;
  // Age in seconds by wall time: created 3,700 s ago against a lifetime of 3,600 gives true, and
  // at exactly 3,600 gives false.
  const std::chrono::duration<double> age = sys::RunLoop::main().wallNow() - *loginInfo->a2CreateTime;
  return age.count() > static_cast<double>(seconds);
}

// The snapshot test runs before olderThan, which reads the snapshot without checking it.
bool VQLoginKeychainHelper::a2Expired() const { return loginInfo && olderThan(loginInfo->a2ExpiredInterval); }
bool VQLoginKeychainHelper::a2NeedRefresh() const { return loginInfo && olderThan(loginInfo->a2RefreshInterval); }

VQLoginTGTInfo VQLoginKeychainHelper::getTGTInfo() const {
  VQLoginTGTInfo ticket;
  if (!loginInfo) return ticket;
  ticket.pin = loginInfo->pin;
  ticket.a2 = loginInfo->a2;
  ticket.a2CreateTime = loginInfo->a2CreateTime;
  ticket.a2ExpiredInterval = loginInfo->a2ExpiredInterval;
  ticket.a2RefreshInterval = loginInfo->a2RefreshInterval;
  return ticket;
}

std::string VQLoginKeychainHelper::guid() { return VQLoginKeychainStore::getGUID(); }

}  // namespace mirevo
