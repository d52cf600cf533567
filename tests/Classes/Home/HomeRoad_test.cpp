// The home road end to end: start-up's delivery location, the home's
// content and every hand-off, through the driver on the virtual clock
// against the sample world's peers.
#include <gtest/gtest.h>

#include "Classes/Address/SendAddressView.h"
#include "Classes/App/RTutorialView.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerListViewController.h"
#include "Classes/Home/FirstStartApp.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Settlement/SettlementViewController.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/Takeaway/TakeOrderVC.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Classes/WareInfoB/WareRecommendView.h"
#include "Common/ScrLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/DriverConsole.h"
#include "tests/Classes/Home/HomeTestSupport.h"
#include "tests/gateway/sample/TakeawayAreas.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

class HomeRoad : public HomeScreenTest {
 protected:
  std::string run(const std::string& line) { return ui::DriverConsole(driver).run(line); }
  bool loaded() {
    return waitForThenRest([&] { return home() && home()->table && !home()->dataArr.empty(); });
  }
  size_t goodsRows() const { return home()->dataArr.size() > 3 ? home()->dataArr[3].size() : 0; }
  // Drags the list to its end, as the user does to see more.
  void toTheEnd() {
    auto list = home()->table;
    list->setContentOffset({0, std::max(0.0, list->contentSize().height - list->bounds().height())});
    driver.scroll(list, {0, 200});
  }
};

TEST_F(HomeRoad, FreshInstallLoggedOutAtTheSamplePlaceWalksEveryHandOff) {
  launch();
  auto tutorial = driver.find<RTutorialView>();
  ASSERT_TRUE(tutorial);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(driver.scroll(tutorial->pagesScrollView, {320, 0}));
    driver.advance(1);
  }
  ASSERT_TRUE(driver.tap(tutorial->doneButton));
  ASSERT_TRUE(loaded()) << driver.dump();

  // The device position, reverse-geocoded, is where goods go.
  EXPECT_TRUE(shows("当前位置：国贸大厦")) << driver.dump();
  EXPECT_TRUE(shows(Nav::kLoginButton));
  ASSERT_EQ(peers.geocoder.requests().size(), 1u);
  // Single precision, latitude first.
  EXPECT_EQ(peers.geocoder.requests()[0].queryValue("location"), "39.908821,116.460556");
  auto carousel = driver.find<ScrLoop>();
  ASSERT_TRUE(carousel);
  EXPECT_EQ(carousel->total, 3);
  for (const char* channel : {"超市Ovra", "外卖Ovra", "鲜花Ovra"}) EXPECT_TRUE(shows(channel)) << channel;
  for (const char* restaurant : {"川味小馆", "粤式茶餐厅", "日式拉面", "北京烤鸭店"}) EXPECT_TRUE(shows(restaurant));
  EXPECT_FALSE(driver.findByText("江南小笼包")) << "four places in the row";
  home()->table->setContentOffset({0, 200});
  driver.advance(1);
  EXPECT_TRUE(shows("有机菠菜 300g")) << "the express tag is not shown";
  EXPECT_TRUE(shows("￥6.8")) << driver.dump();
  EXPECT_EQ(goodsRows(), 10u);

  // The end of the list shows pages 2 and 3, then says there is no more.
  ASSERT_TRUE(waitForThenRest([&] { return home()->pager.hasNextPage(); }));
  toTheEnd();
  driver.advance(1);
  EXPECT_EQ(goodsRows(), 20u);
  ASSERT_TRUE(waitForThenRest([&] { return home()->pager.hasNextPage(); }));
  toTheEnd();
  driver.advance(1);
  EXPECT_EQ(goodsRows(), 26u);
  toTheEnd();
  EXPECT_EQ(message(), HomePageViewController::kListEnd);
  EXPECT_EQ(goodsRows(), 26u);
  EXPECT_EQ(goodsCalls(2), 1u);
  EXPECT_EQ(goodsCalls(3), 1u);
  EXPECT_EQ(goodsCalls(4), 0u) << "nothing is asked beyond the last page";
  driver.advance(3);
  home()->table->setContentOffset({0, 0});
  driver.advance(1);

  // The carousel turns every 5 seconds.
  carousel = driver.find<ScrLoop>();
  ASSERT_TRUE(carousel);
  const auto shownBefore = carousel->page;
  driver.advance(5.5);
  EXPECT_EQ(carousel->page, (shownBefore + 1) % 3);

  // Flowers: the last flower store of the lookup becomes the current store.
  ASSERT_EQ(run("tap #1902"), "ok");
  driver.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<FlowerListViewController>(top()));
  EXPECT_EQ(StoreManager::shareInstance().venderId, sample::kFlowerVenderId);
  EXPECT_EQ(StoreManager::shareInstance().storeId, sample::kSecondFlowerStoreId);
  EXPECT_EQ(StoreManager::shareInstance().storeType, 6);
  ASSERT_EQ(run("back"), "ok");
  driver.advance(1);

  // A restaurant: its menu with the floor's city, area and fee as sent.
  ASSERT_EQ(run("tap #1200"), "ok");
  driver.advance(1);
  auto menu = std::dynamic_pointer_cast<TakeOrderVC>(top());
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->takewayModel->RestaurantID, "3001");
  EXPECT_EQ(menu->takewayModel->cityId, "1");
  EXPECT_EQ(menu->takewayModel->areaId, std::to_string(sample::kTakeawayAreaIds[0]));
  EXPECT_DOUBLE_EQ(menu->takewayModel->freightPrice.value_or(-1), 5.5);
  EXPECT_DOUBLE_EQ(menu->takewayModel->delayTime.value_or(-1), 30);
  ASSERT_EQ(run("back"), "ok");
  driver.advance(1);

  // A banner: its page.
  carousel = driver.find<ScrLoop>();
  ASSERT_TRUE(carousel);
  const std::string pages[] = {peers.pictures.url("/page/sale.html"), peers.pictures.url("/page/fruit.html"), ""};
  while (pages[carousel->page].empty()) driver.advance(5.5);
  const std::string expected = pages[carousel->page];
  ASSERT_TRUE(driver.tap(carousel->scrView->viewWithTag(ScrLoop::kMiddlePageTag)));
  driver.advance(1);
  auto page = std::dynamic_pointer_cast<WebViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url, expected);
}

