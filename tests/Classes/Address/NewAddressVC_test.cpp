/*
 * Drives the address form inside the running app shell. Each test signs in as needed, pushes a
 * NewAddressVC onto the home stack with a form type (0 new, 2 with a preset house number, 3 edit),
 * and then types, taps and picks through the driver. Meanwhile the sample gateway answers the
 * region, suggestion and save calls. The fixture wraps the common gestures: typing after lowering
 * the keyboard, searching the street and waiting for one suggestion call per typed UTF-16 unit,
 * filling a valid form, and choosing a region on the picker panel. Held and released gateway
 * replies let tests order late answers against newer ones. Results are read from fields, alerts,
 * pushed screens, call bodies, notifications and recorded clicks.
 */
#include "Classes/Address/NewAddressVC.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Classes/Address/AddressMapVC.h"
#include "Classes/Address/AddressNotifications.h"
#include "Common/codec/Utf8.h"
#include "tests/Classes/Address/AddressTestSupport.h"

namespace mirevo::testing {
namespace {

class AddressFormTest : public AddressScreenTest {
 protected:
  // Type and model are set before the push, and the title follows the type: 3 gets the edit title,
  // every other type the new-address title.
  std::shared_ptr<NewAddressVC> open(int type = 0, std::shared_ptr<AddressModel> model = nullptr) {
    form = std::make_shared<NewAddressVC>();
    form->currentType = type;
    form->currentModel = std::move(model);
    form->setTitle(type == 3 ? "编辑收货地址" : "新建收货地址");
    push(form);
    return form;
  }
  // The view with that tag is cast to a text field, giving null if it is some other view.
  std::shared_ptr<ui::TextField> field(int tag) const {
    return std::dynamic_pointer_cast<ui::TextField>(form->view()->viewWithTag(tag));
  }
  // Taps the field as the user does (with the keyboard down, so that it
  // covers no row) and types.
  bool typeInto(int tag, const std::string& text) {
    // Only when another responder holds the keyboard. The half-second waits let the keyboard
    // report its height and then finish closing before this field is tapped.
    if (!field(tag)->isEditing() && ui::Responder::current()) {
      driver.advance(0.5);  // the keyboard has reported how high it came
      driver.dismissKeyboard();
      driver.advance(0.5);
    }
    return driver.type(field(tag), text);
  }
  // The height of the form's view.
  double height() const { return form->view()->bounds().height(); }
  // Types into the street and waits for its suggestions.
  void search(const std::string& text) {
    // Counted before typing, so the wait covers only this search's calls.
    const size_t before = calls("/address/getAvailableRegion").size();
    // The keyboard comes up before the user types.
    ASSERT_TRUE(typeInto(NewAddressVC::kStreetTag, ""));
    driver.advance(0.5);
    ASSERT_TRUE(typeInto(NewAddressVC::kStreetTag, text));
    // One search per typed character.
    ASSERT_TRUE(answered("/address/getAvailableRegion", before + codec::utf16Units(text).size()));
  }
  // Name, phone, region (北京-朝阳区 through the panel) and house number.
  void fillValidForm() {
    ASSERT_TRUE(typeInto(NewAddressVC::kNameTag, "张三"));
    // Set directly rather than typed, so the eleven-digit phone limit plays no part here.
    form->phoneTextField()->setText(sample::kPhone);
    chooseRegion();
    ASSERT_TRUE(typeInto(NewAddressVC::kHouseNumberTag, "A座1201"));
  }
  // A valid form whose street is 国贸大厦, picked from the suggestions.
  void fillWithPickedPlace() {
    fillValidForm();
    search("国贸");
    driver.advance(0.5);
    // The half-second advance before the row is selected lets the suggestion table finish
    // appearing.
    ASSERT_TRUE(driver.selectRow(form->suggestionTable(), {0, 0})) << driver.lastError();
  }
  void chooseRegion() {
    ASSERT_TRUE(driver.tap(form->view()->viewWithTag(NewAddressVC::kRegionButtonTag)));
    // The district column fills only once the first city's districts have been answered;
    // confirming earlier would write no district.
    ASSERT_TRUE(waitFor([&] { return form->pickerView()->numberOfRowsInComponent(1) > 0; }));
    driver.advance(1);
    ASSERT_TRUE(driver.tapText("确定"));
    driver.advance(1);
  }
  // Counts the map pickers anywhere on the home stack, not only on top.
  size_t pushedPickers() const {
    size_t n = 0;
    for (const auto& screen : homeStack()->viewControllers())
      n += std::dynamic_pointer_cast<AddressMapVC>(screen) != nullptr;
    return n;
  }

