#pragma once

#include <functional>
#include <memory>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Settings.h"
#include "platform/ui/AlertView.h"

namespace mirevo {

// The maker's web site, opened by the update alert.
extern const sys::Setting kUpdateSiteUrl;

// The version check of start-up and of the return to the foreground. The
// check itself does nothing in this version: it keeps nothing and never
// calls back. One for the process.
class UpdateVersionManager : public ui::AlertViewDelegate {
 public:
  using Completion = std::function<void(bool needsUpdate)>;

  static UpdateVersionManager& sharedUpdateVersionManager();
  UpdateVersionManager();

  void checkVersionWithCompletion(Completion completion);
  // The update alert's buttons: a forced update or the second button opens
  // the web site; then the kept completion hears whether an update is due.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  bool forceUpdate = false;
  bool newest = false;
  Completion completionBlock;

 private:
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo
