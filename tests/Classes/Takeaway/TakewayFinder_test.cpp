// The restaurant finder: its reply flow, restaurant lists and chooser as
// tables, and the screen against the sample gateway's places.
#include "Classes/Takeaway/TakewayFinderRules.h"

#include <gtest/gtest.h>

#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "Classes/Takeaway/TakewayHomeCell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"

namespace mirevo::testing {
namespace {

using finder::AreaStep;

// Each case feeds one reply to finder::areaStep; together they pin down the routing rules. A reply
// with "address" detail and at least one area goes to the area list, whether or not it has a code.
// A code "1" refusal on the first try retries with the full address if there is address text, and
// does nothing without it. On the second try a refusal shows the placeholder. An empty area list
// on the first try also retries with the full address, even without address text. "restaurant"
// detail goes straight to the restaurants. An unknown detail, a missing detail or no reply at all
// does nothing.
TEST(FinderFlow, AreaRepliesLeadToTheNextStep) {
  struct Case {
    const char* reply;  // "" for none
    bool second;
    bool hasAddressText;
    AreaStep step;
  };
  const Case cases[] = {
      {R"({"code": 0, "detail": "address", "result": {"addressItems": [{"areaID": 1}], "cityId": 1}})", false, true,
       AreaStep::kAreas},
      {R"({"detail": "address", "result": {"addressItems": [{"areaID": 1}]}})", false, true, AreaStep::kAreas},
      {R"({"code": "1"})", false, true, AreaStep::kFullAddress},
      {R"({"code": "1"})", false, false, AreaStep::kNothing},
      {R"({"code": "1"})", true, true, AreaStep::kPlaceholder},
      {R"({"code": 0, "detail": "address", "result": {"addressItems": []}})", false, false, AreaStep::kFullAddress},
      {R"({"code": 0, "detail": "address", "result": {}})", true, true, AreaStep::kPlaceholder},
      {R"({"code": 0, "detail": "restaurant", "result": {}})", false, true, AreaStep::kRestaurants},
      {R"({"code": 0, "detail": "shops"})", false, true, AreaStep::kNothing},
      {R"({"code": 0})", true, true, AreaStep::kNothing},
      {"", false, true, AreaStep::kNothing},
      {"", true, true, AreaStep::kNothing},
  };
  for (const auto& c : cases) {
    // An empty reply text stands for no reply, so it is neither parsed nor pointed to, and
    // areaStep receives nullptr.
    const Json reply = *c.reply ? Json::parse(c.reply) : Json();
    EXPECT_EQ(finder::areaStep(*c.reply ? &reply : nullptr, c.second, c.hasAddressText), c.step)
        << c.reply << " second=" << c.second;
  }
  // cityId comes as the float 1.0 and the two areaIDs as a number and a string, so areaDic must
  // turn both into text: the second area gives cityID "1" and areaID "12".
  const Json areas = Json::parse(R"({"result": {"cityId": 1.0, "addressItems": [{"address": "A", "areaID": 11},
      {"address": "B", "areaID": "12"}]}})");
  const auto read = finder::areasOf(areas);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(finder::areaDic(*read[1]), (Json{{"cityID", "1"}, {"areaID", "12"}}));
  // A missing longitude or latitude yields no parameters at all; the place name alone is not
  // enough to ask.
  EXPECT_FALSE(finder::areaParams("", "39.9", "国贸"));
  EXPECT_FALSE(finder::areaParams("116.4", "", "国贸"));
  // The parameters keep this key order and always carry coordType "2" beside the place name.
  EXPECT_EQ(finder::areaParams("116.4", "39.9", "国贸")->dump(),
            R"({"longitude":"116.4","latitude":"39.9","coordType":"2","address":"国贸"})");
}

