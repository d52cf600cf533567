#include "Common/NetworkCommon/CPACPSManager.h"

#include "platform/sys/Singleton.h"

namespace mirevo {

CPACPSManager& CPACPSManager::sharedCPACPSManager() { return sys::Singleton<CPACPSManager>::get(); }

Json CPACPSManager::handleOpenURLContext() const {
  std::lock_guard lock(mutex_);
  return handleOpenURLContext_;
}

void CPACPSManager::setHandleOpenURLContext(Json context) {
  std::lock_guard lock(mutex_);
  handleOpenURLContext_ = context.is_object() ? std::move(context) : Json::object();
}

std::optional<std::string> CPACPSManager::usid() const {
  std::lock_guard lock(mutex_);
  return usid_;
}

void CPACPSManager::setUsid(std::optional<std::string> usid) {
  std::lock_guard lock(mutex_);
  usid_ = std::move(usid);
}

}  // namespace mirevo
