/*
 * Drives the address list screen and the maker-address import screen against the sample gateway:
 * loading rows, marking and announcing the current row, choosing a row in home, store and takeaway
 * modes, the twenty-address limit, editing, swipe deletion, the delayed import message, and the
 * rules for the current row and for row heights. Fixtures push a screen, wait for its rows and
 * replies, then read the gateway's recorded calls, the shown message and the top screen. Store and
 * delivery state sit in shared singletons, so each case sets what it reads.
 */
#include "Classes/Address/AddressManagerVC.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Classes/Address/AddressMapVC.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/NewAddressVC.h"
#include "Classes/Address/QZAddressCell.h"
#include "Classes/Address/QZAddressManagerVC.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonFunction.h"
#include "tests/Classes/Address/AddressTestSupport.h"

namespace mirevo::testing {
namespace {

// Entries get ids 100, 101, … and all share one name, place and position, so only the row count
// tells one load from another.
Json bookOf(size_t count) {
  Json book = Json::array();
  for (size_t i = 0; i < count; ++i) {
    book.push_back(Json{{"id", 100 + i},
                        {"name", "张三"},
                        {"poi", "国贸大厦"},
                        {"fullAddress", "朝阳区国贸大厦"},
                        {"longitude", "116.460556"},
                        {"latitude", "39.908823"}});
  }
  return book;
}

class AddressListTest : public AddressScreenTest {
 protected:
  std::shared_ptr<AddressManagerVC> open(bool fromHome = false, bool fromFood = false) {
    list = std::make_shared<AddressManagerVC>();
    list->fromHome = fromHome;
    list->fromFood = fromFood;
    push(list);
    return list;
  }
  // Opens the list and waits for its rows.
  void openLoaded(size_t rows = 2, bool fromHome = false, bool fromFood = false) {
    open(fromHome, fromFood);
    // Two rows by default, the size of the sample book; the second wait lets every outstanding
    // reply arrive before the test acts.
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == rows; }));
    ASSERT_TRUE(waitForReplies());
  }
  // Makes row `index` the current address, as another screen would have.
  void makeCurrent(size_t index) {
    // A copy, not the row's object, so a test can see whether drawing puts the row's own object
    // back as current.
    auto copy = std::make_shared<AddressModel>(*list->rows()[index]);
    AddressManager::sharedAddressManager().saveCurrentAddressWithModel(copy);
  }
  // Counts a notification while the observer lives.
  [[nodiscard]] sys::ScopedObserver count(const char* name, int& counter) {
    auto& center = sys::NotificationCenter::defaultCenter();
    return {center, center.addObserver(name, [&counter](const sys::Notification&) { ++counter; })};
  }
  std::shared_ptr<AddressCell> cell(int row) {
    return std::dynamic_pointer_cast<AddressCell>(list->table()->cellForRowAtIndexPath({0, row}));
  }

  std::shared_ptr<AddressManagerVC> list;
};

TEST_F(AddressListTest, TheCurrentAddressIsMarkedAndAnnouncedAtEachDrawing) {
  signIn();
  openLoaded();
  EXPECT_EQ(list->title(), "管理收货地址");
  EXPECT_EQ(cell(0)->nameLabel()->text(), "张三");
  EXPECT_EQ(cell(0)->addressLabel()->text(), "朝阳区国贸大厦A座1201");
  EXPECT_EQ(cell(1)->groupLabel()->text(), "家");
  EXPECT_EQ(cell(0)->selectMark()->image()->name(),
            ui::Image::named(AddressCell::kOtherImage).name())
      << "no current address yet";

  int announced = 0;
  // The observer lives to the end of the test, so every announcement from here on is counted.
  const auto watching = count(kEditUpdateAddressNotification, announced);
  makeCurrent(1);
  // Redrawing after the change: the row judged current gets the current mark and announces an edit
  // update once.
  list->table()->reloadData();
  driver.settle();
  EXPECT_EQ(cell(1)->selectMark()->image()->name(),
            ui::Image::named(AddressCell::kCurrentImage).name());
  EXPECT_EQ(cell(0)->selectMark()->image()->name(),
            ui::Image::named(AddressCell::kOtherImage).name());
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel(), list->rows()[1])
      << "the row's own address is made current again";
  list->table()->reloadData();
  driver.settle();
  // Each reload draws the current row again and so announces again: two reloads, two
  // notifications.
  EXPECT_EQ(announced, 2) << "each drawing of the current row says so again";
  EXPECT_FALSE(driver.findByText(AddressManagerVC::kImportHeaderTitle))
      << "a phone sign-in has no import";
}

