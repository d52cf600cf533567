#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/SendAddressViewOwner.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/Home/HomeSections.h"
#include "Classes/Home/MainFirstCell.h"
#include "Classes/Home/MainFourthCell.h"
#include "Classes/Home/MainSecondCell.h"
#include "Classes/Home/MainThirdCell.h"
#include "Classes/Home/Nav.h"
#include "Classes/Home/PullDownView.h"
#include "Classes/Login/ShopDataFloorLoader.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The home tab's first screen. At its first load it asks the start-up
// decision where goods go and loads, for a chosen place, the banners, the
// serving stores, the nearby restaurants and the first page of nearby goods
// side by side (padded with default rows when thin); without a place it
// shows the server's default content in a table of its own. The goods page
// on at the end of the list; every row leads on to a channel, a store, a
// product or a web page; a pull past 90 points runs the decision again.
class HomePageViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public FirstSectionDelegate,
                               public SecondSectionDelegate,
                               public ThirdSectionDelegate,
                               public FourthSectionDelegate,
                               public ui::AlertViewDelegate,
                               public SendAddressViewOwner,
                               public ShopDataFloorLoader {
 public:
  static constexpr const char* kTitle = "Mirevo";
  static constexpr const char* kLoading = "加载中...";
  static constexpr const char* kListEnd = "都到底儿了，您还拉啊？";
  static constexpr const char* kNoSupermarket = "您的位置没有超市门店";
  static constexpr const char* kNoFlowerStore = "您的位置没有鲜花门店";
  static constexpr const char* kNoAddressTitle = "亲";
  static constexpr const char* kNoAddressMessage = "您没有地址，请添加新地址";
  static constexpr const char* kNewAddressTitle = "新建收货地址";
  static constexpr const char* kRefreshTitle = "刷新";
  static constexpr const char* kOutNetText = "请检查您的网络连接";
  static constexpr double kPullDistance = 90;
  static constexpr double kBackTopOffset = 1380;

  HomePageViewController();
  ~HomePageViewController() override;

  float widthScale = 1;
  std::shared_ptr<Nav> nav;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<ui::TableView> defaultTable;
  bool isBanner = false;
  bool isShop = false;
  bool isItem = false;
  bool isMain = false;
  int32_t requestTime = 0;
  // The nearby-goods pages: `page`, `totalPage` and the prefetched page.
  GoodsPager pager;
  bool isFirstAppear = true;
  std::shared_ptr<ui::View> outNetView;
  bool isDownRefresh = false;
  std::shared_ptr<ui::Button> backTopBtn;
  std::shared_ptr<PullDownView> pullDownView;
  bool isStartAnimate = false;
  double lastScrollY = 0;
  Json dataArr = Json::array();
  std::optional<Json> superMarketDic;
  std::optional<Json> freshDic;
  std::string cityId;
  std::string areaId;
  std::string freightPrice;
  std::string delayTime;
  Json bannerArr = Json::array();
  Json shopArr = Json::array();
  Json itemArr = Json::array();
  Json underArr = Json::array();
  Json mainArr = Json::array();
  Json defaultArr = Json::array();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void makeUI();
  void makeRefreshView();
  void initData();
  void refreshData();
  void loadData();
  void loadBannerData();
  void loadSecondData();
  void loadShopDataWithFloorOne();
  void loadShopDataWithFloorTwo() override;
  void loadMore(int32_t page);
  void isRequestOver();
  void refreshUI();
  void loadUnderData(Json sections);
  void downAnimateFinish();
  void netWorkRefresh(bool failed);
  void netRefreshDown();
  void backToTop();

  // --- header actions and the alert
  void regBtnDown();
  void setNewAddressDown() override;
  void changeAddressDown();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // --- notifications
  void otherPageLogin();
  void addressReloading() override;
  void exitNotify();
  void loadNewAddress(const sys::Notification& notification);
  void netWorkChange(const sys::Notification& notification);

  // --- rows
  void firstSectionDown(int32_t index, ui::Button& btn) override;
  void secondBtnDown(ui::Button& button) override;
  void thirdBtnDown(ui::Button& button) override;
  void fourthBtnDown(ui::View& tile) override;

  // --- tables
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 0.1; }
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  // Whether the screen is between its appearance and its disappearance.
  bool isShowing() const { return showing_; }

 private:
  std::weak_ptr<HomePageViewController> weakHome();
  void observeNotifications();
  void answerLocation(int32_t type);
  void reachedEndOfList();
  void removeChooser();
  void push(const std::shared_ptr<ui::ViewController>& screen);
  void recordClick(const std::string& eventId, const std::string& nextPage, const std::string& nextParam);
  const Json& contentOf(const ui::TableView& tableView) const;

  bool showing_ = false;
  std::vector<sys::ScopedObserver> observers_;
};

}  // namespace mirevo