  std::shared_ptr<NewAddressVC> form;
};

// In edit mode every field comes from the model. The region label reads "city-county", and the
// form's currentCityID holds the model's countyId.
TEST_F(AddressFormTest, FieldsAreFilledByType) {
  signIn();
  AddressModel edited;
  edited.addressId = "7";
  edited.name = "张三";
  edited.mobile = "13912345678";
  edited.cityId = "1";
  edited.cityName = "北京";
  edited.countyId = "72";
  edited.countyName = "朝阳区";
  edited.poi = "国贸大厦";
  edited.addressDetail = "A座1201";
  edited.groupName = "公司";
  open(3, std::make_shared<AddressModel>(edited));
  EXPECT_EQ(form->nameTextField()->text(), "张三");
  EXPECT_EQ(form->phoneTextField()->text(), "13912345678");
  EXPECT_EQ(form->provinceLabel()->text(), "北京-朝阳区");
  EXPECT_EQ(form->countTextField()->text(), "国贸大厦");
  EXPECT_EQ(form->addressTextField()->text(), "A座1201");
  EXPECT_EQ(form->groupTextField()->text(), "公司");
  EXPECT_EQ(form->currentProvinceID, "1");
  EXPECT_EQ(form->currentCityID(), "72");
  EXPECT_FALSE(driver.findByText(NewAddressVC::kRegionPrompt))
      << "the prompt does not stand over the region";
  // 253 is the keyboard distance the form assumes before any keyboard has reported its height.
  EXPECT_DOUBLE_EQ(form->distanceKeyBoard(), 253);

  // A new form (type 0) then takes the signed-in account's phone. Type 2 instead shows
  // curAddressStr in the house-number field and leaves the phone empty.
  ASSERT_TRUE(driver.goBack());
  open(0);
  EXPECT_EQ(form->phoneTextField()->text(), sample::kPhone) << "the account's number";
  EXPECT_EQ(form->nameTextField()->text(), "");
  EXPECT_TRUE(driver.findByText(NewAddressVC::kRegionPrompt));

  ASSERT_TRUE(driver.goBack());
  form = std::make_shared<NewAddressVC>();
  form->currentType = 2;
  form->curAddressStr = "8层";
  push(form);
  EXPECT_EQ(form->addressTextField()->text(), "8层");
  EXPECT_EQ(form->phoneTextField()->text(), "");
}

// With isFromGps the form splits the device area name at the hyphen and looks up the district by
// name. An unknown district and a name without a district part both end in the no-service message.
// Only the latter makes no lookup.
TEST_F(AddressFormTest, DevicePositionPrefillLooksUpTheDistrict) {
  struct Case {
    const char* name;
    const char* areaName;
    std::string district;
    std::string districtId;
    bool asked;
    bool refused;
  };
  const Case cases[] = {
      {"a served district", "北京市-朝阳区", "朝阳区", "72", true, false},
      {"a district the server does not know", "北京市-密云区", "密云区", "", true, true},
      {"no district part", "北京市", "", "", false, true},
  };
  signIn();
  auto& manager = AddressManager::sharedAddressManager();
  manager.gpsAddress = "国贸大厦";
  for (const auto& c : cases) {
    peers.productGateway.clearCalls();
    manager.gpsAreaName = c.areaName;
    form = std::make_shared<NewAddressVC>();
    form->isFromGps = true;
    push(form);
    if (c.asked) {
      ASSERT_TRUE(answered("addressmrv/getAreaCode")) << c.name;
    }
    ASSERT_TRUE(waitForReplies()) << c.name;
    EXPECT_EQ(form->provinceLabel()->text(), c.areaName) << c.name;
    EXPECT_EQ(form->currentProvinceID, "1") << c.name;
    EXPECT_EQ(form->currentCityName(), c.district) << c.name;
    // value_or("?") separates an absent id from an empty one. Both refused cases expect an empty,
    // present id.
    EXPECT_EQ(form->currentCityID().value_or("?"), c.districtId) << c.name;
    EXPECT_EQ(form->countTextField()->text(), "国贸大厦") << c.name;
    EXPECT_EQ(calls("addressmrv/getAreaCode").empty(), !c.asked) << c.name;
    EXPECT_EQ(message() == NewAddressVC::kNoServiceMessage, c.refused) << c.name;
    // Every case starts again from the root, with the run loop advanced past the pop animation.
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(2);
  }
}

// The name field is limited to 12 by the rules' weight, i.e. six CJK characters. The seventh is
// cut as soon as it is committed.
TEST_F(AddressFormTest, TypingIsCutAtTheFieldsLimitOnceTheTextIsCommitted) {
  signIn();
  open(0);
  const auto name = field(NewAddressVC::kNameTag);
  ASSERT_TRUE(driver.type(name, "张三李四王五赵"));
  EXPECT_EQ(name->text(), "张三李四王五");

  ui::Keyboard::shared().inputLanguage = "zh-Hans";
  name->setText("张三李四王五");
  ASSERT_TRUE(driver.compose(name, "zhao"));
  // While pinyin is being composed the text may pass the limit. The cut happens only when the
  // composed character is committed.
  EXPECT_EQ(name->text(), "张三李四王五zhao") << "no cut while the pinyin is being composed";
  ASSERT_TRUE(driver.type(name, "赵"));
  EXPECT_EQ(name->text(), "张三李四王五") << "cut once committed";

  EXPECT_FALSE(form->isChangeCounty());
  ASSERT_TRUE(typeInto(NewAddressVC::kHouseNumberTag, "1"));
  // Typing a house number counts as a region change, which later sends an edit through the map
  // picker.
  EXPECT_TRUE(form->isChangeCounty());
  ASSERT_TRUE(typeInto(NewAddressVC::kGroupTag, "家庭地址家庭地址")) << driver.lastError();
  // The group tag keeps its first five CJK characters.
  EXPECT_EQ(field(NewAddressVC::kGroupTag)->text(), "家庭地址家");
}

TEST_F(AddressFormTest, TheEmojiKeyboardTypesAndDeletesNothing) {
  signIn();
  open(0);
  const auto name = field(NewAddressVC::kNameTag);
  ASSERT_TRUE(driver.type(name, "张"));
  ui::Keyboard::shared().inputLanguage = "emoji";
  ASSERT_TRUE(driver.type(name, "😀"));
  // An emoji typed from the emoji keyboard inserts nothing and shows the emoji message. A
  // following delete removes nothing either.
  EXPECT_EQ(message(), NewAddressVC::kEmojiMessage);
  ASSERT_TRUE(driver.deleteBackward(name));
  EXPECT_EQ(name->text(), "张");
}

TEST_F(AddressFormTest, APastedNumberLeavesItsDigitsAlone) {
  signIn();
  open(0);
  const auto phone = form->phoneTextField();
  phone->setText("");
  ASSERT_TRUE(driver.tap(phone));
  // A pasted number keeps only its digits. Once eleven digits are present, typing another is
  // refused.
  phone->insertText("139-1234-5678");
  EXPECT_EQ(phone->text(), "13912345678");
  EXPECT_TRUE(phone->inputAccessoryView()) << "the phone field has the keyboard bar";
  ASSERT_TRUE(driver.type(phone, "9"));
  EXPECT_EQ(phone->text(), "13912345678") << "eleven digits at most";
}

// The composition separator is stripped before sending, so "guo mao" is searched as "guomao"
// within region 北京. No account pin is attached to the call.
TEST_F(AddressFormTest, StreetSuggestionsListThePlacesAboveTheKeyboard) {
  signIn();
  open(0);
  ui::Keyboard::shared().inputLanguage = "zh-Hans";
  const auto street = field(NewAddressVC::kStreetTag);
  ASSERT_TRUE(driver.compose(street, "guo\u2006mao"));
  ASSERT_TRUE(answered("/address/getAvailableRegion"));
  const auto first = calls("/address/getAvailableRegion").front();
  EXPECT_EQ(first.raw.method, "POST");
  EXPECT_EQ(first.body, (Json{{"key", "guomao"}, {"region", "北京"}}));
  EXPECT_FALSE(first.field("mrvPin")) << "the suggestion service is no account service";

  street->setText("");
  ASSERT_TRUE(driver.type(street, "国贸"));
  ASSERT_TRUE(waitFor([&] { return form->places().size() == 2; }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_FALSE(form->suggestionTable()->isHidden());
  // The suggestion table fills the view minus 120 and minus the keyboard distance. It uses 253
  // here and the reported keyboard height later.
  EXPECT_DOUBLE_EQ(form->suggestionTable()->frame().height(), height() - 120 - 253)
      << "no keyboard has reported yet";
  // While suggestions are shown the background does not scroll; an empty list re-enables it.
  EXPECT_FALSE(form->scrollBackground()->scrollEnabled);
  EXPECT_TRUE(driver.findByText("请选择收货地址"));
  EXPECT_TRUE(driver.findByText("国贸商城"));

  driver.advance(1);  // the keyboard reports its height
  EXPECT_DOUBLE_EQ(form->distanceKeyBoard(), ui::Keyboard::kHeight);
  ASSERT_TRUE(driver.deleteBackward(street));
  // Four calls in all since the form opened: the composed search, one per typed character of "国贸",
  // and one for the deletion.
  ASSERT_TRUE(waitFor([&] {
    return form->places().size() == 2 && calls("/address/getAvailableRegion").size() == 4;
  }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_DOUBLE_EQ(form->suggestionTable()->frame().height(),
                   height() - 120 - ui::Keyboard::kHeight);
}

// A pick fills the street with the place's title and keeps its coordinates. It also clears and
// hides the list and lowers the keyboard, without a new search. Any later typing forgets the
// coordinates.
TEST_F(AddressFormTest, PickingAPlaceFillsTheStreetWithoutSearchingAgain) {
  signIn();
  open(0);
  search("国贸");
  ASSERT_TRUE(waitFor([&] { return form->places().size() == 2; }));
  const size_t searches = calls("/address/getAvailableRegion").size();
  driver.advance(0.5);
  ASSERT_TRUE(driver.selectRow(form->suggestionTable(), {0, 0})) << driver.lastError();
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(form->countTextField()->text(), "国贸大厦");
  EXPECT_TRUE(form->streetPoint().hasPickedPoint());
  EXPECT_EQ(form->streetPoint().lat, "39.908823");
  EXPECT_EQ(form->streetPoint().lng, "116.460556");
  EXPECT_TRUE(form->places().empty());
  EXPECT_TRUE(form->suggestionTable()->isHidden());
  EXPECT_FALSE(form->countTextField()->isFirstResponder());
  EXPECT_EQ(calls("/address/getAvailableRegion").size(), searches) << "a pick is no text change";

  ASSERT_TRUE(driver.type(form->countTextField(), "A"));
  EXPECT_FALSE(form->streetPoint().hasPickedPoint()) << "editing forgets the place";
  EXPECT_EQ(form->streetPoint().lng, "");
}

// The reply for "国" is held while "国贸" is answered at once. After the release, only the latest
// search may decide the list.
TEST_F(AddressFormTest, OnlyTheLatestSearchDecidesTheList) {
  signIn();
  open(0);
  // "国" answers late; "国贸" at once.
  peers.productGateway.on("/address/getAvailableRegion", [](const GatewayCall& call) {
    const std::string key = call.body ? call.body->value("key", "") : "";
    return ProductGatewayServer::envelope(
        0, "",
        Json::array({Json{{"title", key == "国" ? "迟到的地方" : "国贸大厦"},
                          {"location", {{"lat", 39.9}, {"lng", 116.4}}}}}));
  });
  // Only the next suggestion call is held; the following one is answered at once.
  peers.productGateway.holdNext("/address/getAvailableRegion");
  const auto street = field(NewAddressVC::kStreetTag);
  ASSERT_TRUE(driver.type(street, "国"));
  ASSERT_TRUE(repliesWaiting("/address/getAvailableRegion", 1));
  ASSERT_TRUE(driver.type(street, "贸"));
  ASSERT_TRUE(answered("/address/getAvailableRegion", 2));
  peers.productGateway.release("/address/getAvailableRegion");
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(form->places().size(), 1u);
  EXPECT_EQ(form->places().front()->title, "国贸大厦");

  // Cleared while a search runs: its late answer opens nothing.
  street->setText("");
  peers.productGateway.holdNext("/address/getAvailableRegion");
  ASSERT_TRUE(driver.type(street, "国"));
  ASSERT_TRUE(repliesWaiting("/address/getAvailableRegion", 1));
  // Deleting back to empty text while the "国" search is held; its released answer must neither
  // fill the list nor show the table.
  ASSERT_TRUE(driver.deleteBackward(street));
  peers.productGateway.release("/address/getAvailableRegion");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(form->places().empty());
  EXPECT_TRUE(form->suggestionTable()->isHidden());
}

// A search without places leaves the table with zero rows and lets the background scroll again.
TEST_F(AddressFormTest, ASearchWithoutPlacesLeavesNoRowToPick) {
  signIn();
  open(0);
  search("国贸");
  ASSERT_TRUE(waitFor([&] { return form->suggestionTable()->numberOfRowsInSection(0) == 2; }));
  ASSERT_TRUE(typeInto(NewAddressVC::kStreetTag, "x"));
  ASSERT_TRUE(waitFor([&] { return form->places().empty(); }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(form->suggestionTable()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(form->scrollBackground()->scrollEnabled);
}

// A failed status shows the server's own message. A reply that is not JSON shows the default fail
// message.
TEST_F(AddressFormTest, AFailedSearchShowsTheServersMessage) {
  signIn();
  open(0);
  peers.productGateway.answerRaw("/address/getAvailableRegion",
                                 ProductGatewayServer::envelope("1", "检索失败", nullptr));
  ASSERT_TRUE(typeInto(NewAddressVC::kStreetTag, "国"));
  ASSERT_TRUE(answered("/address/getAvailableRegion"));
  EXPECT_EQ(message(), "检索失败");
  peers.productGateway.answerRaw("/address/getAvailableRegion", Reply::text("<html>"));
  ASSERT_TRUE(typeInto(NewAddressVC::kStreetTag, "贸"));
  ASSERT_TRUE(answered("/address/getAvailableRegion", 2));
  EXPECT_EQ(message(), BaseViewController::kDefaultFailMessage);
}

// Opening the panel lowers the keyboard and raises the panel to 250 above the view's bottom, on
// the first province. Cancel moves it back to the view's height and writes nothing.
TEST_F(AddressFormTest, ThePanelOpensOnTheFirstCityAndConfirmWritesTheRegion) {
  signIn();
  open(0);
  ASSERT_TRUE(driver.tap(field(NewAddressVC::kNameTag)));
  ASSERT_TRUE(driver.tapText(NewAddressVC::kRegionPrompt));
  ASSERT_TRUE(waitFor([&] { return form->pickerView()->numberOfRowsInComponent(1) == 4; }));
  driver.advance(1);
  EXPECT_FALSE(ui::Responder::current()) << "the keyboard closes";
  EXPECT_DOUBLE_EQ(form->pickerBgView()->frame().minY(), height() - 250);
  EXPECT_EQ(form->pickerView()->selectedRowInComponent(0), 0);
  EXPECT_EQ(form->pickerView()->titleForRow(0, 0), "北京");

  ASSERT_TRUE(driver.selectPickerRow(form->pickerView(), 1, 1));
  ASSERT_TRUE(driver.tapText("取消"));
  driver.advance(1);
  EXPECT_EQ(form->provinceLabel()->text(), "");
  EXPECT_DOUBLE_EQ(form->pickerBgView()->frame().minY(), height());

  ASSERT_TRUE(driver.tap(form->view()->viewWithTag(NewAddressVC::kRegionButtonTag)));
  // Every opening of the panel fetches the first city's districts again, so this is the second
  // such call.
  ASSERT_TRUE(answered("addressmrv/getCountries", 2));
  driver.advance(1);
  ASSERT_TRUE(driver.selectPickerRow(form->pickerView(), 1, 1));
  ASSERT_TRUE(driver.tapText("确定"));
  driver.advance(1);
  EXPECT_EQ(form->provinceLabel()->text(), "北京-海淀区");
  EXPECT_EQ(form->currentProvinceID, "1");
  EXPECT_EQ(form->currentProvinceName(), "北京");
  // Confirming the second district writes "北京-海淀区", sets its id 2800, and marks the region as
  // changed.
  EXPECT_EQ(form->currentCityID(), "2800");
  EXPECT_EQ(form->currentCityName(), "海淀区");
  EXPECT_TRUE(form->isChangeCounty());
  EXPECT_FALSE(driver.findByText(NewAddressVC::kRegionPrompt));

  // Beginning to type closes the panel without changing the region.
  ASSERT_TRUE(driver.tap(form->view()->viewWithTag(NewAddressVC::kRegionButtonTag)));
  ASSERT_TRUE(answered("addressmrv/getCountries", 3));
  driver.advance(1);
  ASSERT_TRUE(driver.tap(field(NewAddressVC::kNameTag)));
  driver.advance(1);
  EXPECT_DOUBLE_EQ(form->pickerBgView()->frame().minY(), height());
  EXPECT_EQ(form->provinceLabel()->text(), "北京-海淀区");
}

// Only two cities are served. The districts of 北京 are held while those of 上海 come at once, so a
// late list for a city no longer selected must not replace the current column.
TEST_F(AddressFormTest, DistrictsOfACityNoLongerSelectedAreDropped) {
  signIn();
  open(0);
  peers.productGateway.answer("addressmrv/getCities",
                              Json::array({Json{{"areaCode", "1"}, {"areaName", "北京"}},
                                           Json{{"areaCode", "2"}, {"areaName", "上海"}}}));
  // 北京's districts come late; 上海's at once.
  peers.productGateway.on("addressmrv/getCountries", [](const GatewayCall& call) {
    const bool beijing = call.body && call.body->value("areaCode", "") == "1";
    Reply reply = ProductGatewayServer::envelope(
        "0", "",
        Json::array({Json{{"areaCode", beijing ? "72" : "310"},
                          {"areaName", beijing ? "朝阳区" : "浦东新区"}}}));
    return reply;
  });
  peers.productGateway.holdNext("addressmrv/getCountries");
  ASSERT_TRUE(driver.tapText(NewAddressVC::kRegionPrompt));
  ASSERT_TRUE(repliesWaiting("addressmrv/getCountries", 1));
  driver.advance(1);
  ASSERT_TRUE(driver.selectPickerRow(form->pickerView(), 0, 1));
  ASSERT_TRUE(answered("addressmrv/getCountries", 2));
  peers.productGateway.release("addressmrv/getCountries");
  ASSERT_TRUE(driver.waitForRest());  // 北京's late list arrives and is dropped
  EXPECT_EQ(form->pickerView()->titleForRow(0, 1), "浦东新区");
  ASSERT_TRUE(driver.tapText("确定"));
  driver.advance(1);
  EXPECT_EQ(form->provinceLabel()->text(), "上海-浦东新区");

  // A confirmation while the newly selected city's districts still load only closes.
  peers.productGateway.holdNext("addressmrv/getCountries");
  ASSERT_TRUE(driver.tap(form->view()->viewWithTag(NewAddressVC::kRegionButtonTag)));
  ASSERT_TRUE(repliesWaiting("addressmrv/getCountries", 1));
  driver.advance(1);
  ASSERT_TRUE(driver.tapText("确定"));
  driver.advance(1);
  EXPECT_EQ(form->provinceLabel()->text(), "上海-浦东新区");
  peers.productGateway.release("addressmrv/getCountries");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(form->provinceLabel()->text(), "上海-浦东新区");
}

// Without a sign-in the save sends no gateway call and shows no alert. It records only a click
// whose next page is LoginVC, and the form stays on top.
TEST_F(AddressFormTest, SavingWhileLoggedOutOnlyRecordsTheClick) {
  open(0);
  fillValidForm();
  form->countTextField()->setText("国贸大厦");
  peers.productGateway.clearCalls();
  ASSERT_TRUE(driver.tapText("保存"));
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(clicked("saveAddress", "LoginVC"));
  EXPECT_FALSE(driver.alert()) << alertMessage();
  EXPECT_TRUE(peers.productGateway.calls().empty());
  EXPECT_EQ(top(), form);
}

// The phone check fails before any request: an alert with no title and one 确定 button, and no add
// call.
TEST_F(AddressFormTest, AFailedCheckAlertsAndSendsNothing) {
  signIn();
  open(0);
  form->phoneTextField()->setText("12912345678");
  ASSERT_TRUE(typeInto(NewAddressVC::kNameTag, "张三"));
  ASSERT_TRUE(driver.tapText("保存"));
  const auto alert = driver.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "");
  EXPECT_EQ(alert->message, "请输入正确格式手机号");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_TRUE(calls("addressmrv/addAddress").empty());
}

TEST_F(AddressFormTest, ANewAddressWithAPickedPlaceIsAddedAtOnceAndMadeCurrent) {
  signIn();
  open(0);
  fillWithPickedPlace();
  std::vector<std::string> posted;
  std::shared_ptr<AddressModel> announced;
  auto& center = sys::NotificationCenter::defaultCenter();
  std::vector<sys::ScopedObserver> watching;
  for (const char* name : {kAddAddressSuccessNotification, kHomePageNewAddressNotification}) {
    watching.emplace_back(center, center.addObserver(name, [&](const sys::Notification& n) {
      posted.push_back(n.name);
      announced = std::any_cast<std::shared_ptr<AddressModel>>(n.object);
    }));
  }
  // The add is still running at the second tap, however fast the machine.
  peers.productGateway.hold("addressmrv/addAddress");
  ASSERT_TRUE(driver.tapText("保存"));
  ASSERT_TRUE(driver.tapText("保存")) << "a second tap while the add runs";
  ASSERT_TRUE(repliesWaiting("addressmrv/addAddress", 1));
  peers.productGateway.release("addressmrv/addAddress");
  ASSERT_TRUE(answered("addressmrv/addAddress"));
  ASSERT_TRUE(waitFor([&] { return posted.size() == 2; })) << "the add's reply is announced";
  EXPECT_EQ(calls("addressmrv/addAddress").size(), 1u);
  const Json sent = *calls("addressmrv/addAddress").front().body;
  EXPECT_EQ(sent["poi"], "国贸大厦");
  EXPECT_EQ(sent["longitude"], "116.460556");
  EXPECT_EQ(sent["countyId"], "72");
  EXPECT_EQ(sent["coordType"], "2");
  // Both notifications are posted in this order and carry the returned model. Its non-empty id
  // shows it came from the add's reply, and it becomes the current address.
  EXPECT_EQ(posted, (std::vector<std::string>{"AddAddressSuccess", "HomePageNewAddress"}));
  ASSERT_TRUE(announced);
  EXPECT_FALSE(announced->addressId.value_or("").empty());
  EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel(), announced);
  driver.advance(1);
  EXPECT_NE(top(), form) << "the opener shows again";
  EXPECT_TRUE(clicked("saveAddress", "AddressManagerVC"));
}

// A typed street has no coordinates, so saving opens the map picker in add mode with the built
// full address and no longitude. Coming back clears every field except the street.
TEST_F(AddressFormTest, ANewAddressWithoutAPlaceGoesToTheMapPickerAndComesBackReset) {
  signIn();
  open(0);
  fillValidForm();
  ASSERT_TRUE(typeInto(NewAddressVC::kStreetTag, "国贸大厦"));
  ASSERT_TRUE(waitForReplies());
  ASSERT_TRUE(driver.tapText("保存"));
  driver.advance(1);
  const auto picker = std::dynamic_pointer_cast<AddressMapVC>(top());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->mapType, AddressMapVC::kAdd);
  EXPECT_EQ(picker->curAddressStr, "朝阳区国贸大厦A座1201");
  EXPECT_FALSE(picker->currentModel->longitude);
  EXPECT_TRUE(clicked("saveAddress", "AddressMapVC"));
  EXPECT_TRUE(calls("addressmrv/addAddress").empty());

  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_EQ(top(), form);
  EXPECT_EQ(form->nameTextField()->text(), "");
  EXPECT_EQ(form->provinceLabel()->text(), "");
  EXPECT_EQ(form->addressTextField()->text(), "");
  EXPECT_EQ(form->countTextField()->text(), "国贸大厦") << "the street stays";
}

// A place picked without a location does not count as picked, so saving goes to the map picker
// rather than sending (0, 0).
TEST_F(AddressFormTest, APickedPlaceWithoutCoordinatesIsPlacedOnTheMap) {
  signIn();
  open(0);
  fillValidForm();
  peers.productGateway.answerRaw(
      "/address/getAvailableRegion",
      ProductGatewayServer::envelope(0, "", Json::array({Json{{"title", "无坐标大厦"}}})));
  search("无");
  ASSERT_TRUE(waitFor([&] { return form->places().size() == 1; }));
  driver.advance(0.5);
  ASSERT_TRUE(driver.selectRow(form->suggestionTable(), {0, 0})) << driver.lastError();
  EXPECT_FALSE(form->streetPoint().hasPickedPoint());
  ASSERT_TRUE(driver.tapText("保存"));
  driver.advance(1);
  const auto picker = std::dynamic_pointer_cast<AddressMapVC>(top());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->mapType, AddressMapVC::kAdd);
  EXPECT_FALSE(picker->currentModel->longitude) << "never sent at (0, 0)";
}

// An edit sends an update with the old id and coordinates only when nothing or just the tag
// changed, followed by the last-used-time call. A house number or street change goes to the map
// picker in update mode instead.
TEST_F(AddressFormTest, AnEditedAddressIsUpdatedAtOnceOrPlacedOnTheMapByWhatChanged) {
  signIn();
  const auto book = [&] {
    return peers.world.locked(
        [](Json& world) { return world["addressBooks"][kUserPin]["addresses"]; });
  };
  // Loads the sample book for the pin.
  AddressManager::sharedAddressManager().getAddressList(nullptr, nullptr, "POST", nullptr);
  ASSERT_TRUE(answered("addressmrv/getAddressList"));
  auto original = AddressModel::initWithJsonDictionary(book()[0]);

  struct Case {
    const char* name;
    int typedInto;  // the field typed into, 0 for none
    bool viaMap;
  };
  const Case cases[] = {
      {"nothing changed", 0, false},
      {"tag changed", NewAddressVC::kGroupTag, false},
      {"house number changed", NewAddressVC::kHouseNumberTag, true},
      {"street edited", NewAddressVC::kStreetTag, true},
  };
  for (const auto& c : cases) {
    peers.productGateway.clearCalls();
    open(3, std::make_shared<AddressModel>(*original));
    if (c.typedInto) {
      ASSERT_TRUE(typeInto(c.typedInto, "1")) << c.name;
    }
    ASSERT_TRUE(waitForReplies()) << c.name;
    ASSERT_TRUE(driver.tapText("保存")) << c.name;
    driver.advance(1);
    if (c.viaMap) {
      const auto picker = std::dynamic_pointer_cast<AddressMapVC>(top());
      ASSERT_TRUE(picker) << c.name;
      EXPECT_EQ(picker->mapType, AddressMapVC::kUpdate) << c.name;
      EXPECT_TRUE(calls("addressmrv/updateAddress").empty()) << c.name;
    } else {
      ASSERT_TRUE(answered("addressmrv/updateAddress")) << c.name;
      const Json sent = *calls("addressmrv/updateAddress").front().body;
      EXPECT_EQ(sent["id"], *original->addressId) << c.name;
      EXPECT_EQ(sent["longitude"], *original->longitude) << c.name << ": the old coordinates";
      ASSERT_TRUE(answered("addressmrv/updateLastUsedTime")) << c.name;
      EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel()->addressId,
                original->addressId);
      driver.advance(1);
      EXPECT_NE(top(), form) << c.name;
    }
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
  EXPECT_TRUE(clicked("updateAddress", "AddressManagerVC"));
}

// The failure alert carries the server's message under the title 失败. After it is dismissed the
// form is no longer blocked, so a second save sends a second add.
TEST_F(AddressFormTest, AFailedAddAlertsAndCanBeSavedAgain) {
  signIn();
  open(0);
  fillWithPickedPlace();
  peers.productGateway.answerRaw("addressmrv/addAddress",
                                 ProductGatewayServer::envelope("1", "地址重复", nullptr));
  ASSERT_TRUE(driver.tapText("保存"));
  ASSERT_TRUE(answered("addressmrv/addAddress"));
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "失败");
  EXPECT_EQ(alertMessage(), "地址重复");
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_FALSE(form->isBlock());
  ASSERT_TRUE(driver.tapText("保存"));
  ASSERT_TRUE(answered("addressmrv/addAddress", 2));
}

// The county popup asks for the children of the model's countyId. It shows them as list type 2,
// and a selected row hides it and records the index.
TEST_F(AddressFormTest, TheCountyPopupListsTheDistrictsCountiesAndReportsTheChoice) {
  signIn();
  auto edited = std::make_shared<AddressModel>();
  edited->countyId = "72";
  edited->cityName = "北京";
  edited->countyName = "朝阳区";
  open(3, edited);
  form->clickedCounty();
  ASSERT_TRUE(answered("address/getCountys"));
  EXPECT_EQ(calls("address/getCountys").front().body, (Json{{"parentId", "72"}}));
  auto& popup = SelectAddressManager::sharedSelectAddressManager();
  ASSERT_TRUE(popup.isShown());
  EXPECT_EQ(popup.addressType(), 2);
  EXPECT_EQ(popup.addressArray, (std::vector<std::string>{"建外街道", "呼家楼街道"}));
  EXPECT_TRUE(driver.findByText("请选择区县"));
  const auto table = driver.find<ui::TableView>();
  ASSERT_TRUE(table);
  ASSERT_TRUE(driver.selectRow(table, {0, 1}));
  EXPECT_FALSE(popup.isShown());
  EXPECT_EQ(popup.selectIndex(), 1);

  // The popup's answers for the other levels, rows outside the lists ignored.
  form->selectAddressWithType(1, 9);
  EXPECT_EQ(form->currentCityID(), "72");
}

}  // namespace
}  // namespace mirevo::testing