TEST_F(AddressListTest, AnEmptyBookShowsTheTipAndAFailedLoadKeepsTheRows) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList", Json::array());
  open();
  ASSERT_TRUE(waitFor([&] { return !list->emptyTip()->isHidden(); }));
  EXPECT_TRUE(driver.findByText(AddressManagerVC::kEmptyTip));

  peers.productGateway.answer("addressmrv/getAddressList", bookOf(1));
  // A second load with one entry hides the tip again.
  list->receiveAddressList();
  ASSERT_TRUE(waitFor([&] { return list->rows().size() == 1; }));
  EXPECT_TRUE(list->emptyTip()->isHidden());
  // A failure envelope (code "1") shows its message and leaves the row of the previous load in
  // place; the third call is this failed one.
  peers.productGateway.answer("addressmrv/getAddressList", nullptr, "1", "服务繁忙");
  list->receiveAddressList();
  ASSERT_TRUE(answered("addressmrv/getAddressList", 3));
  EXPECT_EQ(message(), "服务繁忙");
  EXPECT_EQ(list->rows().size(), 1u);
}

TEST_F(AddressListTest, OnlyTheLatestLoadDecidesTheRows) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList", bookOf(5));
  // The first load's reply is held, so the second load, answered with three entries, arrives
  // first; releasing the stale five-entry reply afterwards must not replace the three rows.
  peers.productGateway.holdNext("addressmrv/getAddressList");
  open();
  ASSERT_TRUE(repliesWaiting("addressmrv/getAddressList", 1));
  peers.productGateway.answer("addressmrv/getAddressList", bookOf(3));
  list->receiveAddressList();
  ASSERT_TRUE(answered("addressmrv/getAddressList", 2));
  peers.productGateway.release("addressmrv/getAddressList");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(list->rows().size(), 3u);
}

TEST_F(AddressListTest, HomeModeMakesTheRowCurrentAtOnceAndLeaves) {
  signIn();
  openLoaded(2, true);
  int updates = 0;
  const auto watching = count(kUpdateAddressNotification, updates);
  // In home mode a tap makes the row current and announces it at once, reports the row's id as
  // last used, and leaves the list a second later without asking any range service.
  ASSERT_TRUE(driver.selectRow(list->table(), {0, 1}));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel(), list->rows()[1]);
  ASSERT_TRUE(answered("addressmrv/updateLastUsedTime"));
  EXPECT_EQ((*calls("addressmrv/updateLastUsedTime").front().body)["id"],
            *list->rows()[1]->addressId);
  driver.advance(1);
  EXPECT_NE(top(), list);
  EXPECT_TRUE(storeLookups().empty()) << "home mode asks no range service";
  EXPECT_TRUE(calls("ovrameishi/address/checkarea").empty());
}