TEST_F(HomeRoad, LoggedOutWithoutAPositionShowsTheDefaultContent) {
  struct Case {
    const char* name;
    const char* location;  // the device's positioning
    double wait;           // virtual seconds before the home decides
  };
  for (const Case& c : {Case{"a locating failure", "unknown", 0}, Case{"thirty seconds of silence", "", 30}}) {
    SCOPED_TRACE(c.name);
    sys::Settings::overrideForTesting("LOCATION", c.location);
    sys::resetSingletonsForTesting();
    launchToHome();
    driver.advance(c.wait);
    ASSERT_TRUE(waitForThenRest([&] { return !home()->defaultArr.empty(); })) << driver.dump();
    EXPECT_FALSE(driver.isVisible(*home()->table));
    EXPECT_TRUE(driver.isVisible(*home()->defaultTable));
    // Banners "type" 0 as text and number, then the other three rows.
    EXPECT_EQ(home()->defaultArr.size(), 5u);
    EXPECT_EQ(home()->defaultArr[0].size(), 2u);
    EXPECT_TRUE(shows("鲜花Ovra"));
    EXPECT_EQ(AddressManager::sharedAddressManager().poiAddress, "");
    EXPECT_TRUE(calls("banner/getBannerByPosition").empty());
    ui::Application::sharedApplication().delegate.reset();
    app.reset();
  }
}

TEST_F(HomeRoad, ANetworkFailureShowsTheNoNetworkPageAndItsReturnReloads) {
  launchToHome();
  ASSERT_TRUE(loaded());
  const size_t loads = calls("banner/getBannerByPosition").size();
  ASSERT_EQ(run("network off"), "ok");
  driver.advance(1);
  EXPECT_TRUE(driver.isVisible(*home()->outNetView));
  EXPECT_TRUE(shows(Nav::kNoPosition));
  ASSERT_EQ(run("network wifi"), "ok");
  ASSERT_TRUE(waitForThenRest([&] { return calls("banner/getBannerByPosition").size() > loads; }));
  EXPECT_FALSE(driver.isVisible(*home()->outNetView));
  EXPECT_TRUE(shows("当前位置：国贸大厦"));
}

