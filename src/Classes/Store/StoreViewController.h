#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Cart/ShopCarView.h"
#include "Classes/Store/SearchTextField.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Classes/WareInfoB/PopularGoodsModel.h"
#include "platform/sys/Json.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/OperationQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// The header's store name: "%@ (%@)" of the vendor and store names; empty
// until a store record has come.
std::string storeHeaderName(const std::shared_ptr<StoreInfoModel>& store);
// Long names (over 8 characters) take the smaller font.
double storeHeaderNameFontSize(const std::string& name);
// "%ldm" of the distance in metres.
std::string storeDistanceText(int64_t metres);
// The "telprompt:" address of a store's phone: its dialable characters
// only; none when nothing in it can be dialled.
std::optional<std::string> storeCallAddress(const std::optional<std::string>& phone);
// The header row and one row per two goods.
int storeHomeRowCount(size_t goodsCount);
// The floating cart's text: the count when the query succeeded with at
// least 1, else empty.
std::string storeCartCountText(bool success, const std::optional<std::string>& count);

// One search the store home opens the results with.
struct StoreSearch {
  std::string title;
  int32_t type = 0;
  std::optional<std::string> catId;

  static constexpr int32_t kKeyword = 102;
  static constexpr int32_t kAllGoods = 103;
  static constexpr int32_t kCategory = 104;
  static constexpr const char* kAllGoodsTitle = "全部商品";
};
// The search a category choice ({"id", "name"}) opens: "ALL" stands for
// all goods. None for anything but a dictionary.
std::optional<StoreSearch> searchOfCategoryChoice(const Json& choice);

// A store's home page: the banner with back, search and category buttons,
// the store's name and distance, call / all goods / coupons, then its
// popular goods two to a row, with the floating cart count. Both fetches
// run on the screen's own queue; their results are taken over on the main
// queue while the screen is still there.
class StoreViewController : public ui::ViewController,
                            public ShopCarViewDelegate,
                            public SearchTextFieldDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
 public:
  static constexpr int kCardTag = 200;
  static constexpr double kHeaderHeight = 230;
  static constexpr double kRowHeight = 180;
  static constexpr const char* kCallTitle = "致电商家";
  static constexpr const char* kCouponTitle = "优惠劵";

  std::optional<std::string> venderId;
  std::optional<std::string> storeId;
  int64_t decM = 0;

  // Keeps the nearby store it was opened for; nothing is read from it.
  static std::shared_ptr<StoreViewController> initWithStore(std::shared_ptr<NearStoreModel> store);
  StoreViewController();
  ~StoreViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void receiveShopCarNum();
  void storeSiftVC(ui::Button& sender);
  void callStore();
  void showAllGoods();
  void shopCategory(const sys::Notification& notification);
  void goodsDetailBtnClicked(ui::Button& card);
  // The card's add button, hidden: nothing taps it, but it adds when called.
  void addShoppingCarBtnClicked(ui::Button& sender);

  void clickedShopCar() override;
  void searchTextFieldClickedReturn() override;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;

  const std::shared_ptr<StoreInfoModel>& storeInfo() const { return storeInfo_; }
  const std::vector<std::shared_ptr<PopularGoodsModel>>& goods() const { return goods_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ShopCarView>& shopCarView() const { return shopCarView_; }
  const std::shared_ptr<SearchTextField>& searchBox() const { return searchBox_; }
  const std::shared_ptr<NearStoreModel>& store() const { return store_; }

 private:
  void fetchStoreInfo();
  void fetchPopularGoods();
  void openSearch(const StoreSearch& search);
  void configHeaderView(ui::View& header);
  // The header's parts, top to bottom; each returns where it ends.
  void addBannerControls(ui::View& header);
  double addStoreTitle(ui::View& header);
  double addActionBar(ui::View& header, double top);
  void configHotGoods(ui::View& row, int rowIndex);
  std::shared_ptr<PopularGoodsModel> goodsAt(int position) const;
  // One add runs at a time: meanwhile every card's add button is disabled.
  void setAdding(bool adding);

  std::shared_ptr<NearStoreModel> store_;
  std::shared_ptr<StoreInfoModel> storeInfo_;
  std::vector<std::shared_ptr<PopularGoodsModel>> goods_;
  std::shared_ptr<sys::OperationQueue> queue_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<SearchTextField> searchBox_;
  std::shared_ptr<ui::Button> categoryButton_;
  std::shared_ptr<ShopCarView> shopCarView_;
  sys::ScopedObserver categoryObserver_;
  bool adding_ = false;
  std::vector<std::weak_ptr<ui::Button>> addButtons_;  // of the cards built so far
};

}  // namespace mirevo
