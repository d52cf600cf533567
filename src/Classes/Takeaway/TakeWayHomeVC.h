/*
 * Declares the finder screen, whose mode lives in type and whose restaurant query lives in dic.
 * Three lists feed its rows: areas for type 0, and for type 1 the full restaurant list and the
 * shown, possibly category-filtered copy. The lists and views are exposed read-only, so they
 * change only through the fetch and chooser methods.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Address/AddressErrorView.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/Takeaway/AddressLocatView.h"
#include "Classes/Takeaway/TakeCategoryView.h"
#include "Classes/Takeaway/TakewayFinderRules.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Json.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The restaurant finder "外卖Ovra". Type 0 (address mode) lists the
// delivery areas that serve the delivery location, or turns into the
// restaurant list when one area serves it; type 1 lists the restaurants of
// `dic`'s area by category. Its category chooser lies over the window
// while the finder shows.
class TakeWayHomeVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "外卖Ovra";
  // Type 1 reads cityID and areaID from dic when it fetches restaurants.
  TakeWayHomeVC(const Json& dic, int32_t type);
  ~TakeWayHomeVC() override;

  // Replaced by the first restaurant's city and area when it is not a JSON object and a restaurant
  // list arrives, so later fetches ask for that same list.
  Json dic;
  // 0 lists areas and 1 lists restaurants; an area reply read as a restaurant list sets it to 1.
  int32_t type = 0;

  const std::vector<std::shared_ptr<TakewayModel>>& restaurants() const { return restaurants_; }
  const std::vector<std::shared_ptr<TakeAddressModel>>& areas() const { return areas_; }
  const std::vector<std::shared_ptr<TakewayModel>>& shownRestaurants() const { return shownRestaurants_; }
  const std::shared_ptr<TakeCategoryView>& categoryView() const { return categoryView_; }
  const std::shared_ptr<AddressErrorView>& errorView() const { return errorView_; }
  const std::shared_ptr<AddressLocatView>& locatView() const { return locatView_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void fetchAddressData();
  void fetchFullAddressData();
  void fetchRestaurantData();
  void showErrorView(bool show);
  void showCategory();
  // true slides the chooser down off screen, false slides it up to cover the screen.
  void hiddenCategoryView(bool hidden);
  void showRestaurantWithCategoryId(int32_t categoryId);

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void buildViews();
  void placeChooserOverWindow();
  void sendAreaRequest(bool second);
  void areaReplied(const Json* reply, bool second);
  void setRestaurantModelWithDic(const Json* reply);
  // Sends a POST for functionId and hands the handler the reply, or null on failure, only while
  // the finder still exists.
  void post(const char* functionId, Json params, std::function<void(const Json* reply)> handle);
  size_t shownCount() const;

  std::shared_ptr<BrisaNetWork> net_;
  // Cleared on every area reply and filled only when that reply is read as areas.
  std::vector<std::shared_ptr<TakeAddressModel>> areas_;
  std::vector<std::shared_ptr<TakewayModel>> restaurants_;
  // Either all of restaurants_ or its filter by one category; restaurant rows index this list, not
  // the full one.
  std::vector<std::shared_ptr<TakewayModel>> shownRestaurants_;
  std::shared_ptr<AddressLocatView> locatView_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<AddressErrorView> errorView_;
  std::shared_ptr<TakeCategoryView> categoryView_;
  // Built with the views but put on the navigation bar only when a restaurant list arrives.
  std::shared_ptr<ui::BarButtonItem> rightItem_;
};

}  // namespace mirevo
