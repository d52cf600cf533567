#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/CustomServerView.h"
#include "Common/NetworkCommon/SetupUrlModel.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo {

// Hosts of the "BETA" set ("host[:port]").
extern const sys::Setting kSetupBetaGatewayHost;
extern const sys::Setting kSetupBetaMessageHost;
extern const sys::Setting kSetupBetaColorBuyHost;
extern const sys::Setting kSetupBetaMServerHost;

// A tester's switch for the delegate layer's gateway: the four current
// server addresses (gateway, message, colour-buy, M server), chosen on a
// picker panel ("修改配置") from the built-in sets "GW" and "BETA" or typed
// by hand. Nothing in the application opens the panel, so the addresses
// stay absent and the layer uses its configured address. One per process; a
// full-screen view. Main thread only.
class SetupManager : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kPanelWidth = 320;
  static constexpr double kPanelHeight = 350;
  static constexpr double kHeaderHeight = 53;
  static constexpr double kCustomRowHeight = 350;
  static constexpr double kSetRowHeight = 80;

  static SetupManager& sharedSetupManager();

  SetupManager();  // a dimmed, transparent full-screen view with the built-in sets

  const std::optional<std::string>& setupServerUrl() const { return setupServerUrl_; }
  const std::optional<std::string>& setupMessageUrl() const { return setupMessageUrl_; }
  const std::optional<std::string>& setupColorBuyUrl() const { return setupColorBuyUrl_; }
  const std::optional<std::string>& setupMServerUrl() const { return setupMServerUrl_; }
  bool isCancel() const { return isCancel_; }
  const std::vector<std::shared_ptr<SetupUrlModel>>& setups() const { return setups_; }

  // Shows the panel; when it has closed (unless its closing was cut short)
  // `selector` runs, with `target` kept alive until then.
  void showSetupWithTarget(std::shared_ptr<void> target, std::function<void()> selector);
  void show();
  void dismiss();
  void selectIndex(size_t index);
  // The custom panel's OK: its addresses become the current ones.
  void customServerFinished();
  // The close button: the current addresses are cleared on closing.
  void cancelAndCloseView();
  void clearSetup();
  void initShow();

  // The panel's parts; none while it is closed (the custom panel stays).
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<CustomServerView>& customServerView() const { return customServerView_; }

  // --- the table
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;

 private:
  void initView();
  void destroy();
  void setCurrent(std::optional<std::string> server, std::optional<std::string> message,
                  std::optional<std::string> colorBuy, std::optional<std::string> mServer);
  bool isCustomSection(int section) const;

  std::vector<std::shared_ptr<SetupUrlModel>> setups_;
  std::optional<std::string> setupServerUrl_;
  std::optional<std::string> setupMessageUrl_;
  std::optional<std::string> setupColorBuyUrl_;
  std::optional<std::string> setupMServerUrl_;
  bool isCancel_ = false;
  std::shared_ptr<void> target_;
  std::function<void()> selector_;

  std::shared_ptr<ui::ImageView> backgroundView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ImageView> topView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<CustomServerView> customServerView_;
};

}  // namespace mirevo