TEST(FinderFlow, RestaurantListsCarryTheListsValuesAndFilterByCategory) {
  // The list-level delayTime, freightPrice (sent as text "5"), cityId and areaId are copied onto
  // every restaurant record, turned into a number or text as the record needs. Category C has no
  // restaurants and so yields no record. Restaurant 2 is listed in both A and B and yields two
  // records.
  const Json reply = Json::parse(R"({"code": "0", "result": {"delayTime": 30, "freightPrice": "5", "cityId": 1,
      "areaId": 12, "restaurantCatagoryItems": [
        {"name": "A", "restaurantCatagoryID": 1, "restaurantItems": [{"restaurantID": 1, "name": "R1"},
                                                                     {"restaurantID": 2, "name": "R2"}]},
        {"name": "B", "restaurantCatagoryID": "2", "restaurantItems": [{"restaurantID": 2, "name": "R2"}]},
        {"name": "C", "restaurantCatagoryID": 3}]}})");
  const auto list = finder::restaurantListOf(&reply);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->records.size(), 3u);
  for (const auto& record : list->records) {
    EXPECT_EQ(record->delayTime, 30.0);
    EXPECT_EQ(record->freightPrice, 5.0);
    EXPECT_EQ(record->cityId, "1");
    EXPECT_EQ(record->areaId, "12");
  }
  // Records follow category order, so the third record is R2 under B.
  EXPECT_EQ(list->records[2]->categoryName, "B");
  // Category 0 means all records. Category 2 matches B even though B's ID is the text "2".
  // Category 3 has no records, so filtering by it gives an empty list.
  EXPECT_EQ(finder::filtered(list->records, 0).size(), 3u);
  const auto b = finder::filtered(list->records, 2);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->nameText(), "R2");
  EXPECT_TRUE(finder::filtered(list->records, 3).empty());
  // Without a per-head spend the line keeps its label and trailing space and adds no number.
  EXPECT_EQ(finder::restaurantLine(*b[0]), "B | 人均消费 ");

  // Each of these is rejected as no list: a non-zero code even with categories present, an empty
  // category list, and a reply without a result.
  for (const char* refused : {R"({"code": 1, "result": {"restaurantCatagoryItems": [{}]}})",
                              R"({"code": 0, "result": {"restaurantCatagoryItems": []}})", R"({"code": 0})"}) {
    const Json none = Json::parse(refused);
    EXPECT_FALSE(finder::restaurantListOf(&none)) << refused;
  }
  EXPECT_FALSE(finder::restaurantListOf(nullptr));
}

TEST(FinderFlow, ChooserButtonsGoThreeToARow) {
  // Five categories give six entries, because an all-restaurants entry with ID "0" is put first.
  const Json entries = finder::chooserEntries(Json::parse(R"([{"name": "A"}, {"name": "B"}, {"name": "C"},
                                                               {"name": "D"}, {"name": "E"}])"));
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0], (Json{{"name", "全部餐厅"}, {"restaurantCatagoryID", "0"}}));
  struct Case {
    size_t index;
    double width;
    ui::Rect frame;
  };
  // At width 320 a button is 76 by 31, the first sits at (30, 92), and columns and rows step by
  // size plus 15 (91 and 46). So index 2 is at x 212, and index 3 wraps to y 138. At width 375,
  // sizes and the left inset scale by 375/320: 89.0625 by 36.328125, starting at x 35.15625. Index
  // 5, row 1 and column 2, then lands at x 243.28125, y 143.328125. The top of 92 and the gap of
  // 15 stay unscaled.
  const Case cases[] = {
      {0, 320, {30, 92, 76, 31}},
      {2, 320, {30 + 2 * 91, 92, 76, 31}},
      {3, 320, {30, 92 + 46, 76, 31}},
      {5, 375, {static_cast<float>(375.0 * 30 / 320) + 2 * (375.0 * 76 / 320 + 15), 92 + 375.0 * 31 / 320 + 15,
                375.0 * 76 / 320, 375.0 * 31 / 320}},
  };
  for (const auto& c : cases) {
    const auto frame = finder::chooserButtonFrame(c.index, c.width);
    EXPECT_DOUBLE_EQ(frame.origin.x, c.frame.origin.x) << c.index;
    EXPECT_DOUBLE_EQ(frame.origin.y, c.frame.origin.y) << c.index;
    EXPECT_DOUBLE_EQ(frame.size.width, c.frame.size.width) << c.index;
    EXPECT_DOUBLE_EQ(frame.size.height, c.frame.size.height) << c.index;
  }
}

// The finder screen against the sample gateway, with a delivery address saved before each test.
class TakewayFinder : public TakeawayScreenTest {
 protected:
  void SetUp() override {
    TakeawayScreenTest::SetUp();
    deliverTo();
  }
  // Coordinates are written as std::to_string text, so 0 becomes "0.000000" rather than an empty
  // string.
  void placeAt(double latitude, double longitude, const char* place, const char* address) {
    auto& manager = AddressManager::sharedAddressManager();
    manager.latitude = std::to_string(latitude);
    manager.longitude = std::to_string(longitude);
    manager.poiAddress = place;
    manager.address = address;
  }
  // Waits until areaCalls more area requests have been answered after the push, then until the
  // loading dialog ends.
  std::shared_ptr<TakeWayHomeVC> openFinder(size_t areaCalls = 1) {
    const size_t before = calls("meishiovra/restaurant/getRestaurantListByLL").size();
    auto finder = std::make_shared<TakeWayHomeVC>(Json(), 0);
    push(finder);
    EXPECT_TRUE(answered("meishiovra/restaurant/getRestaurantListByLL", before + areaCalls));
    loadingEnds();
    return finder;
  }
  // Counts chooser views that hang directly on the key window; a chooser left behind by a popped
  // finder would show up here.
  static size_t choosersInWindow() {
    size_t count = 0;
    for (const auto& view : ui::Application::sharedApplication().keyWindow()->subviews()) {
      if (std::dynamic_pointer_cast<TakeCategoryView>(view)) ++count;
    }
    return count;
  }
};

