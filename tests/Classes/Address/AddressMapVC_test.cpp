/*
 * Drives the map picker, AddressMapVC, on the UI driver against the gateway fakes and checks what
 * each of its modes does. The fixture sets mode, address and address text before pushing the
 * picker. The push sends a local/getLL lookup for that text, and its answer centres the map and
 * enables the confirm button. A pan or a tap on the button then leads to an add, an update, an
 * export or a delegate call. The tests observe these through recorded requests, notifications
 * caught by record, the navigation stack and the shared AddressManager.
 */
#include "Classes/Address/AddressMapVC.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Classes/Address/AddressManagerVC.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/NewAddressVC.h"
#include "tests/Classes/Address/AddressTestSupport.h"

namespace mirevo::testing {
namespace {

// Keeps each delegate report as a row of four doubles (the index, longitude, latitude, and 1.0 or
// 0.0 for current), so a test reads them by position.
class PointReceiver : public AddressMapVCDelegate {
 public:
  void addressMapLocationWithIndex(long index, double longitude, double latitude,
                                   bool current) override {
    points.push_back({static_cast<double>(index), longitude, latitude, current ? 1.0 : 0.0});
  }
  std::vector<std::vector<double>> points;
};

class MapPickerTest : public AddressScreenTest {
 protected:
  // Mode, model and text are set before the push because the push starts the getLL lookup. The
  // text goes into both the model's fullAddress and curAddressStr, and the lookup sends it as
  // address with an empty city. Each call replaces the fixture's picker, so in a loop only the
  // last one stays reachable.
  std::shared_ptr<AddressMapVC> open(int mode, const std::string& text = "朝阳区国贸大厦A座1201") {
    auto address = std::make_shared<AddressModel>();
    address->name = "张三";
    address->mobile = sample::kPhone;
    address->cityId = "1";
    address->countyId = "72";
    address->countyName = "朝阳区";
    address->poi = "国贸大厦";
    address->addressDetail = "A座1201";
    address->fullAddress = text;
    address->coord_type = "2";
    address->addressType = "1";
    picker = std::make_shared<AddressMapVC>();
    picker->mapType = mode;
    picker->currentModel = address;
    picker->curAddressStr = text;
    push(picker);
    return picker;
  }
  // Opens the picker and waits for the map to centre on the address.
  void openCentred(int mode) {
    open(mode);
    ASSERT_TRUE(answered("local/getLL"));
    driver.advance(0.5);
  }
  // Notes the address notifications into `names` while the observers live.
  [[nodiscard]] std::vector<sys::ScopedObserver> record(std::vector<std::string>& names) {
    // Each lambda holds names by reference, so the caller declares its vector before the returned
    // observers, as the tests here do, and the vector outlives them.
    std::vector<sys::ScopedObserver> observers;
    auto& center = sys::NotificationCenter::defaultCenter();
    for (const char* name : {kAddAddressSuccessNotification, kHomePageNewAddressNotification,
                             kImportQZSuccesNotification}) {
      observers.emplace_back(center, center.addObserver(name, [&names](const sys::Notification& n) {
        names.push_back(n.name);
      }));
    }
    return observers;
  }

  // Imports the maker account's 中关村 address through the picker.
  void importMakersAddress(std::vector<std::string>& posted) {
    // The observers start after the centring and end when this helper returns, so posted holds
    // only what is posted between the tap and that return.
    std::vector<sys::ScopedObserver> watching;
    picker = std::make_shared<AddressMapVC>();
    picker->mapType = AddressMapVC::kImport;
    // Only an id and region ids are given; the place name comes later from the local/getAddress
    // lookup, which the first import test sees sent with coord_type 5 and written into the model's
    // poi.
    picker->currentModel = AddressModel::initWithJsonDictionary(
        Json{{"id", 501}, {"cityId", "1"}, {"countyId", "2800"}});
    picker->curAddressStr = "海淀区中关村广场8层";
    push(picker);
    ASSERT_TRUE(answered("local/getLL"));
    driver.advance(0.5);
    watching = record(posted);
    ASSERT_TRUE(driver.tapText("以此位置收货"));
    ASSERT_TRUE(answered("addressmrv/exportAddress"));
  }

