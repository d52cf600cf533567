#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Address/AddressCell.h"
#include "Classes/Address/AddressModel.h"
#include "Classes/App/BaseViewController.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The address book "管理收货地址": the saved addresses, the current one
// marked. A row choice makes an address current (home mode at once,
// takeaway and store modes after their range checks); rows are added,
// edited, swiped away and imported from the maker account.
class AddressManagerVC : public BaseViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public AddressCellDelegate,
                         public ui::AlertViewDelegate {
 public:
  static constexpr size_t kMaxAddresses = 20;
  static constexpr double kImportMessageDelay = 0.6;
  static constexpr const char* kFullMessage = "收货地址已到最大数量";
  static constexpr const char* kEmptyTip = "地址列表为空，请新建地址";
  static constexpr const char* kCurrentNotDeletable = "不能删除当前选择的地址!";
  static constexpr const char* kImportHeaderTitle = "使用Korvo收货地址";

  AddressManagerVC();
  ~AddressManagerVC() override;

  bool fromHome = false;
  bool fromFood = false;
  int areaId = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void receiveAddressList();
  // Whether a row is the current delivery address: the same place and id.
  static bool judgeIsEqualAddress(const AddressModel& row, const AddressModel* current);
  bool judgeIsEqualAddress(const AddressModel& row) const;
  void addNewAddress();
  void clickedQZAddress();
  void clickedEditButton(AddressCell& cell) override;
  void checkStoreId(const std::shared_ptr<AddressModel>& address);
  void checkFoodArea(const std::shared_ptr<AddressModel>& address);
  void updateLastUsedAddressTime();
  void importQZSuccesNot(const sys::Notification& notification);
  void showImportQZAddres(const std::string& text);

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void commitDelete(ui::TableView& table, ui::IndexPath indexPath);
  void clickedButtonAtIndex(ui::AlertView&, int buttonIndex) override;

  const std::vector<std::shared_ptr<AddressModel>>& rows() const { return rows_; }
  const std::shared_ptr<ui::TableView>& table() const { return table_; }
  const std::shared_ptr<ui::Label>& emptyTip() const { return emptyTip_; }

 private:
  void buildImportHeader();
  // Makes the address current, reports it, tells the others and leaves.
  void chooseAddress(const std::shared_ptr<AddressModel>& address);
  void recordClick(const char* eventId, const std::optional<std::string>& eventParam,
                   const std::optional<std::string>& nextPage,
                   const std::optional<std::string>& nextPageParam);
  void showRows(std::vector<std::shared_ptr<AddressModel>> rows);

  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::Label> emptyTip_;
  std::vector<std::shared_ptr<AddressModel>> rows_;
  std::shared_ptr<AddressModel> pendingAddress_;
  uint64_t loadGeneration_ = 0;
  sys::ScopedObserver importObserver_;
};

}  // namespace mirevo
