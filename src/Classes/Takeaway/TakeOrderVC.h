#pragma once

#include <memory>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Takeaway/FoodCatagoryModel.h"
#include "Classes/Takeaway/TakeButtomView.h"
#include "Classes/Takeaway/TakewayModel.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/Error.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace mirevo {

class FoodTableViewCell;

// One restaurant's menu: categories on the left, their dishes on the
// right, a stepper per dish and the bar that prices the local selection and
// opens the takeaway checkout. The selection lives in the dish records only.
class TakeOrderVC : public BaseViewController,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate,
                    public ui::AlertViewDelegate {
 public:
  static constexpr const char* kNothingChosen = "您还没有选中商品呢";
  static constexpr const char* kLeaveWarning = "如果离开当前餐厅，所选菜品将撤销，需重新选取，是否继续？";

  TakeOrderVC() = default;

  std::shared_ptr<TakewayModel> takewayModel;
  std::vector<std::shared_ptr<FoodCatagoryModel>> foodCatagoryArray;
  size_t selectIndex = 0;
  unsigned long long nCount = 0;
  double nCountPrice = 0;
  bool IsDragging = false;

  std::shared_ptr<ui::TableView> menuTableView;
  std::shared_ptr<ui::TableView> foodTableView;
  std::shared_ptr<TakeButtomView> buttomView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void backButtonTouchEvents() override;

  void getFoodList();
  void commitOrder();
  void reloadCountPrice();

  // --- tables
  int numberOfSectionsInTableView(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
  void scrollViewDidScroll(ui::ScrollView& scroll) override;

  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void buildViews();
  void checkout();
  void askForLogin(std::function<void()> afterLogin);
  void dishChanged(const std::shared_ptr<FoodItemModel>& dish);
  void showMenu(const std::optional<sys::Error>& error, const std::optional<std::string>& message,
                const std::optional<Json>& payload);
  void resetSelection();
  void reloadTables();
  // The category and the dish at a place of the tables; none outside the menu.
  std::shared_ptr<FoodCatagoryModel> categoryAt(int index) const;
  std::shared_ptr<FoodItemModel> dishAt(ui::IndexPath path) const;
  void reloadFoodListByCatagoryID();
  void selectCurrentCategory(bool animated, ui::TableViewScrollPosition position);
  void netWorkChange(const sys::Notification& notification);
  void observeNetwork();

  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<OutNetBgView> outNetView_;
  sys::ScopedObserver netObserver_;
  bool hasLoad_ = false;
  bool isOutNet_ = false;
  // A newer menu load drops the reply of an older one.
  unsigned long long menuGeneration_ = 0;
};

}  // namespace mirevo