TEST_F(HomeRoad, APullPastNinetyPointsRunsTheDecisionAgain) {
  launchToHome();
  ASSERT_TRUE(loaded());
  ASSERT_EQ(peers.geocoder.requests().size(), 1u);
  ASSERT_EQ(run("locate 39.9041,116.4707"), "ok");
  ASSERT_EQ(run("scroll 0 -120"), "ok");
  EXPECT_TRUE(home()->isDownRefresh);
  driver.advance(1);
  ASSERT_TRUE(waitForThenRest([&] { return peers.geocoder.requests().size() == 2; }));
  ASSERT_TRUE(waitForThenRest([&] { return shows("当前位置：SOHO现代城"); })) << driver.dump();
  // The header shows the new place before the reload it starts has ended.
  EXPECT_TRUE(waitForThenRest([&] { return !home()->isDownRefresh; }));
}

// A reload that comes back thin (no banner, no floors) asks for the padding
// rows before it shows; until they come the list keeps showing the earlier
// load, and what it shows is what its data holds, so no row stands for goods
// that are gone.
TEST_F(HomeRoad, AThinReloadShowsNothingOfItUntilItsPaddingHasCome) {
  launchToHome();
  ASSERT_TRUE(loaded());
  auto list = home()->table;
  const auto showsItsData = [&] {
    if (list->numberOfSections() != home()->numberOfSectionsInTableView(*list)) return false;
    for (int s = 0; s < list->numberOfSections(); ++s) {
      if (list->numberOfRowsInSection(s) != home()->numberOfRowsInSection(*list, s)) return false;
    }
    return true;
  };
  ASSERT_GT(list->numberOfRowsInSection(3), 0);
  ASSERT_TRUE(showsItsData());

  peers.productGateway.answerRaw("banner/getBannerByPosition", Reply::text("", 500));
  peers.productGateway.answer("address/getMrvFloorInformation", nullptr, "1", "失败");
  peers.productGateway.hold("default/getDefaultInfo");
  const size_t paddings = calls("default/getDefaultInfo").size();
  home()->refreshData();
  ASSERT_TRUE(waitForThenRest([&] { return peers.productGateway.waitingReplies("default/getDefaultInfo") == 1; }));
  EXPECT_GT(list->numberOfRowsInSection(3), 0);
  EXPECT_TRUE(showsItsData());

  peers.productGateway.release("default/getDefaultInfo");
  ASSERT_TRUE(waitForThenRest([&] { return calls("default/getDefaultInfo").size() > paddings; }));
  EXPECT_EQ(list->numberOfRowsInSection(3), 0);
  EXPECT_TRUE(showsItsData());
}

