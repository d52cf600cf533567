#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Address/SendAddressViewOwner.h"
#include "Classes/App/BaseUIView.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Json.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// The home screen's address chooser, one for the whole run: the device
// position and the saved addresses in one table over a dimmed screen, and
// a button for a new address. Choosing a saved address makes it current at
// once; choosing the position opens the address form from it.
class SendAddressView : public BaseUIView,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
 public:
  static constexpr const char* kMustChoose = "请选择或添加一个地址";
  static constexpr const char* kCellIdentifier = "dd";

  // The one chooser, made on first use with the screen's bounds.
  static std::shared_ptr<SendAddressView> createView();
  static std::shared_ptr<SendAddressView> makeSharedInstance();

  // Covers the owner's view (a screen answering SendAddressViewOwner) and
  // loads the saved addresses when a user is logged in.
  void addSelfToVC(const std::shared_ptr<ui::ViewController>& vc);
  void getAllAddress();
  // The account has signed out: its saved rows and their count go (a load
  // still under way included), the position row stays.
  void forgetSavedAddresses();

  std::vector<Json> dataArr;
  // The owner, held weakly: its view holds the chooser while it shows.
  std::shared_ptr<ui::ViewController> tempVc() const { return tempVc_.lock(); }
  void setTempVc(const std::shared_ptr<ui::ViewController>& vc) { tempVc_ = vc; }
  bool isFirstAppear() const { return isFirstAppear_; }
  void setIsFirstAppear(bool on);
  int32_t totalAddressCount() const { return totalAddressCount_; }

  // The width of a group tag's text, and the height of a text no screen asks for.
  static double getWidth(const std::string& text);
  static double getHeight(const std::string& text);

  void newAddressTapped();
  void outsideTapped();
  // The network works again: a list that failed to load while the chooser
  // shows loads again, so the shopper is not left with the position alone.
  void networkChanged(const sys::Notification& notification);

  int numberOfRowsInSection(ui::TableView&, int) override {
    return static_cast<int>(dataArr.size());
  }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  const std::shared_ptr<ui::TableView>& table() const { return table_; }
  const std::shared_ptr<ui::ImageView>& backView() const { return backView_; }

  struct PrivateTag {};
  explicit SendAddressView(PrivateTag);

 private:
  void build();
  void choosePosition();
  void chooseSavedAddress(const Json& row);
  void fillCell(ui::TableViewCell& cell, int row);

  std::weak_ptr<ui::ViewController> tempVc_;
  bool isFirstAppear_ = true;
  int32_t totalAddressCount_ = 0;
  uint64_t loadGeneration_ = 0;
  // The latest load of the saved addresses failed.
  bool listFailed_ = false;
  sys::ScopedObserver networkObserver_;
  std::shared_ptr<ui::ImageView> backView_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo
