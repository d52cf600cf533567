#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The application store whose review page the rating button opens, and the
// application's id there.
extern const sys::Setting kAppStoreHost;
extern const sys::Setting kAppStoreAppId;

// The About screen of the Mine tab: the icon, name, slogan and version, and
// three actions: rate the application in the store, write feedback, read
// the user agreement.
class MineAboutViewController : public BaseViewController {
 public:
  void viewDidLoad() override;

  // The store's review page of the application.
  void agreeDown();
  // The feedback screen.
  void contactDown();
  // Asks for the agreement's address and opens the page.
  void delegateDown();

  // "itms-apps://<host>/…viewContentsUserReviews?type=Purple+Software&id=<id>".
  static std::string reviewPageUrl();

 private:
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo
