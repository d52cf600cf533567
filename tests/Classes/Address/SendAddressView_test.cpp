/*
 * Exercises SendAddressView, the address chooser laid over a home screen. When a user is signed in
 * it loads the saved addresses, puts a device-position row first and handles taps. A tap either
 * opens the new-address form, makes a saved address current and closes, or refuses with a message.
 * ChooserTest fills AddressManager's position fields before creating the chooser, and most tests
 * sign in, set the gateway's answer, show the chooser and wait for its list request.
 * SendAddressRows::positionRowRefusal is also checked directly for the order of its refusals, and
 * a final test checks the log for position data.
 */
#include "Classes/Address/SendAddressView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Address/NewAddressVC.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Address/SendAddressRows.h"
#include "platform/sys/Log.h"
#include "tests/Classes/Address/AddressTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

// A home screen stand-in: it answers the chooser's two calls.
class ChooserOwner : public BaseViewController, public SendAddressViewOwner {
 public:
  // The counters record how often the chooser calls back into its owner, for reloading and for a
  // new address.
  void addressReloading() override { ++reloads; }
  void setNewAddressDown() override { ++newAddressRequests; }
  int reloads = 0;
  int newAddressRequests = 0;
};

// Builds count saved addresses with ids from 200 upward, all sharing one name and place.
Json savedAddresses(size_t count) {
  Json list = Json::array();
  for (size_t i = 0; i < count; ++i)
    list.push_back(Json{{"id", 200 + i}, {"name", "张三"}, {"poi", "国贸大厦"}});
  return list;
}

class ChooserTest : public AddressScreenTest {
 protected:
  // The position fields are set before the chooser exists, and the first row reads the place name
  // from them.
  void SetUp() override {
    AddressScreenTest::SetUp();
    owner = std::make_shared<ChooserOwner>();
    push(owner);
    auto& manager = AddressManager::sharedAddressManager();
    manager.gpsAddress = "国贸大厦";
    manager.gpsLatitude = "39.908823";
    manager.gpsLontitude = "116.460556";
    manager.gpsAreaName = "北京市-朝阳区";
    chooser = SendAddressView::createView();
  }
  // Shows the chooser over the owner and waits for its load.
  void show() {
    // The chooser is reused and earlier calls stay recorded, so the wait is for exactly one more
    // list request than before showing.
    const size_t before = calls("addressmrv/getAddressList").size();
    chooser->addSelfToVC(owner);
    ASSERT_TRUE(answered("addressmrv/getAddressList", before + 1));
  }
  // Collects the row's label texts in subview order. An index past the last label gives empty
  // text, so a missing label reads like an empty one.
  std::string rowText(int row, size_t index) {
    const auto cell = chooser->table()->cellForRowAtIndexPath({0, row});
    std::vector<std::string> texts;
    for (const auto& part : cell->contentView()->subviews()) {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(part)) texts.push_back(label->text());
    }
    return index < texts.size() ? texts[index] : "";
  }
  bool shown() const { return chooser->superview() != nullptr; }

  std::shared_ptr<ChooserOwner> owner;
  std::shared_ptr<SendAddressView> chooser;
};

// createView hands back the chooser made in SetUp. With nobody signed in no list request goes out
// and there are no rows, yet the new-address button still asks the owner.
TEST_F(ChooserTest, OneChooserForTheRunWithNoRowsBeforeItsFirstLoad) {
  EXPECT_EQ(SendAddressView::createView(), chooser);
  chooser->addSelfToVC(owner);  // nobody is logged in: nothing loads
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("addressmrv/getAddressList").empty());
  EXPECT_EQ(chooser->table()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(driver.findByText("       选择收货地址"));
  EXPECT_TRUE(chooser->isFirstAppear());
  ASSERT_TRUE(driver.tapText("新建收货地址"));
  EXPECT_EQ(owner->newAddressRequests, 1) << "the button works with a count of 0";
}

TEST_F(ChooserTest, TheDevicePositionComesFirstThenTheSavedAddresses) {
  signIn();
  show();
  // The list is fetched with GET and the pin in the body. dataArr holds the position row plus two
  // saved ones, while totalAddressCount counts only the saved addresses.
  const auto call = calls("addressmrv/getAddressList").front();
  EXPECT_EQ(call.raw.method, "GET");
  EXPECT_EQ(call.body, (Json{{"pin", kUserPin}}));
  ASSERT_EQ(chooser->dataArr.size(), 3u);
  EXPECT_EQ(chooser->totalAddressCount(), 2);
  EXPECT_EQ(rowText(0, 0), "当前位置");
  EXPECT_EQ(rowText(0, 1), "国贸大厦");
  EXPECT_EQ(rowText(1, 0), "张三");
  EXPECT_EQ(rowText(1, 1), sample::kPhone);
  EXPECT_EQ(rowText(1, 2), "公司");
  EXPECT_EQ(rowText(1, 3), "朝阳区国贸大厦A座1201");
}

