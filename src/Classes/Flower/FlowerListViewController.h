#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Flower/FlowerBannerModel.h"
#include "Classes/Flower/FlowerCategoryModel.h"
#include "Classes/Flower/FlowerCategoryView.h"
#include "Classes/Flower/FlowerListAddressView.h"
#include "Classes/Flower/FlowerListItemCell.h"
#include "Classes/Flower/FlowerListItemModel.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Common/OutNetBgView.h"
#include "Common/RefreshControl.h"
#include "Common/ScrLoop.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The flower store's first screen "鲜花Ovra": the delivery bar, the banner
// carousel and the recommended flowers as cards; a card opens the product
// page, a banner its page. The store is the one current when it loads. The
// category mode (panel and per-category lists) and the address change are
// built but nothing in the application reaches them.
class FlowerListViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ScrLoopDelegate,
                                 public FlowerListItemCellDelegate,
                                 public RefreshControlDelegate {
 public:
  static constexpr const char* kTitle = "鲜花Ovra";
  static constexpr int kMaskTag = 1000;
  static constexpr double kRefreshDelay = 0.5;

  FlowerListViewController();
  ~FlowerListViewController() override;

  // Nobody reads it: the store always comes from the store manager.
  std::string storeId;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void initData();
  void refreshData() { initData(); }
  void netWorkChange(const sys::Notification& notification);
  void updateAddress();

  // --- the category mode
  void initCatalogueNavBarBtn();
  void rightItemClick();
  void showCategoryView(bool show);
  void maskViewTap() { showCategoryView(false); }
  void maskViewTapped(ui::GestureRecognizer&) { maskViewTap(); }
  void showCategoryListDataWithType(size_t categoryIndex);

  // --- the list
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(items_.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 0; }
  void goDetailViewWithIndexPath(const ui::IndexPath& indexPath) override;
  void btnDown(int32_t index, ui::Button& button) override;
  void refreshControl(RefreshControl& control, int direction) override;

  // --- what tests read
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<FlowerListAddressView>& addressView() const { return addressView_; }
  const std::shared_ptr<ScrLoop>& bannerView() const { return bannerView_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  const std::shared_ptr<RefreshControl>& refresher() const { return refreshControl_; }
  const std::shared_ptr<FlowerCategoryView>& categoryView() const { return categoryView_; }
  const std::vector<std::shared_ptr<FlowerListItemModel>>& items() const { return items_; }
  const StoreInfoModel& currentStore() const { return currentStoreModel_; }

 private:
  void bannerReplied(const std::vector<std::shared_ptr<FlowerBannerModel>>& banners);
  void itemsReplied(uint64_t number, const std::vector<std::shared_ptr<FlowerListItemModel>>& items);
  template <class Handler>
  sys::ScopedObserver observe(const char* name, Handler handler);

  StoreInfoModel currentStoreModel_;
  std::vector<std::shared_ptr<FlowerListItemModel>> items_;
  std::vector<std::shared_ptr<FlowerCategoryModel>> categories_;
  // The banners the carousel shows: taps resolve against them.
  std::vector<std::shared_ptr<FlowerBannerModel>> shownBanners_;
  std::shared_ptr<FlowerListAddressView> addressView_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ScrLoop> bannerView_;
  std::shared_ptr<ui::View> tableViewHeadView_;
  std::shared_ptr<RefreshControl> refreshControl_;
  std::shared_ptr<OutNetBgView> outNetView_;
  std::shared_ptr<ui::View> maskView_;
  std::shared_ptr<FlowerCategoryView> categoryView_;
  std::shared_ptr<ui::Button> categoryButton_;
  // Each list load is numbered: only the newest one's reply shows.
  uint64_t listNumber_ = 0;
  sys::ScopedObserver netObserver_;
};

}  // namespace mirevo
