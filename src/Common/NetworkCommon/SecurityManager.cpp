#include "Common/NetworkCommon/SecurityManager.h"

#include "Common/NetworkCommon/qzapisign_common.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

SecurityManager& SecurityManager::sharedSecurityManager() { return sys::Singleton<SecurityManager>::get(); }

std::optional<std::string> SecurityManager::sessionKey() const {
  std::lock_guard lock(mutex_);
  return sessionKey_;
}

void SecurityManager::setSessionKey(std::optional<std::string> sessionKey) {
  std::lock_guard lock(mutex_);
  sessionKey_ = std::move(sessionKey);
}

std::optional<Json> SecurityManager::signWithDict(const Json& dict, const std::vector<std::string>& keys) {
  return qzapisign_sign(dict, keys);
}

}  // namespace mirevo