TEST_F(AddressListTest, StoreModeDecidesByTheFirstEntryOfTheCurrentStoresType) {
  signIn();
  struct Case {
    const char* name;
    int64_t storeType;
    std::string storeId;
    std::optional<Reply> reply;
    bool chosen;
  };
  // Each case sets the current store's type and id, may override the range lookup's answer
  // (otherwise the sample answer applies), and selects row 0. A row is chosen only when the
  // current store is the first entry of its own type in that answer; an empty, null or failed
  // answer, no store, or a match under another type all refuse it with the out-of-range message.
  const Case cases[] = {
      {"the supermarket", 1, sample::kSupermarketStoreId, std::nullopt, true},
      {"the first flower shop", 6, sample::kFlowerStoreId, std::nullopt, true},
      {"the second flower shop is not the first entry", 6, sample::kSecondFlowerStoreId,
       std::nullopt, false},
      {"an industry given as text", 3, "3001", std::nullopt, true},
      {"another type's id does not count", 2, sample::kSupermarketStoreId, std::nullopt, false},
      {"no store entered", 0, "", std::nullopt, false},
      {"empty list", 1, sample::kSupermarketStoreId,
       ProductGatewayServer::envelope("0", "", Json::array()), false},
      {"null list", 1, sample::kSupermarketStoreId,
       ProductGatewayServer::envelope("0", "", nullptr), false},
      {"failure", 1, sample::kSupermarketStoreId,
       ProductGatewayServer::envelope("1", "忙", nullptr), false},
  };
  for (const auto& c : cases) {
    peers.productGateway.clearCalls();
    // Every case starts with no current address, so a current address afterwards can only come
    // from this selection.
    AddressManager::sharedAddressManager().removeCurrentAddress();
    if (c.reply)
      peers.productGateway.answerRaw("address/getStroreIdInCoordinatorAndType", *c.reply);
    StoreManager::shareInstance().storeType = c.storeType;
    StoreManager::shareInstance().storeId = c.storeId;
    openLoaded();
    int updates = 0;
    const auto watching = count(kUpdateAddressNotification, updates);
    ASSERT_TRUE(driver.selectRow(list->table(), {0, 0})) << c.name;
    ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType")) << c.name;
    ASSERT_FALSE(storeLookups().empty()) << c.name;
    const Json sent = *storeLookups().front().body;
    // The lookup always asks for industries 1 to 6 with coordinate type "2" and the row's full
    // address, whatever the case.
    EXPECT_EQ(sent["openXWIndustryName"], Json::array({"1", "2", "3", "4", "5", "6"})) << c.name;
    EXPECT_EQ(sent["coordType"], "2") << c.name;
    EXPECT_EQ(sent["address"], "朝阳区国贸大厦A座1201") << c.name;
    EXPECT_EQ(updates, c.chosen ? 1 : 0) << c.name;
    EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel() == list->rows()[0],
              c.chosen)
        << c.name;
    EXPECT_EQ(message() == kStoreOutOfRangeMessage, !c.chosen) << c.name;
    driver.advance(3);
    // After three seconds a chosen row has left the list, while a refused one keeps the list on
    // top.
    EXPECT_EQ(top() == list, !c.chosen) << c.name;
    // Reinstalling the sample undoes this case's override before the next case; popping to the
    // root closes the list.
    installSampleServices(peers);  // the sample answers again
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
}

TEST_F(AddressListTest, TakeawayModeAsksTheRestaurantsAreaAndLetsTheUserGoHomeAnyway) {
  signIn();
  peers.productGateway.answer("ovrameishi/address/checkarea", false);
  openLoaded(2, false, true);
  // The area id is set after opening and is sent as text, "12".
  list->areaId = 12;
  ASSERT_TRUE(driver.selectRow(list->table(), {0, 0}));
  ASSERT_TRUE(answered("ovrameishi/address/checkarea"));
  // The takeaway check sends the user's pin, the area, order type "4" and the row's place name
  // rather than its full address.
  const Json sent = *calls("ovrameishi/address/checkarea").front().body;
  EXPECT_EQ(sent["pin"], kUserPin);
  EXPECT_EQ(sent["areaId"], "12");
  EXPECT_EQ(sent["orderType"], "4");
  EXPECT_EQ(sent["address"], "国贸大厦");
  ASSERT_TRUE(driver.alert());
  // A false answer raises an alert with 确定 and 取消; cancelling leaves no address current.
  EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"确定", "取消"}));
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  EXPECT_FALSE(AddressManager::sharedAddressManager().getCurrentAddressModel());

  ASSERT_TRUE(driver.selectRow(list->table(), {0, 1}));
  ASSERT_TRUE(answered("ovrameishi/address/checkarea", 2));
  // Confirming on the second row makes it current and, a second later, pops the home stack back to
  // its root screen.
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel(), list->rows()[1]);
  driver.advance(1);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u)
      << "back to the root to choose another restaurant";
}