TEST_F(ChooserTest, RowsNormaliseMissingNullAndNumericValues) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList",
                              Json::array({Json{{"name", nullptr},
                                                {"mobile", 13912345678LL},
                                                {"fullAddress", nullptr},
                                                {"groupName", ""}},
                                           "not an address"}));
  // With no position, the first row shows a hint in place of the place name.
  AddressManager::sharedAddressManager().gpsAddress.clear();
  show();
  // The null name reads as empty and the numeric mobile as its digits. An empty groupName adds no
  // tag label, so the third label is already the address line.
  ASSERT_EQ(chooser->dataArr.size(), 2u) << "entries that are no objects are skipped";
  EXPECT_EQ(chooser->totalAddressCount(), 1);
  EXPECT_EQ(rowText(0, 1), "当前没有定位，请在设置中打开定位");
  EXPECT_EQ(rowText(1, 0), "");
  EXPECT_EQ(rowText(1, 1), "13912345678");
  EXPECT_EQ(rowText(1, 2), "") << "no tag for an empty group: the address line follows";
}

TEST_F(ChooserTest, AFailedLoadKeepsTheCountOfTheLastGoodOne) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList", savedAddresses(20));
  show();
  EXPECT_EQ(chooser->totalAddressCount(), 20);
  // A non-JSON reply leaves only the position row but keeps the count of 20. The new-address
  // button then refuses with kFull and never reaches the owner.
  peers.productGateway.answerRaw("addressmrv/getAddressList", Reply::text("<html>"));
  show();
  EXPECT_EQ(chooser->dataArr.size(), 1u) << "the position row alone";
  EXPECT_EQ(chooser->totalAddressCount(), 20);
  ASSERT_TRUE(driver.tapText("新建收货地址"));
  EXPECT_EQ(message(), SendAddressRows::kFull);
  EXPECT_EQ(owner->newAddressRequests, 0);
  // A success whose result is not a list does reset the count, to 0.
  peers.productGateway.answer("addressmrv/getAddressList", Json{{"not", "a list"}});
  show();
  EXPECT_EQ(chooser->totalAddressCount(), 0) << "a result that is no list counts no address";
}

// A list that failed to load is asked for again once the network works,
// while the chooser shows; a listed one, or a chooser put away, is not.
TEST_F(ChooserTest, TheNetworksReturnLoadsAgainAListThatFailedWhileItShows) {
  signIn();
  // Posts the network status "work" and waits for any load it starts to finish.
  const auto networkWorks = [this] {
    sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("work"));
    return driver.waitForRest();
  };
  peers.productGateway.answerRaw("addressmrv/getAddressList", Reply::text("<html>"));
  show();
  ASSERT_EQ(chooser->dataArr.size(), 1u);
  chooser->removeFromSuperview();
  ASSERT_TRUE(networkWorks());
  EXPECT_EQ(calls("addressmrv/getAddressList").size(), 1u) << "put away: nothing to show it in";

  // The gateway still answers with the failing page, making a second failed load, so the next
  // network change is what loads the two addresses.
  chooser->addSelfToVC(owner);
  ASSERT_TRUE(answered("addressmrv/getAddressList", 2));
  peers.productGateway.answer("addressmrv/getAddressList", savedAddresses(2));
  ASSERT_TRUE(networkWorks());
  ASSERT_TRUE(answered("addressmrv/getAddressList", 3));
  EXPECT_EQ(chooser->dataArr.size(), 3u);
  ASSERT_TRUE(networkWorks());
  EXPECT_EQ(calls("addressmrv/getAddressList").size(), 3u) << "listed: nothing to load again";
}

// The first request is held while a second is answered with two addresses. The held five-address
// reply is released last and must not replace the rows.
TEST_F(ChooserTest, OnlyTheLatestLoadDecidesTheRows) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList", savedAddresses(5));
  peers.productGateway.holdNext("addressmrv/getAddressList");
  chooser->addSelfToVC(owner);
  ASSERT_TRUE(repliesWaiting("addressmrv/getAddressList", 1));
  peers.productGateway.answer("addressmrv/getAddressList", savedAddresses(2));
  chooser->getAllAddress();
  ASSERT_TRUE(answered("addressmrv/getAddressList", 2));
  peers.productGateway.release("addressmrv/getAddressList");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(chooser->totalAddressCount(), 2);
  EXPECT_EQ(chooser->dataArr.size(), 3u);
}

TEST_F(ChooserTest, ThePositionRowIsCheckedInOrder) {
  struct Case {
    const char* name;
    std::string position;
    int32_t count;
    std::string areaName;
    std::optional<std::string> refusal;
  };
  // The checks run in order. An empty position refuses first, even at 20 addresses; then a count
  // of 20 gives kFull while 19 passes. An area name outside the served area, including an empty
  // one, gives kNotServed.
  const Case cases[] = {
      {"no position, even at 20", "", 20, "北京市-朝阳区", SendAddressRows::kNoPosition},
      {"20 addresses", "国贸大厦", 20, "北京市-朝阳区", SendAddressRows::kFull},
      {"19 addresses", "国贸大厦", 19, "北京市-朝阳区", std::nullopt},
      {"another city", "东方明珠", 0, "上海市-浦东新区", SendAddressRows::kNotServed},
      {"no area name", "国贸大厦", 0, "", SendAddressRows::kNotServed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendAddressRows::positionRowRefusal(Json{{"poi", c.position}}, c.count, c.areaName),
              c.refusal)
        << c.name;
  }
  // A numeric poi is not treated as a missing position.
  EXPECT_EQ(SendAddressRows::positionRowRefusal(Json{{"poi", 12}}, 0, "北京"), std::nullopt)
      << "a numeric place";

  signIn();
  show();
  // After a one-second advance the form is on top, marked as coming from the position, and the
  // chooser stays shown.
  ASSERT_TRUE(driver.selectRow(chooser->table(), {0, 0}));
  driver.advance(1);
  const auto form = std::dynamic_pointer_cast<NewAddressVC>(top());
  ASSERT_TRUE(form) << "the form opens from the position";
  EXPECT_TRUE(form->isFromGps);
  EXPECT_EQ(form->title(), "新建收货地址");
  EXPECT_TRUE(shown()) << "the chooser stays until the form reports an address";
}

TEST_F(ChooserTest, ChoosingASavedAddressMakesItCurrentAndCloses) {
  signIn();
  // The first address has no id. Choosing it closes the chooser, reloads the owner once, makes it
  // current and copies fullAddress into the manager's address.
  peers.productGateway.answer(
      "addressmrv/getAddressList",
      Json::array({Json{{"name", "张三"}, {"poi", "无号大厦"}, {"fullAddress", "朝阳区无号大厦"}},
                   Json{{"id", 301}, {"name", "李四"}, {"poi", "国贸大厦"}}}));
  show();
  ASSERT_TRUE(driver.selectRow(chooser->table(), {0, 1}));
  EXPECT_FALSE(shown());
  EXPECT_EQ(owner->reloads, 1);
  const auto current = AddressManager::sharedAddressManager().getCurrentAddressModel();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->poi, "无号大厦");
  EXPECT_EQ(AddressManager::sharedAddressManager().address, "朝阳区无号大厦");
  ASSERT_TRUE(answered("addressmrv/updateLastUsedTime"));
  // The last-used report goes out with an empty body, and its outcome is not shown as a message.
  EXPECT_EQ(calls("addressmrv/updateLastUsedTime").front().body, Json::object()) << "no id to send";
  EXPECT_EQ(message(), "") << "the report's outcome is not shown";

  show();
  // The second address's numeric id 301 is sent as the text "301".
  ASSERT_TRUE(driver.selectRow(chooser->table(), {0, 2}));
  ASSERT_TRUE(answered("addressmrv/updateLastUsedTime", 2));
  EXPECT_EQ(calls("addressmrv/updateLastUsedTime")[1].body, (Json{{"id", "301"}}));
}

TEST_F(ChooserTest, MustChooseModeKeepsTheChooserAndHidesTheCurrentMark) {
  signIn();
  show();
  // Finds the row's image view at x 13 and reports its image name, "none" for no image, or "no
  // icon" when the row has no such view.
  const auto icon = [&](int row) {
    const auto cell = chooser->table()->cellForRowAtIndexPath({0, row});
    for (const auto& part : cell->contentView()->subviews()) {
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(part);
          image && image->frame().minX() == 13) {
        return image->image() ? image->image()->name() : std::string("none");
      }
    }
    return std::string("no icon");
  };
  EXPECT_EQ(icon(1), "none");
  EXPECT_EQ(icon(2), "no icon");
  // While the chooser is in its first appearance, a tap outside its window shows kMustChoose and
  // keeps it shown. The three-second advance lets the message pass.
  ASSERT_TRUE(driver.tapAt({160, 500}));
  EXPECT_EQ(message(), SendAddressView::kMustChoose);
  EXPECT_TRUE(shown());
  driver.advance(3);

  // Once the first appearance is over, the current address shows its mark, and only a tap outside
  // the window closes the chooser.
  chooser->setIsFirstAppear(false);
  EXPECT_EQ(icon(1), "Main_Address_Current");
  ASSERT_TRUE(driver.tapAt({160, 30 + 284}));  // inside the window: nothing
  EXPECT_TRUE(shown());
  ASSERT_TRUE(driver.tapAt({160, 500}));
  EXPECT_FALSE(shown());
}

TEST_F(ChooserTest, NoLogLineCarriesThePositionOrTheAreaName) {
  // Worker threads log too: the recorder takes their lines under its lock.
  const LogRecorder log;
  signIn();
  show();
  // Switching to an area that is not served makes the position row refuse. Every recorded line is
  // then searched for the place, both coordinates, parts of the area name and the pin.
  AddressManager::sharedAddressManager().gpsAreaName = "上海市-浦东新区";
  ASSERT_TRUE(driver.selectRow(chooser->table(), {0, 0}));
  EXPECT_EQ(message(), SendAddressRows::kNotServed);
  for (const auto& line : log.lines()) {
    for (const char* secret : {"国贸大厦", "39.908823", "116.460556", "浦东", "上海", kUserPin}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace mirevo::testing
