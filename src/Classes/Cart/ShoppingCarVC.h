/*
 * Declares the cart screen as a view controller that is also its table's data source and delegate,
 * the delegate of its confirmation alerts, and the edit delegate of its cells. One object thus
 * answers all table, alert and cell callbacks from the shared popInfoArray_. requestNumber_,
 * changing_ and loadingShown_ together keep one edit running at a time, ignore stale replies and
 * pair the loading overlay with the reply that ends it. The read-only accessors expose the built
 * views and state without letting callers replace them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Cart/CartRequests.h"
#include "Classes/Cart/ShopCarCell.h"
#include "Classes/Cart/ShopCarPopInfo.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The cart screen "购物清单": the server cart's lines grouped by vendor, each
// group headed by a select-all mark, over a totals bar leading to checkout.
// Every change is one cart request whose reply rebuilds the whole screen.
// The screen runs one change at a time and numbers its requests: only the
// newest one's reply is shown.
class ShoppingCarVC : public BaseViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ui::AlertViewDelegate,
                      public ShopCarCellDelegate {
 public:
  static constexpr const char* kTitle = "购物清单";
  static constexpr const char* kClearingTitle = "去结算";
  static constexpr const char* kGoShoppingTitle = "去逛逛";
  static constexpr const char* kNothingSelected = "至少选择一件商品";
  static constexpr const char* kAskDeleteOne = "是否删除该商品";
  static constexpr const char* kAskDeleteSelected = "是否删除选中商品";
  // Alert tags: clickedButtonAtIndex uses them to tell a single-line delete from a delete of all
  // selected lines.
  static constexpr int kDeleteOneAlert = 100;
  static constexpr int kDeleteSelectedAlert = 101;
  // The table is shortened by this height, and the totals bar fills the gap.
  static constexpr double kTotalsBarHeight = 52;

  // Passed with every cart request. Flower settlement copies it into the store manager.
  std::optional<std::string> storeId;
  // A value of 6 sends checkout to flower settlement; any other value goes to ordinary settlement.
  int64_t storeType = 0;
  // Recomputed from the groups on each redraw. Below 1 it blocks checkout and delete-selected.
  int64_t selectSkuNum = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void receiveShopCarList();
  void parseToPopInfoWithSkuArray(const ShopCarLines& lines);
  void refreshAllView();
  void netWorkChange(const sys::Notification& notification);
  void goClearing();
  void goHomePage();
  void hiddenShopCar() { backButtonTouchEvents(); }

  // Editing.
  void selectProductWithCell(ShopCarCell& cell) override;
  void addProductWithCell(ShopCarCell& cell) override;
  void deleteProductWithCell(ShopCarCell& cell) override;
  void selectShopAllProduct(int section);
  void deleteSelectProduct();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  // Every row can be swiped. The delete itself still waits for confirmation.
  bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  // Matches the 40-point header view built for each section.
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 40; }
  // Matches the 10-point clear footer view.
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 10; }
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                              ui::IndexPath) override {
    return "删除";
  }

  const ShopCarGroups& groups() const { return popInfoArray_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return table_; }
  const std::shared_ptr<ui::View>& clearingView() const { return clearingView_; }
  const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<ui::Label>& noProductHintLabel() const { return noProductHintLabel_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  bool isChanging() const { return changing_; }

 private:
  std::shared_ptr<ShoppingCarVC> self();
  void buildTotalsBar();
  void buildEmptyCart();
  std::shared_ptr<ShopCarSkuModel> lineOf(ShopCarCell& cell) const;
  void askToDelete(const ShopCarSkuModel& line);
  void commitDelete(ui::IndexPath indexPath);
  // Starts one cart change unless one runs; `quantity` cuts the failure
  // reason as a quantity change shows it.
  bool beginChange();
  void sendChange(CartOperation operation, const CartItems& items, bool quantity);
  void cartReplied(uint64_t number, bool success, const std::string& message,
                   const std::optional<ShopCarLines>& lines, bool quantity, bool load);

  // One entry per vendor group, rebuilt from each successful reply. Every table callback indexes
  // into it.
  ShopCarGroups popInfoArray_;
  // Set on a network loss and cleared on return; a return after a loss reloads the cart.
  bool isOutNet_ = false;
  // Holds the line awaiting single-delete confirmation until the alert answers.
  std::shared_ptr<ShopCarSkuModel> currentDeleteModel_ = std::make_shared<ShopCarSkuModel>();
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::View> clearingView_;
  std::shared_ptr<ui::Label> priceLabel_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::ImageView> noProductBgImgView_;
  std::shared_ptr<ui::Label> noProductHintLabel_;
  std::shared_ptr<ui::Button> goHomePageBtn_;
  std::shared_ptr<OutNetBgView> outNetView_;
  sys::ScopedObserver dismissObserver_;
  sys::ScopedObserver netObserver_;
  // Bumped by each load and edit; a reply with any other number is ignored.
  uint64_t requestNumber_ = 0;
  // Set by beginChange and cleared by the newest reply or by a declined confirmed delete. While it
  // is set, edits are refused.
  bool changing_ = false;
  // A load's overlay is up; the newest reply takes it down, whichever
  // request that is.
  bool loadingShown_ = false;
};

}  // namespace mirevo