  std::shared_ptr<AddressMapVC> picker;
};

// Mode 300 gives the import title, 301 to 304 the shared title, and 305 an empty title with no
// touch-up action; the screen title is the same for all.
TEST_F(MapPickerTest, TheModeGivesTheButtonItsTitle) {
  signIn();
  struct Case {
    int mode;
    std::string title;
  };
  for (const auto& c : {Case{300, "以此位置收货"}, Case{301, "就是这里"}, Case{302, "就是这里"},
                        Case{303, "就是这里"}, Case{304, "就是这里"}, Case{305, ""}}) {
    open(c.mode);
    EXPECT_EQ(picker->hereiamBtn()->currentTitle(), c.title) << c.mode;
    EXPECT_EQ(picker->hereiamBtn()->actionCount(ui::kControlEventTouchUpInside),
              c.title.empty() ? 0u : 1u);
    EXPECT_EQ(picker->title(), "地图");
    EXPECT_TRUE(ui::Driver::isVisible(*picker->hereiamBtn())) << "within the screen's view";
    homeStack()->popToRootViewControllerAnimated(false);
    driver.settle();
  }
  // After the loop picker is the one opened in mode 305, so only its width is checked.
  EXPECT_DOUBLE_EQ(picker->hereiamBtn()->width(), 320 - 20);
}

TEST_F(MapPickerTest, TheMapCentresOnTheAddressAndTheButtonWaitsForItsFirstReport) {
  signIn();
  // Held on the wire: a reply that came back while the push settled would
  // enable the button before it could be read.
  peers.productGateway.hold("local/getLL");
  open(AddressMapVC::kAdd);
  ASSERT_TRUE(repliesWaiting("local/getLL", 1));
  driver.settle();
  EXPECT_FALSE(picker->hereiamBtn()->isEnabled())
      << "nothing to confirm before the map reports a point";
  const auto call = calls("local/getLL").front();
  // The lookup carries the address text and an empty city, not the model's cityId.
  EXPECT_EQ(call.body, (Json{{"city", ""}, {"address", "朝阳区国贸大厦A座1201"}}));
  peers.productGateway.release("local/getLL");
  ASSERT_TRUE(waitFor([&] { return picker->hasUpdateUserLocation; }));
  driver.settle();
  const auto region = picker->mapView->region();
  EXPECT_DOUBLE_EQ(region.center.latitude, sample::kGuomaoLatitude);
  EXPECT_DOUBLE_EQ(region.center.longitude, sample::kGuomaoLongitude);
  EXPECT_DOUBLE_EQ(region.span.latitudeDelta, 0.025);
  EXPECT_TRUE(picker->hasUpdateUserLocation);
  EXPECT_TRUE(picker->hereiamBtn()->isEnabled());
  EXPECT_DOUBLE_EQ(picker->currentCoordinate().latitude, sample::kGuomaoLatitude);
  EXPECT_DOUBLE_EQ(picker->greenPin->bottom(), picker->mapView->frame().midY() - 5)
      << "the pin points at the centre";
  EXPECT_DOUBLE_EQ(picker->greenPin->center().x, picker->mapView->frame().midX());
  EXPECT_TRUE(picker->mapView->overlays().empty()) << "the demo overlays are made, never added";
  EXPECT_TRUE(picker->mapView->annotations().empty());
  EXPECT_EQ(picker->overlays.size(), 3u);
  ASSERT_EQ(picker->annotations.size(), 3u);
  EXPECT_EQ(picker->annotations[1]->title(), "Green");
  // The subtitle prints latitude then longitude, six decimals each, inside braces.
  EXPECT_EQ(picker->annotations[1]->subtitle(), "{39.909698, 116.296248}");
}

// These replies must not centre the map: a text latitude, a null location and a code-1 refusal,
// the last also showing its message.
TEST_F(MapPickerTest, ALocationWithoutNumbersOrAFailureCentresNothing) {
  signIn();
  struct Case {
    const char* name;
    Reply reply;
    std::string message;
  };
  const Case cases[] = {
      {"text coordinates",
       ProductGatewayServer::envelope("0", "",
                                      Json{{"location", {{"lat", "north"}, {"lng", 116.4}}}}),
       ""},
      {"null location", ProductGatewayServer::envelope("0", "", Json{{"location", nullptr}}), ""},
      {"code 1", ProductGatewayServer::envelope("1", "无法定位", nullptr), "无法定位"},
  };
  for (const auto& c : cases) {
    // Clearing the calls keeps the previous round's getLL call from satisfying this round's wait.
    peers.productGateway.clearCalls();
    peers.productGateway.answerRaw("local/getLL", c.reply);
    open(AddressMapVC::kAdd);
    // Read before the reply is handled, so the later comparison shows the region never moved.
    const auto initial = picker->mapView->region();
    ASSERT_TRUE(answered("local/getLL")) << c.name;
    EXPECT_EQ(picker->mapView->region(), initial) << c.name;
    EXPECT_FALSE(picker->hasUpdateUserLocation) << c.name;
    EXPECT_FALSE(picker->hereiamBtn()->isEnabled()) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(message(), c.message);
    }
    driver.advance(3);  // the message goes
    // A pan reports a point, and the user may confirm it.
    ASSERT_TRUE(driver.swipe(picker->mapView, {160, 250}, {100, 250})) << driver.lastError();
    EXPECT_TRUE(picker->hereiamBtn()->isEnabled()) << c.name;
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(2);
  }
}

// moveMapTimes counts region changes, centring being the first. The second change leaves the pin
// alone. From the third on, the pin hops 15 points up and is back at rest within a second, without
// any place lookup.
TEST_F(MapPickerTest, ThePinDropsBackFromTheThirdRegionChangeOn) {
  signIn();
  openCentred(AddressMapVC::kAdd);  // the first region change
  const ui::Point rest = picker->greenPin->center();
  ASSERT_TRUE(driver.swipe(picker->mapView, {160, 250}, {140, 250}));
  EXPECT_EQ(picker->moveMapTimes, 2);
  driver.advance(0.1);
  EXPECT_EQ(picker->greenPin->center(), rest) << "the second change does not move the pin";
  ASSERT_TRUE(driver.swipe(picker->mapView, {160, 250}, {140, 250}));
  EXPECT_EQ(picker->moveMapTimes, 3);
  driver.advance(0.1);
  EXPECT_DOUBLE_EQ(picker->greenPin->center().y, rest.y - 15);
  driver.advance(1);
  EXPECT_EQ(picker->greenPin->center(), rest);
  EXPECT_TRUE(calls("local/getAddress").empty()) << "panning sends nothing";
}

// The form under the picker goes too. Confirming in add mode disables the button, sends addAddress
// with the panned point, pops to the root and makes the picker's model current with its new id.
TEST_F(MapPickerTest, AnAddedAddressLeavesWithItsFormAndBecomesCurrent) {
  signIn();
  auto form = std::make_shared<NewAddressVC>();
  push(form);
  openCentred(AddressMapVC::kAdd);
  ASSERT_TRUE(driver.swipe(picker->mapView, {160, 250}, {100, 250}));
  const auto point = picker->mapView->centerCoordinate();
  std::vector<std::string> posted;
  const auto watching = record(posted);
  ASSERT_TRUE(driver.tapText("就是这里")) << driver.lastError();
  EXPECT_FALSE(picker->hereiamBtn()->isEnabled());
  ASSERT_TRUE(answered("addressmrv/addAddress"));
  const Json sent = *calls("addressmrv/addAddress").front().body;
  // The longitude goes out as printf %f text with six decimals, so the expectation is printed the
  // same way; 116.296248 would be sent as "116.296248".
  char longitude[32];
  std::snprintf(longitude, sizeof longitude, "%f", point.longitude);
  EXPECT_EQ(sent["longitude"], longitude);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "the picker and the form are gone";
  EXPECT_EQ(posted, (std::vector<std::string>{"AddAddressSuccess", "HomePageNewAddress"}));
  auto& manager = AddressManager::sharedAddressManager();
  EXPECT_EQ(manager.getCurrentAddressModel(), picker->currentModel);
  EXPECT_FALSE(picker->currentModel->addressId.value_or("").empty());
  EXPECT_EQ(manager.address, "朝阳区国贸大厦A座1201");
  EXPECT_TRUE(clicked("saveQzAddress", "AddressManagerVC"));
}

// The list is loaded so the world holds the user's first address; dump() gives its id as JSON
// text, which becomes both the model's id and the expected id of the update.
TEST_F(MapPickerTest, AnUpdatedAddressLeavesWithItsForm) {
  signIn();
  AddressManager::sharedAddressManager().getAddressList(nullptr, nullptr, "POST", nullptr);
  ASSERT_TRUE(answered("addressmrv/getAddressList"));
  const std::string id = peers.world.locked(
      [](Json& world) { return world["addressBooks"][kUserPin]["addresses"][0]["id"].dump(); });
  push(std::make_shared<NewAddressVC>());
  openCentred(AddressMapVC::kUpdate);
  // Written after the centring yet sent, so the picker reads the model when confirming.
  picker->currentModel->addressId = id;
  std::vector<std::string> posted;
  const auto watching = record(posted);
  ASSERT_TRUE(driver.tapText("就是这里"));
  ASSERT_TRUE(answered("addressmrv/updateAddress"));
  EXPECT_EQ((*calls("addressmrv/updateAddress").front().body)["id"], id);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
  EXPECT_EQ(posted, (std::vector<std::string>{"AddAddressSuccess", "HomePageNewAddress"}));
  EXPECT_EQ(picker->currentModel->addressId, id);
}

// kAddToRoot pops to the root as well, but posts nothing and makes nothing current; the model
// still gets the new id.
TEST_F(MapPickerTest, AnAdditionForTheRootOfTheStackChangesNothingCurrent) {
  signIn();
  push(std::make_shared<NewAddressVC>());
  openCentred(AddressMapVC::kAddToRoot);
  std::vector<std::string> posted;
  const auto watching = record(posted);
  ASSERT_TRUE(driver.tapText("就是这里"));
  ASSERT_TRUE(answered("addressmrv/addAddress"));
  driver.advance(1);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
  EXPECT_TRUE(posted.empty());
  EXPECT_FALSE(AddressManager::sharedAddressManager().getCurrentAddressModel());
  EXPECT_FALSE(picker->currentModel->addressId.value_or("").empty());
}

// A code-1 refusal shows its message, re-enables the button and keeps the picker on top, with the
// point already written into the model.
TEST_F(MapPickerTest, AFailedConfirmationLetsTheUserTryAgain) {
  signIn();
  openCentred(AddressMapVC::kAdd);
  peers.productGateway.answerRaw("addressmrv/addAddress",
                                 ProductGatewayServer::envelope("1", "保存失败", nullptr));
  ASSERT_TRUE(driver.tapText("就是这里"));
  ASSERT_TRUE(answered("addressmrv/addAddress"));
  EXPECT_EQ(message(), "保存失败");
  EXPECT_TRUE(picker->hereiamBtn()->isEnabled());
  EXPECT_EQ(top(), picker);
  EXPECT_TRUE(picker->currentModel->longitude) << "the point written stays";

  // A reply that is not JSON shows the default failure message, as there is no server text to
  // show.
  peers.productGateway.answerRaw("addressmrv/addAddress", Reply::text("not json"));
  driver.advance(3);  // the message goes
  ASSERT_TRUE(driver.tapText("就是这里"));
  ASSERT_TRUE(answered("addressmrv/addAddress", 2));
  EXPECT_EQ(message(), BaseViewController::kDefaultFailMessage);
}

// signIn(true) signs in the maker account whose pin the export carries. With the list below, the
// import pops back to it by 0.2 s and posts the import notification; the success message appears
// only some 0.6 s later.
TEST_F(MapPickerTest, AnImportReturnsToTheAddressListWhichSaysSo) {
  signIn(true);
  auto list = std::make_shared<AddressManagerVC>();
  push(list);
  std::vector<std::string> posted;
  importMakersAddress(posted);
  const auto& address = picker->currentModel;
  const auto place = calls("local/getAddress").front();
  EXPECT_EQ(place.body->value("coord_type", ""), "5");
  EXPECT_EQ(address->poi, "中关村广场");
  const Json exported = *calls("addressmrv/exportAddress").front().body;
  EXPECT_EQ(exported["groupName"], "Korvo地址");
  EXPECT_EQ(exported["pin"], sample::kMakerPin);
  EXPECT_EQ(exported["poi"], "中关村广场");
  driver.advance(0.2);
  EXPECT_EQ(top(), list);
  EXPECT_EQ(posted, (std::vector<std::string>{"importQZSucces"}));
  driver.advance(0.6);
  EXPECT_EQ(message(), "导入Korvo地址成功");
}

// Without a list below, the import goes home, shows its message at once, posts nothing and logs
// the same saveQzAddress click.
TEST_F(MapPickerTest, AnImportFromElsewhereGoesHomeAndSaysSo) {
  signIn(true);
  std::vector<std::string> posted;
  importMakersAddress(posted);
  EXPECT_EQ(message(), "导入Korvo地址成功");
  driver.advance(1);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
  EXPECT_TRUE(posted.empty()) << "no list is there to hear it";
  EXPECT_TRUE(clicked("saveQzAddress", "AddressManagerVC"));
}

TEST_F(MapPickerTest, TheDelegateModeHandsOverThePointAndStays) {
  signIn();
  auto receiver = std::make_shared<PointReceiver>();
  open(AddressMapVC::kDelegate);
  // Set after the push yet used at the tap, so delegate and index are read only when confirming.
  picker->delegate = receiver;
  picker->currentIndex = 4;
  ASSERT_TRUE(answered("local/getLL"));
  driver.advance(0.5);
  ASSERT_TRUE(driver.tapText("就是这里"));
  ASSERT_EQ(receiver->points.size(), 1u);
  EXPECT_EQ(receiver->points[0][0], 4);
  EXPECT_DOUBLE_EQ(receiver->points[0][1], sample::kGuomaoLongitude);
  EXPECT_DOUBLE_EQ(receiver->points[0][2], sample::kGuomaoLatitude);
  // The button stays off after the handover, unlike after a failed add, where it comes back on.
  EXPECT_FALSE(picker->hereiamBtn()->isEnabled());
  ASSERT_TRUE(driver.swipe(picker->mapView, {160, 250}, {100, 250}));
  EXPECT_FALSE(picker->hereiamBtn()->isEnabled())
      << "a pan does not re-arm a finished confirmation";
  EXPECT_EQ(top(), picker);
}

}  // namespace
}  // namespace mirevo::testing
