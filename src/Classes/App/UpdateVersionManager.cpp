/*
 * Process-wide update checker that also acts as the update alert's delegate. The check entry point
 * ignores its completion. The alert handler opens the configured update site and then reports to
 * whatever completion is stored in `completionBlock`.
 */
#include "Classes/App/UpdateVersionManager.h"

#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"

namespace mirevo {

const sys::Setting kUpdateSiteUrl{"UPDATE_SITE_URL", "https://www.mirevo.com"};

UpdateVersionManager& UpdateVersionManager::sharedUpdateVersionManager() {
  return sys::Singleton<UpdateVersionManager>::get();
}

UpdateVersionManager::UpdateVersionManager() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {}

void UpdateVersionManager::checkVersionWithCompletion(Completion) {}

void UpdateVersionManager::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (forceUpdate || buttonIndex == 1)
    ui::Application::sharedApplication().openURL(kUpdateSiteUrl.value());
  // `needsUpdate` is reported as the negation of `newest`. This runs after any button, whether or
  // not the site was opened.
  if (completionBlock) completionBlock(!newest);
}

}  // namespace mirevo