TEST_F(AddressListTest, TwentyAddressesRefuseAddingAndImportingButStillRecordTheTaps) {
  // signIn(true) signs in an account whose list shows the import header, so both adding and
  // importing can be tried.
  signIn(true);
  peers.productGateway.answer("addressmrv/getAddressList", bookOf(20));
  openLoaded(20);
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("add-address")));
  EXPECT_EQ(message(), AddressManagerVC::kFullMessage);
  // Three seconds pass between taps so each message check reads the message of its own tap.
  driver.advance(3);
  ASSERT_TRUE(driver.tapText(AddressManagerVC::kImportHeaderTitle)) << driver.lastError();
  EXPECT_EQ(message(), AddressManagerVC::kFullMessage);
  EXPECT_EQ(top(), list);
  // Refused taps are still recorded as clicks, each with the screen it would have opened.
  EXPECT_TRUE(clicked("addNewAddress", "NewAddressVC"));
  EXPECT_TRUE(clicked("clickedQZAddress", "QZAddressManagerVC"));

  // At nineteen entries the limit no longer applies: adding opens an empty new-address form (type
  // 0).
  peers.productGateway.answer("addressmrv/getAddressList", bookOf(19));
  list->receiveAddressList();
  ASSERT_TRUE(waitFor([&] { return list->rows().size() == 19; }));
  driver.advance(3);
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("add-address")));
  driver.advance(1);
  const auto form = std::dynamic_pointer_cast<NewAddressVC>(top());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->currentType, 0);
  EXPECT_EQ(form->title(), "新建收货地址");
  const size_t loads = calls("addressmrv/getAddressList").size();
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  // Coming back to the list loads it again, one call more than before.
  ASSERT_TRUE(answered("addressmrv/getAddressList", loads + 1))
      << "the list reloads as it shows again";
  ASSERT_TRUE(driver.tapText(AddressManagerVC::kImportHeaderTitle)) << driver.lastError();
  driver.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<QZAddressManagerVC>(top()));
}

TEST_F(AddressListTest, EditOpensTheFormOnTheRowsAddress) {
  signIn();
  openLoaded();
  ASSERT_TRUE(driver.tap(cell(1)->editButton()));
  driver.advance(1);
  const auto form = std::dynamic_pointer_cast<NewAddressVC>(top());
  ASSERT_TRUE(form);
  // Editing opens the form in type 3 on the row's own model, with the edit title.
  EXPECT_EQ(form->currentType, 3);
  EXPECT_EQ(form->currentModel, list->rows()[1]);
  EXPECT_EQ(form->title(), "编辑收货地址");
  EXPECT_TRUE(clicked("clickedEditButton", "NewAddressVC"));
}

TEST_F(AddressListTest, SwipeDeletesARowButNotTheCurrentOne) {
  signIn();
  openLoaded();
  makeCurrent(0);
  list->table()->reloadData();
  // The current row (row 0, made current above) refuses deletion with a message, closes the swipe
  // and sends no delete call.
  ASSERT_TRUE(driver.swipeToDelete(list->table(), {0, 0}));
  ASSERT_TRUE(driver.tapText("删除"));
  EXPECT_EQ(message(), AddressManagerVC::kCurrentNotDeletable);
  EXPECT_FALSE(list->table()->swipedRow());
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(calls("addressmrv/delAddress").empty());

  driver.advance(3);
  // A failed delete shows the server's message and keeps both rows.
  peers.productGateway.answer("addressmrv/delAddress", nullptr, "1", "删除失败");
  ASSERT_TRUE(driver.swipeToDelete(list->table(), {0, 1}));
  ASSERT_TRUE(driver.tapText("删除"));
  ASSERT_TRUE(answered("addressmrv/delAddress"));
  EXPECT_EQ(message(), "删除失败");
  EXPECT_EQ(list->rows().size(), 2u);
  EXPECT_FALSE(list->table()->swipedRow());

  driver.advance(3);
  // Clearing the calls and reinstalling the sample drops the failure answer, so this delete
  // succeeds and is the only delete call.
  peers.productGateway.clearCalls();
  installSampleServices(peers);
  const std::string id = *list->rows()[1]->addressId;
  ASSERT_TRUE(driver.swipeToDelete(list->table(), {0, 1}));
  ASSERT_TRUE(driver.tapText("删除"));
  ASSERT_TRUE(answered("addressmrv/delAddress"));
  // Success sends the row's id, removes the row from both the rows and the table, reloads the list
  // with GET and records the click with no target screen.
  EXPECT_EQ((*calls("addressmrv/delAddress").front().body)["id"], id);
  EXPECT_EQ(list->rows().size(), 1u);
  EXPECT_EQ(list->table()->numberOfRowsInSection(0), 1);
  ASSERT_TRUE(answered("addressmrv/getAddressList")) << "the chooser reloads its list";
  EXPECT_EQ(calls("addressmrv/getAddressList").front().raw.method, "GET");
  EXPECT_TRUE(clicked("DeleteAddress", ""));
}

TEST_F(AddressListTest, DeletingTheLastRowShowsTheTip) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList", bookOf(1));
  // A null body with the default envelope counts as a successful delete.
  peers.productGateway.answer("addressmrv/delAddress", nullptr);
  openLoaded(1);
  ASSERT_TRUE(driver.swipeToDelete(list->table(), {0, 0}));
  ASSERT_TRUE(driver.tapText("删除"));
  ASSERT_TRUE(waitFor([&] { return list->rows().empty(); }));
  driver.settle();
  EXPECT_TRUE(driver.findByText(AddressManagerVC::kEmptyTip));
}

TEST_F(AddressListTest, TheImportMessageShowsAfterSixTenthsOfASecond) {
  signIn(true);
  openLoaded();
  EXPECT_TRUE(driver.findByText(AddressManagerVC::kImportHeaderTitle));
  auto& center = sys::NotificationCenter::defaultCenter();
  center.post(kImportQZSuccesNotification);
  driver.advance(1);
  EXPECT_EQ(message(), "") << "no object, nothing to show";
  center.post(kImportQZSuccesNotification, std::string(AddressMapVC::kImportedMessage));
  // The message waits 0.6 s: nothing at 0.5 s, shown by 0.65 s.
  driver.advance(0.5);
  EXPECT_EQ(message(), "");
  driver.advance(0.15);
  EXPECT_EQ(message(), "导入Korvo地址成功");
}

TEST(AddressListRules, TheCurrentRowHasTheSamePlaceAndId) {
  const auto address = [](std::optional<std::string> id, std::optional<std::string> poi) {
    AddressModel model;
    model.addressId = std::move(id);
    model.poi = std::move(poi);
    return model;
  };
  struct Case {
    const char* name;
    AddressModel row;
    std::optional<AddressModel> current;
    bool equal;
  };
  // A row is the current address only when both its id and its place name are set and equal; no
  // current address, or both places unset, is not equal.
  const Case cases[] = {
      {"same place and id", address("7", "国贸大厦"), address("7", "国贸大厦"), true},
      {"same place, other id", address("7", "国贸大厦"), address("8", "国贸大厦"), false},
      {"same id, other place", address("7", "国贸大厦"), address("7", "SOHO现代城"), false},
      {"no current address", address("7", "国贸大厦"), std::nullopt, false},
      {"both places unset", address("7", std::nullopt), address("7", std::nullopt), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddressManagerVC::judgeIsEqualAddress(c.row, c.current ? &*c.current : nullptr),
              c.equal)
        << c.name;
  }
}

TEST(AddressListRules, RowHeightsFollowTheMeasuredAddress) {
  ui::Screen::main().setForTesting({320, 568}, 2);
  const auto measured = [](const std::string& text) {
    return CommonFunction::getStringSize(text, 250, ui::Font::systemFont(12)).height;
  };
  const std::string shortText = "朝阳区国贸大厦";
  const std::string longText(600, 'x');
  AddressModel model;
  model.fullAddress = shortText;
  // An address cell is the text's height, measured at width 250 in the 12-point system font, plus
  // 73, or just 73 without text.
  EXPECT_DOUBLE_EQ(AddressCell::getAddressCellHeightWithAddress(model), measured(shortText) + 73);
  // A maker cell's card is at least 80 high and otherwise the measured height plus 52; the cell is
  // the card plus 5, so 80 + 5 = 85 for the short text.
  EXPECT_DOUBLE_EQ(QZAddressCell::getAddressCellHeightWithAddress(model), 85);
  EXPECT_DOUBLE_EQ(QZAddressCell::cardHeightFor(model), 80);
  model.fullAddress = longText;
  // Makes sure the long text really passes the 80 minimum before the measured branch is tested.
  EXPECT_GT(measured(longText) + 52, 80);
  EXPECT_DOUBLE_EQ(QZAddressCell::getAddressCellHeightWithAddress(model),
                   measured(longText) + 52 + 5);
  EXPECT_DOUBLE_EQ(QZAddressCell::cardHeightFor(model), measured(longText) + 52);
  model.fullAddress.reset();
  EXPECT_DOUBLE_EQ(AddressCell::getAddressCellHeightWithAddress(model), 73);
}