// When the place has one serving area, the area reply already carries the restaurants. The finder
// opens in restaurant mode (type 1) and never asks for the list separately.
TEST_F(TakewayFinder, OneServingAreaListsItsRestaurantsAtOnce) {
  // A list that holds a restaurant twice, one without spending per head and
  // an empty category: shown as sent.
  useUnevenTakeawayList(peers);
  placeAt(sample::kSingleAreaLatitude, sample::kSingleAreaLongitude, "天安门", "北京东城区天安门");
  auto finder = openFinder();
  EXPECT_EQ(finder->type, 1);
  EXPECT_EQ(finder->title(), "外卖Ovra");
  EXPECT_EQ(finder->shownRestaurants().size(), 6u) << "a restaurant in two categories is two rows";
  EXPECT_TRUE(finder->navigationItem()->rightBarButtonItem());
  EXPECT_TRUE(driver.findByText("川湘菜 | 人均消费 35"));
  EXPECT_TRUE(driver.findByText("日料 | 人均消费 "));
  EXPECT_TRUE(calls("meishiovra/restaurant/getRestaurantList").empty());
}

// Each case replays one path of areaStep through the real screen and counts the area requests it
// sends.
TEST_F(TakewayFinder, ARefusedPlaceIsAskedAgainWithTheFullAddress) {
  struct Case {
    const char* what;
    double latitude;
    double longitude;
    bool firstRefused;  // by the service, once, where it would serve
    const char* address;
    size_t requests;
    size_t areas;
    bool placeholder;
  };
  const Case cases[] = {
      {"served the second time", sample::kGuomaoLatitude, sample::kGuomaoLongitude, true, "北京朝阳区国贸大厦A座", 2,
       3, false},
      {"no full address", 31.2397, 121.4998, false, "", 1, 0, false},
      {"served by no area", 31.2397, 121.4998, false, "上海浦东陆家嘴", 2, 0, true},
  };
  for (const auto& c : cases) {
    placeAt(c.latitude, c.longitude, "某小区", c.address);
    // The fault refuses the next area request once, so the retry is served normally.
    if (c.firstRefused) {
      injectTakeawayFault(peers, "meishiovra/restaurant/getRestaurantListByLL", TakeawayFault::CodeOne);
    }
    const size_t before = calls("meishiovra/restaurant/getRestaurantListByLL").size();
    auto finder = openFinder(c.requests);
    // Waiting for rest makes sure no third request follows the expected ones.
    ASSERT_TRUE(driver.waitForRest());
    const auto sent = bodies("meishiovra/restaurant/getRestaurantListByLL");
    EXPECT_EQ(sent.size() - before, c.requests) << c.what;
    if (c.requests == 2) {
      EXPECT_EQ(sent.back()["address"], c.address) << c.what;
    }
    EXPECT_EQ(finder->areas().size(), c.areas) << c.what;
    EXPECT_EQ(ui::Driver::isVisible(*finder->errorView()), c.placeholder) << c.what;
    // Returning to the home and letting a tick pass starts each case from a fresh finder.
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
}

TEST_F(TakewayFinder, WithoutCoordinatesItAsksNothingAndShowsThePlaceholder) {
  // placeAt would leave "0.000000" in latitude, so it is cleared to make the coordinate missing.
  placeAt(0, 0, "", "");
  AddressManager::sharedAddressManager().latitude.clear();
  auto finder = std::make_shared<TakeWayHomeVC>(Json(), 0);
  push(finder);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("meishiovra/restaurant/getRestaurantListByLL").empty());
  // No loading dialog may be left spinning when no request went out.
  EXPECT_FALSE(WaitDialog::sharedWaitDialog().isLoading());
  EXPECT_TRUE(ui::Driver::isVisible(*finder->errorView()));
}

