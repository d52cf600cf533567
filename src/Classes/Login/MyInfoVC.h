#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/MyHeadView.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// Posted after a sign-in started from the Mine tab; the home screen hears it.
inline constexpr const char* kNoneLoginNotification = "noneLogin";

// The Mine tab's root screen (tab 2): who is signed in, the login button
// for a signed-out user, the rows "管理地址", "意见反馈" and "关于我们", and
// the logout button. Every row but the last asks for a login first; a login
// started from here does not open the row's screen (the user taps again).
// The feedback row shows a short text the server supplies. Main thread only.
class MyInfoVC : public BaseViewController,
                 public LoginDelegate,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate {
 public:
  enum Row { kAddressRow = 0, kFeedbackRow = 1, kAboutRow = 2 };

  MyInfoVC();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The feedback row's text request, once per screen.
  void getFeedBack();
  // Shows the login overlay and records the click.
  void loginIn();
  // The look after a sign-in from here.
  void loginSuccess();
  // Logs out at once, without a question.
  void loginOut();

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableArray.size()); }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 40; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  std::shared_ptr<MyHeadView> headView;
  std::shared_ptr<ui::Button> loginOutBtn;
  std::shared_ptr<ui::TableView> tableView;
  std::shared_ptr<ui::ScrollView> bgScrollView;
  std::vector<std::string> tableArray;
  // The feedback row's text; none until the first good reply.
  std::optional<std::string> feedBackStr;

 private:
  void showLoginOverlay();
  void pushHidingTabBar(const std::shared_ptr<ui::ViewController>& screen);
  void recordClick(const char* event, const std::optional<std::string>& nextPageName = std::nullopt,
                   const std::optional<std::string>& nextPageParam = std::nullopt);
  void fillCell(ui::TableViewCell& cell, int row);

  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo
