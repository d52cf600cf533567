#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/SearchTextField.h"
#include "Classes/Store/StoreHomeOpeners.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Common/OutNetBgView.h"
#include "Common/ScrLoop.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The home of one supermarket store: its name as the title, a banner of its
// promotions over a list of its goods types, one coloured row each, and an
// in-store search in the navigation bar. A row or a search opens the goods
// list; a banner opens its promotion page.
class SuperMarketInfoViewController : public BaseViewController,
                                      public SearchTextFieldDelegate,
                                      public ScrLoopDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 120;

  std::string strStoreID;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void loadStore();
  void toggleSearchMode();
  void leaveSearchMode();
  void netWorkChange(const sys::Notification& notification);

  void searchTextFieldClickedReturn() override;
  void searchTextFieldClickedClear() override {}
  void btnDown(int32_t index, ui::Button& button) override;

  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 10; }
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;

  const std::string& storeName() const { return storeName_; }
  const std::vector<Json>& bannerList() const { return banners_; }
  const std::vector<std::shared_ptr<StoreGoodsModel>>& goodsTypes() const { return goodsTypes_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return table_; }
  const std::shared_ptr<SearchTextField>& searchBox() const { return searchBox_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  bool searchMode() const { return searchMode_; }

 private:
  std::shared_ptr<SuperMarketInfoViewController> self();
  void loadBanner(uint64_t load);
  void loadGoodsTypes(uint64_t load);
  void showSearchButton();
  // The reply of the current load ends its loading; a failure shows its
  // message. False for a reply to drop or a failure.
  bool replyArrived(uint64_t load, bool success, const std::optional<std::string>& msg);
  StoreHomeIds storeIds() const;

  std::string storeName_;
  std::string venderId_;
  std::string shopId_;
  std::shared_ptr<StoreInfoModel> store_;
  std::vector<Json> banners_;
  std::vector<std::shared_ptr<StoreGoodsModel>> goodsTypes_;
  bool searchMode_ = false;
  std::shared_ptr<ui::Button> barButton_;
  std::shared_ptr<SearchTextField> searchBox_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<OutNetBgView> outNetView_;
  std::shared_ptr<ScrLoop> banner_;
  sys::ScopedObserver netObserver_;
  // Each load is numbered; a reply of an earlier one is dropped.
  uint64_t load_ = 0;
};

}  // namespace mirevo