TEST_F(TakewayFinder, TheChooserFiltersAndLeavesWithItsFinder) {
  // A list that holds a restaurant twice, one without spending per head and
  // an empty category: shown as sent.
  useUnevenTakeawayList(peers);
  placeAt(sample::kSingleAreaLatitude, sample::kSingleAreaLongitude, "天安门", "");
  auto finder = openFinder();
  ASSERT_EQ(run("tap %shai"), "ok");
  driver.advance(1);
  const auto& buttons = finder->categoryView()->buttons();
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_EQ(buttons[0]->titleForState(ui::kControlStateNormal), "全部餐厅");
  ASSERT_EQ(run("tap 粤菜"), "ok");
  driver.advance(1);
  EXPECT_EQ(finder->shownRestaurants().size(), 2u);
  // After a choice the chooser slides to the screen's bottom edge, out of sight.
  EXPECT_DOUBLE_EQ(finder->categoryView()->frame().origin.y, ui::Screen::main().bounds().height());

  // A category without restaurants empties the list; the next appearance loads it again.
  ASSERT_EQ(run("tap %shai"), "ok");
  driver.advance(1);
  ASSERT_EQ(run("tap 点心"), "ok");
  driver.advance(1);
  EXPECT_TRUE(finder->shownRestaurants().empty());
  // Pushing and popping another controller makes the finder appear again, which reloads the list.
  // This happens even though the first list came inside the area reply.
  auto other = std::make_shared<ui::ViewController>();
  push(other);
  homeStack()->popViewControllerAnimated(false);
  driver.settle();
  ASSERT_TRUE(answered("meishiovra/restaurant/getRestaurantList"));
  EXPECT_EQ(bodies("meishiovra/restaurant/getRestaurantList").back(),
            (Json{{"cityID", "1"}, {"areaID", std::to_string(sample::kSingleAreaId)}}))
      << "the list that came at once is asked for again";
  EXPECT_EQ(finder->shownRestaurants().size(), 6u);

  // Popping the finder takes its chooser out of the window.
  EXPECT_EQ(choosersInWindow(), 1u);
  // The test's own reference is dropped first; otherwise the popped finder, and with it its
  // chooser, would stay alive.
  finder.reset();
  homeStack()->popToRootViewControllerAnimated(false);
  driver.advance(1);
  EXPECT_EQ(choosersInWindow(), 0u);
}

// Five full visits from areas to restaurants to menu and back, checking that choosers do not pile
// up on the window across visits.
TEST_F(TakewayFinder, OnlyTheShownFinderKeepsAChooserOnTheWindow) {
  for (int visit = 0; visit < 5; ++visit) {
    // The home behind may settle the place anew between visits.
    placeAt(sample::kGuomaoLatitude, sample::kGuomaoLongitude, "国贸大厦", "北京朝阳区国贸大厦A座");
    auto areas = openFinder();
    ASSERT_EQ(areas->areas().size(), 3u) << "visit " << visit;
    EXPECT_LE(choosersInWindow(), 1u) << "areas, visit " << visit;
    const size_t listed = calls("meishiovra/restaurant/getRestaurantList").size();
    ASSERT_EQ(run("row 0 1"), "ok") << "visit " << visit;
    ASSERT_TRUE(answeredAfter("meishiovra/restaurant/getRestaurantList", listed)) << "visit " << visit;
    loadingEnds();
    EXPECT_EQ(choosersInWindow(), 1u) << "restaurants, visit " << visit;
    const size_t menus = calls("ovrameishi/address/foodlist").size();
    ASSERT_EQ(run("tap 川味小馆"), "ok") << "visit " << visit;
    ASSERT_TRUE(answeredAfter("ovrameishi/address/foodlist", menus)) << "visit " << visit;
    loadingEnds();
    EXPECT_EQ(choosersInWindow(), 0u) << "menu, visit " << visit;
    // Back through the restaurants, whose chooser still works, to the home.
    ASSERT_EQ(run("back"), "ok") << "visit " << visit;
    driver.advance(1);
    EXPECT_EQ(choosersInWindow(), 1u) << "restaurants again, visit " << visit;
    ASSERT_EQ(run("tap %shai"), "ok") << "visit " << visit;
    driver.advance(1);
    ASSERT_EQ(run("tap 粤菜"), "ok") << "visit " << visit;
    driver.advance(1);
    ASSERT_EQ(run("back"), "ok") << "visit " << visit;
    driver.advance(1);
    ASSERT_EQ(run("back"), "ok") << "visit " << visit;
    driver.advance(1);
  }
  EXPECT_EQ(choosersInWindow(), 0u);
}

}  // namespace
}  // namespace mirevo::testing
