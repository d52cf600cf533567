/*
 * Declares the import list screen, its own table data source and delegate. Rows come from
 * receiveAddressList and are kept in rows_, which the table callbacks read by index. The load
 * generation lets only the newest reply through.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/App/BaseViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// "Korvo收货地址": the addresses the maker account holds, for importing one
// through the map picker. Addresses outside the served area are refused.
class QZAddressManagerVC : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
 public:
  // Shown when a load returns no rows, and when a tapped address is not served.
  static constexpr const char* kEmptyTip = "收货地址为空！";
  static constexpr const char* kNotServed = "该地址未开通服务！";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void receiveAddressList();
  // Public, and it checks its row itself.
  void clickedListMapButtonWithIndex(long row);

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  const std::vector<std::shared_ptr<AddressModel>>& rows() const { return rows_; }
  const std::shared_ptr<ui::Label>& emptyTip() const { return emptyTip_; }

 private:
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::Label> emptyTip_;
  std::vector<std::shared_ptr<AddressModel>> rows_;
  // Raised by each receiveAddressList call; a reply carrying an older value is dropped.
  uint64_t loadGeneration_ = 0;
};

}  // namespace mirevo
