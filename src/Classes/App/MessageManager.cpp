/*
 * Sends the device's push token, with app and OS details, to the gateway and stores in user
 * defaults whether the gateway accepted it. The stored flag is overwritten on each completion, so
 * a failed later attempt clears an earlier success.
 */
#include "Classes/App/MessageManager.h"

#include "Classes/App/AppDelegate.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"

namespace mirevo {

bool saveTokenSucceeded(const sys::Result<Json>& outcome) {
  if (!outcome.ok()) return false;
  const Json& code = valueForKey(outcome.value(), "code");
  // This test is stricter than the crash-report one: only the exact text "0" counts, so "00" or
  // the number 0 reads as failure.
  return code.is_string() && code.get<std::string>() == "0";
}

MessageManager& MessageManager::sharedMessageManager() {
  return sys::Singleton<MessageManager>::get();
}

MessageManager::MessageManager() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {}

void MessageManager::registerDeviceToken(const std::string& token) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "gw/saveToken";
  setup->reqeustMethod = "POST";
  setup->params = Json{{"appName", BrisaNetWork::getAppName()},
                       {"appVersion", sys::Bundle::mainBundle().shortVersion()},
                       {"osVersion", commonUtilityTable.systemVersionString()},
                       {"deviceToken", token}};
  // The reply stays out of the log: it echoes the token.
  brisaNetWork_->startWithSetup(
      setup,
      [](const sys::Result<Json>& outcome) {
        // A failed request is also stored, as false.
        sys::UserDefaults::standardUserDefaults().setBool(kPushRegisterSuccessKey,
                                                          saveTokenSucceeded(outcome));
      },
      [] {});
}

}  // namespace mirevo