class MakerImportTest : public AddressScreenTest {
 protected:
  // The sample maker account has three addresses; the screen is ready once all three rows and the
  // replies are in.
  std::shared_ptr<QZAddressManagerVC> openLoaded() {
    auto screen = std::make_shared<QZAddressManagerVC>();
    push(screen);
    EXPECT_TRUE(waitFor([&] { return screen->rows().size() == 3; }) && waitForReplies());
    return screen;
  }
};

TEST_F(MakerImportTest, TheMakersAddressesAreListedAndOnlyServedOnesOpenTheMap) {
  signIn(true);
  const auto screen = openLoaded();
  EXPECT_EQ(screen->title(), "Korvo收货地址");
  EXPECT_EQ((*calls("addressmrv/getQZAddressList").front().body)["pin"], sample::kMakerPin);
  const auto table = driver.find<ui::TableView>();
  // Row 2 is not served: a message and no navigation. Three seconds later row 1, which is served,
  // opens the map in import mode on its own model.
  ASSERT_TRUE(driver.selectRow(table, {0, 2}));
  EXPECT_EQ(message(), QZAddressManagerVC::kNotServed);
  EXPECT_EQ(top(), screen);
  driver.advance(3);

  ASSERT_TRUE(driver.selectRow(table, {0, 1}));
  driver.advance(1);
  const auto picker = std::dynamic_pointer_cast<AddressMapVC>(top());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->mapType, AddressMapVC::kImport);
  EXPECT_EQ(picker->currentModel, screen->rows()[1]) << "the row's own address";
  // A "null" city from the maker list becomes an empty city, while row 0's real city is kept.
  EXPECT_EQ(picker->currentModel->cityName, "") << "the maker's \"null\" city is no city";
  EXPECT_EQ(picker->curAddressStr, screen->rows()[1]->fullAddress);
  EXPECT_TRUE(clicked("clickedListMapButtonWithIndex", "AddressMapVC"));
  EXPECT_EQ(screen->rows()[0]->cityName, "北京") << "a real city stays";
}

TEST_F(MakerImportTest, AnAccountWithoutAddressesShowsTheTip) {
  signIn();  // not the maker account: its list is empty
  auto screen = std::make_shared<QZAddressManagerVC>();
  push(screen);
  ASSERT_TRUE(waitFor([&] { return !screen->emptyTip()->isHidden(); }));
  EXPECT_TRUE(driver.findByText(QZAddressManagerVC::kEmptyTip));
  EXPECT_EQ(driver.find<ui::TableView>()->numberOfRowsInSection(0), 0);
}

TEST_F(MakerImportTest, ASupersededLoadsLateReplyChangesNothing) {
  signIn(true);
  // The first load (the maker's three addresses) is answered late; the
  // second, for another account, at once with that account's empty list.
  peers.productGateway.holdNext("addressmrv/getQZAddressList");
  auto screen = std::make_shared<QZAddressManagerVC>();
  push(screen);
  ASSERT_TRUE(repliesWaiting("addressmrv/getQZAddressList", 1));
  // Switching to the other account before the second load makes the held reply belong to a
  // superseded load.
  signIn();
  screen->receiveAddressList();
  ASSERT_TRUE(waitFor([&] { return !screen->emptyTip()->isHidden(); }));
  peers.productGateway.release("addressmrv/getQZAddressList");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("addressmrv/getQZAddressList").size(), 2u);
  // After the late reply, the rows, the tip and the table still show the second load's empty list.
  EXPECT_TRUE(screen->rows().empty()) << "the older account's list is not shown";
  EXPECT_FALSE(screen->emptyTip()->isHidden());
  EXPECT_EQ(driver.find<ui::TableView>()->numberOfRowsInSection(0), 0);
}

}  // namespace
}  // namespace mirevo::testing
