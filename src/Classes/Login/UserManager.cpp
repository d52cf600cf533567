#include "Classes/Login/UserManager.h"

#include <algorithm>
#include <cmath>

#include "Classes/Address/AddressManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/Uuid.h"
#include "platform/ui/Screen.h"

namespace mirevo {

UserManager& UserManager::sharedUserManager() { return sys::Singleton<UserManager>::get(); }

UserManager::UserManager(PrivateTag)
    : customInfo_(makeCustomInfo()),
      loginService_(VQLoginClientService::initWithCustomInfo(customInfo_)) {}

std::shared_ptr<UserManager> UserManager::makeSharedInstance() {
  auto manager = std::make_shared<UserManager>(PrivateTag{});
  auto& service = *manager->loginService_;
  service.setVerificationDelegate(manager);
  service.setRefreshAuthCodeDelegate(manager);
  service.setRefreshTGTDelegate(manager);
  service.setJumpTokenDelegate(manager);
  service.setQzwxLoginDelegate(manager);
  service.setQzqqLoginDelegate(manager);
  service.setBackToAppDelegate(manager);
  service.setIsDevelop(false);
  // The request layer sits below this one and asks for the token through this link.
  std::weak_ptr<UserManager> weak = manager;
  BrisaNetWork::setDeviceTokenSource([weak] {
    const auto self = weak.lock();
    return self ? self->deviceToken : std::string();
  });
  return manager;
}

VQLoginCustomInfo UserManager::makeCustomInfo() {
  const auto& screen = ui::Screen::main();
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

bool UserManager::checkSdkAutoLogin() {
  const auto stored = loginService_->keychainHelper();
  if (!stored || !stored->existUser() || !stored->existA2() || stored->a2Expired()) return false;
  if (stored->a2NeedRefresh()) {
    // The renewal's outcome changes nothing here: the stored ticket holds meanwhile.
    loginService_->refreshTGTWithA2({}, "");
  } else {
    userName = stored->getTGTInfo().pin;
  }
  isLogged = true;
  return true;
}

}  // namespace mirevo