// A signed-in start: the last-used address is kept within 600 m of the
// device, else the user chooses, and a pick reloads the home.
class SignedInHomeRoad : public HomeRoad {
 protected:
  // The sample book's address `index` (0 the office at 国贸, 1 home at
  // SOHO现代城) is the last used one.
  void lastUsed(size_t index) {
    signIn();
    std::optional<AddressManager::AddressList> book;
    AddressManager::sharedAddressManager().getAddressList(
        nullptr, nullptr, "POST",
        [&](bool, const std::string&, const std::optional<AddressManager::AddressList>& list) { book = list; });
    ASSERT_TRUE(waitFor([&] { return book.has_value(); }));
    ASSERT_GT(book->size(), index);
    bool done = false;
    AddressManager::sharedAddressManager().updateLastUsedAddressTime(
        Json{{"id", *(*book)[index]->addressId}}, nullptr, "POST", [&](bool, const std::string&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
  }
  // Signed in with the office at 国贸 last used, the device about 300 m
  // from it: the home loads for the office without asking.
  void launchNearTheOffice() {
    sys::Settings::overrideForTesting("LOCATION", "39.911500,116.460556");
    lastUsed(0);
    launchToHome();
  }
};

TEST_F(SignedInHomeRoad, TheLastUsedAddressNearTheDeviceIsWhereGoodsGo) {
  launchNearTheOffice();
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(shows("送至：国贸大厦")) << driver.dump();
  EXPECT_FALSE(driver.find<SendAddressView>());
}

TEST_F(SignedInHomeRoad, AFarLastUsedAddressLetsTheUserChooseAndThePickReloads) {
  lastUsed(1);
  launchToHome();
  ASSERT_TRUE(waitForThenRest([&] {
    auto chooser = driver.find<SendAddressView>();
    return chooser && !chooser->dataArr.empty();
  }));
  EXPECT_TRUE(calls("banner/getBannerByPosition").empty()) << "nothing loads before the choice";
  ASSERT_TRUE(driver.selectRow(driver.find<SendAddressView>()->table(), {0, 1})) << driver.lastError();
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(driver.find<SendAddressView>());
  EXPECT_TRUE(shows("送至：国贸大厦")) << driver.dump();
}

// A goods of the home's floor opens its product page, which asks for the
// store's recommendations by the shop the floor named and shows them.
TEST_F(SignedInHomeRoad, AGoodsOfTheHomeFloorOpensAPageThatShowsItsRecommendations) {
  launchNearTheOffice();
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(shows("送至：国贸大厦")) << driver.dump();

  ASSERT_EQ(run("tap %supermarket_frame 0"), "ok");
  std::shared_ptr<WareInfoBVC> product;
  ASSERT_TRUE(waitForThenRest([&] {
    product = std::dynamic_pointer_cast<WareInfoBVC>(top());
    return product && !calls(WareRecommendView::kFunctionId).empty();
  })) << driver.dump();
  EXPECT_EQ(product->storeId, sample::kSupermarketStoreId);
  EXPECT_EQ(calls(WareRecommendView::kFunctionId).back().body.value_or(Json())["key"],
            std::string(sample::kSupermarketShopId));
  EXPECT_TRUE(shows(WareRecommendView::kTitle)) << driver.dump();
  const auto recommend = product->recommendView();
  ASSERT_TRUE(recommend);
  EXPECT_FALSE(recommend->isEmpty);
  EXPECT_FALSE(recommend->backgroundScroll()->subviews().empty()) << "its row of goods";
}

// No sample store reaches 中关村: the lookup names no supermarket there, and
// the supermarket entry says so rather than opening a store that is not.
TEST_F(SignedInHomeRoad, AtAnAddressNoStoreServesTheSupermarketEntrySaysThereIsNoneAndStays) {
  signIn();
  const auto zhongguancun = AddressModel::initWithJsonDictionary(
      Json{{"name", "张三"}, {"mobile", sample::kPhone}, {"cityId", "1"}, {"cityName", "北京"}, {"countyId", "2800"},
           {"countyName", "海淀区"}, {"poi", "中关村广场"}, {"addressDetail", "5层"}, {"groupName", "公司"},
           {"addressType", "1"}, {"coord_type", "2"}, {"longitude", "116.316600"}, {"latitude", "39.983400"}});
  std::optional<bool> added;
  AddressManager::sharedAddressManager().addDeliveryAddressWithAddressModel(
      *zhongguancun, [&](bool success, const std::string&, const std::optional<std::string>&) { added = success; });
  ASSERT_TRUE(waitFor([&] { return added.has_value(); }));
  ASSERT_TRUE(*added);
  lastUsed(2);
  launchToHome();
  ASSERT_TRUE(waitForThenRest([&] {
    auto chooser = driver.find<SendAddressView>();
    return chooser && chooser->dataArr.size() == 4;
  }));
  ASSERT_TRUE(driver.selectRow(driver.find<SendAddressView>()->table(), {0, 3})) << driver.lastError();
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(shows("送至：中关村广场")) << driver.dump();

  ASSERT_EQ(run("tap #1900"), "ok");
  driver.advance(1);
  EXPECT_EQ(message(), HomePageViewController::kNoSupermarket);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "no store screen is opened";
  EXPECT_TRUE(calls("zone/getStore").empty());
}

TEST_F(SignedInHomeRoad, StartUpLogsNoPositionPlacePinOrGeocoderKey) {
  LogRecorder log;
  launchNearTheOffice();
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(shows("送至：国贸大厦"));
  ASSERT_FALSE(peers.geocoder.requests().empty()) << "the device position was named";
  ASSERT_FALSE(log.lines().empty()) << "debug logging was on";
  // The position in any precision it is written with: its leading digits.
  EXPECT_EQ(secretsInLog(log.lines(), {"39.91", "116.46", "国贸大厦", kUserPin, GeocoderServer::kSampleKey}),
            std::vector<std::string>{});
}

TEST_F(SignedInHomeRoad, NetworkChangesWaitUntilTheHomeHasItsFirstAnswer) {
  lastUsed(1);
  launchToHome();
  ASSERT_TRUE(waitForThenRest([&] {
    auto chooser = driver.find<SendAddressView>();
    return chooser && !chooser->dataArr.empty();
  }));
  ASSERT_TRUE(home()->isFirstAppear);
  const bool networkMark = AccountManager::shareInstance().isNetWork;
  auto& center = sys::NotificationCenter::defaultCenter();
  center.post(kNetStatusChangeNotification, std::string("fail"));
  driver.advance(1);
  EXPECT_TRUE(home()->outNetView->isHidden()) << "the start-up decision deals with the network itself";
  EXPECT_EQ(AccountManager::shareInstance().isNetWork, networkMark);

  // Once the pick has loaded the home, a loss shows the no-network page.
  ASSERT_TRUE(driver.selectRow(driver.find<SendAddressView>()->table(), {0, 1})) << driver.lastError();
  ASSERT_TRUE(loaded());
  ASSERT_FALSE(home()->isFirstAppear);
  center.post(kNetStatusChangeNotification, std::string("fail"));
  driver.advance(1);
  EXPECT_FALSE(home()->outNetView->isHidden());
  EXPECT_FALSE(AccountManager::shareInstance().isNetWork);
}

// Logout forgets the account's saved addresses: the chooser shows none of
// its names or numbers to whoever comes next, and the next account's
// checkout asks for that account's own last-used address.
TEST_F(SignedInHomeRoad, LogoutLeavesNoAddressOfTheAccountToTheChooserOrTheNextCheckout) {
  lastUsed(1);
  launchToHome();
  ASSERT_TRUE(waitForThenRest([&] {
    auto chooser = driver.find<SendAddressView>();
    return chooser && chooser->dataArr.size() == 3;
  }));
  auto chooser = driver.find<SendAddressView>();
  ASSERT_TRUE(driver.selectRow(chooser->table(), {0, 2})) << driver.lastError();
  ASSERT_TRUE(loaded());
  const auto chosen = AddressManager::sharedAddressManager().getCurrentAddressModel();
  ASSERT_TRUE(chosen && chosen->addressId);
  const std::string chosenId = *chosen->addressId;

  ASSERT_TRUE(driver.switchTab(2)) << driver.lastError();
  driver.settle();
  ASSERT_TRUE(driver.tapText("退出登录")) << driver.lastError();
  driver.settle();
  // The home reloads for the logged-out user; its loading look covers the
  // tab bar until the reply is in.
  dialogGone();
  EXPECT_FALSE(AccountManager::shareInstance().isLogin);
  EXPECT_FALSE(AddressManager::sharedAddressManager().getCurrentAddressModel());
  EXPECT_EQ(chooser->dataArr.size(), 1u) << "the position row stays";
  EXPECT_EQ(chooser->totalAddressCount(), 0);

  // Another account signs in: the chooser comes up before its own list.
  AccountManager::shareInstance().writeTable({{"userName", "李四"},
                                              {"pin", "home_second_pin"},
                                              {"tel", "13812345678"},
                                              {"login", "1"},
                                              {"qzPin", ""},
                                              {"isQzLogin", "0"}});
  AccountManager::shareInstance().flush();
  ASSERT_TRUE(driver.waitForRest());
  peers.productGateway.hold("addressmrv/getAddressList");
  ASSERT_TRUE(driver.switchTab(0)) << driver.lastError();
  driver.settle();
  sys::NotificationCenter::defaultCenter().post(kLoginSuccessNotification);
  ASSERT_TRUE(waitFor([&] { return peers.productGateway.waitingReplies("addressmrv/getAddressList") == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(peers.productGateway.waitingReplies("addressmrv/getAddressList"), 1u) << "the chooser's own load alone";
  ASSERT_EQ(driver.find<SendAddressView>(), chooser);
  EXPECT_FALSE(shows("张三")) << driver.dump();
  EXPECT_FALSE(shows(sample::kPhone));
  EXPECT_TRUE(shows("当前位置"));
  peers.productGateway.release("addressmrv/getAddressList");
  ASSERT_TRUE(waitForThenRest([&] { return chooser->dataArr.size() == 3; })) << "its own book";

  // Its checkout, pushed as the cart pushes it.
  StoreManager::shareInstance().storeId = sample::kSupermarketStoreId;
  StoreManager::shareInstance().storeType = 1;
  const size_t asked = calls("order/getCurrentSettlement").size();
  auto checkout = std::make_shared<SettlementViewController>();
  checkout->hidesBottomBarWhenPushed = true;
  homeStack()->pushViewController(checkout, false);
  ASSERT_TRUE(waitForThenRest([&] { return checkout->infoModel && checkout->infoModel->addressModel; }));
  const auto sent = calls("order/getCurrentSettlement");
  ASSERT_GT(sent.size(), asked);
  EXPECT_FALSE(sent.back().body->contains("addressId")) << sent.back().body->dump();
  EXPECT_NE(std::to_string(checkout->infoModel->addressModel->addressID), chosenId);
}

}  // namespace
}  // namespace mirevo::testing
