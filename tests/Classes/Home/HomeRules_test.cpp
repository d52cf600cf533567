// The home's rules as pure functions: the start-up decision, the geocoder
// reader, the data service's completions and parameters, the sections, the
// paging and the header's states.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Classes/App/GeocoderReply.h"
#include "Classes/Home/FirstStartApp.h"
#include "Classes/Home/HomeManager.h"
#include "Classes/Home/HomeSections.h"
#include "Classes/Home/Nav.h"

namespace mirevo {
namespace {

// Each case gives the decision's type, its result text and what it writes as the location. Found,
// logged out gives 1. Found, logged in and not first keeps the last-used place even when it is
// empty. On a first decision, a distance under 600 keeps the last place, while exactly 600 or
// infinity asks ("nowOrLast") and writes nothing. Not found and logged out gives 99.
TEST(StartDecision, FollowsFoundLoginFirstDecisionAndTheSixHundredMetreRule) {
  struct Case {
    bool found, loggedIn, isFirst;
    const char* lastAddress;
    double distance;
    StartDecision expected;
  };
  using W = LocationWrite;
  const Case cases[] = {
      {true, false, true, "国贸大厦", 10, {1, "nowPlace", W::DevicePosition}},
      {true, true, false, "国贸大厦", 5000, {3, "lastPlace", W::LastUsed}},
      // Kept: a later decision keeps the last-used place even when there is none.
      {true, true, false, "", 5000, {3, "lastPlace", W::LastUsed}},
      {true, true, true, "", 10, {2, "nowPlace", W::DevicePosition}},
      {true, true, true, "国贸大厦", 599.9, {3, "lastPlace", W::LastUsed}},
      {true, true, true, "国贸大厦", 600.0, {2, "nowOrLast", W::None}},
      {true, true, true, "国贸大厦", std::numeric_limits<double>::infinity(), {2, "nowOrLast", W::None}},
      {false, false, true, "国贸大厦", 10, {99, "default", W::Cleared}},
      {false, true, true, "", 10, {2, "default", W::Cleared}},
      {false, true, false, "国贸大厦", 10, {3, "lastPlace", W::LastUsed}},
  };
  for (const auto& c : cases) {
    // Counts calls to the distance meter. The decision may measure lazily, but never more than
    // once.
    int measured = 0;
    const auto decision = startDecision(c.found, c.loggedIn, c.isFirst, c.lastAddress, [&] {
      ++measured;
      return c.distance;
    });
    EXPECT_EQ(decision, c.expected) << c.found << c.loggedIn << c.isFirst << " " << c.lastAddress << " " << c.distance;
    EXPECT_LE(measured, 1);
  }
}

// The string entry is skipped. With 甲 and 乙 both at 600 m and 丙 at 700 m, the later of the tied
// pair, 乙, wins. Here exactly 600 counts as within, while startDecision treats 600 as too far.
TEST(CompareAddress, TheNearestSavedAddressWithinSixHundredMetresLaterOnesWinningTies) {
  const Json reply{{"code", "0"},
                   {"result", Json::array({Json{{"poi", "甲"}, {"longitude", "1"}, {"latitude", "1"}},
                                           "not an address",
                                           Json{{"poi", "乙"}, {"longitude", "2"}, {"latitude", "2"}},
                                           Json{{"poi", "丙"}, {"longitude", "3"}, {"latitude", "3"}}})}};
  const DistanceMeter byLongitude = [](double lon, double) { return lon == 3 ? 700.0 : 600.0; };
  // The third argument gives the distance to the last-used place and the fourth measures each
  // saved address by longitude and latitude.
  const auto choice = compareAddressChoice(&reply, "", [] { return 0.0; }, byLongitude);
  EXPECT_EQ(choice.type, 2);
  EXPECT_EQ(choice.info["result"]["poi"], "乙");
  // A chosen address whose poi equals the last-used text is written as the last-used place.
  EXPECT_EQ(compareAddressChoice(&reply, "乙", [] { return 0.0; }, byLongitude).write, LocationWrite::LastUsed);
  const DistanceMeter far = [](double, double) { return 601.0; };
  // With every saved address beyond 600 m, the result asks the user ("isHere?").
  EXPECT_EQ(compareAddressChoice(&reply, "甲", [] { return 0.0; }, far).info["result"], "isHere?");
  // With no reply, the last-used distance alone decides: 599 m keeps "lastPlace". An empty
  // last-used text (next line) falls back to the device position.
  EXPECT_EQ(compareAddressChoice(nullptr, "甲", [] { return 599.0; }, far).info["result"], "lastPlace");
  EXPECT_EQ(compareAddressChoice(nullptr, "", [] { return 0.0; }, far).write, LocationWrite::DevicePosition);
}

TEST(GeocoderReader, ReadsStatusPlaceAndArea) {
  struct Case {
    const char* name;
    const char* body;
    GeocoderReading expected;
  };
  // A landmark_l2 that has no title beats "recommend" and reads as unreadable. A missing
  // address_component makes both halves of the area "city-district" unreadable. The status may be
  // "0" or 0, and anything else, a non-object, or non-JSON reads as not accepted.
  const Case cases[] = {
      {"landmark wins",
       R"({"status":"0","result":{"address":"北京市朝阳区","address_reference":{"landmark_l2":{"title":"国贸大厦"}},
           "formatted_addresses":{"recommend":"建国门外"},"address_component":{"city":"北京市","district":"朝阳区"}}})",
       {true, "国贸大厦", "北京市-朝阳区"}},
      {"status as a number",
       R"({"status":0,"result":{"address":"x","formatted_addresses":{"recommend":"SOHO现代城"},
           "address_component":{"city":"北京市","district":"朝阳区"}}})",
       {true, "SOHO现代城", "北京市-朝阳区"}},
      {"a landmark without a title", R"({"status":"0","result":{"address":"x","address_reference":{"landmark_l2":1},
           "formatted_addresses":{"recommend":"r"}}})",
       {true, kUnreadablePlace, std::string(kUnreadablePlace) + "-" + kUnreadablePlace}},
      {"no district", R"({"status":"0","result":{"address":"x","formatted_addresses":{"recommend":12.5},
           "address_component":{"city":"北京市"}}})",
       {true, "12.5", std::string("北京市-") + kUnreadablePlace}},
      {"empty address", R"({"status":"0","result":{"address":""}})", {true, std::nullopt, std::nullopt}},
      {"status 1", R"({"status":1,"result":{"address":"x"}})", {false, std::nullopt, std::nullopt}},
      {"no status", R"({"result":{"address":"x"}})", {false, std::nullopt, std::nullopt}},
      {"null status", R"({"status":null})", {false, std::nullopt, std::nullopt}},
      {"an array", R"([0])", {false, std::nullopt, std::nullopt}},
      {"no JSON", "<html>", {false, std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) EXPECT_EQ(readGeocoderReplyText(c.body), c.expected) << c.name;
}

// A float printed with six decimals shows its rounding: 39.9F becomes 39.900002. The latitude
// comes before the longitude.
TEST(GeocoderReader, TheLocationIsLatitudeFirstInSinglePrecision) {
  EXPECT_EQ(geocoderLocationText(39.9F, 116.4F), "39.900002,116.400002");
}

TEST(HomeCompletion, SaysWhetherAReplyCameAndHandsItOnlyWhenAccepted) {
  const sys::Error broken{"NSURLErrorDomain", -1001, "timed out"};
  const Json refused{{"code", "1"}, {"msg", "x"}};
  const Json accepted{{"code", 0}, {"msg", "ok"}, {"result", Json::array()}};
  const Json acceptedBare{{"code", "0"}};
  const Json list = Json::array();
  struct Case {
    const char* name;
    // A plain function pointer lets the three completions share one table.
    HomeReply (*rule)(const sys::Error*, const Json*);
    const sys::Error* error;
    const Json* reply;
    HomeReply expected;
  };
  const Json noData{{"result", "noData"}};
  const Json fail{{"result", "fail"}};
  // A transport error reports false with the error's text, and a non-dictionary reports false with
  // a fixed message. A refusal still counts as a reply but hands no data, except that the
  // last-used rule hands {"result":"noData"}. The address-list rule reports false and "fail" in
  // each case here, handing the reply only when it is accepted.
  const Case cases[] = {
      {"transport", homeDataCompletion, &broken, nullptr, {false, "timed out", std::nullopt}},
      {"no dictionary", homeDataCompletion, nullptr, &list, {false, "网络故障", std::nullopt}},
      {"refused", homeDataCompletion, nullptr, &refused, {true, "x", std::nullopt}},
      {"accepted, code as a number", homeDataCompletion, nullptr, &accepted, {true, "ok", accepted}},
      {"last used refused", lastUsedAddressCompletion, nullptr, &refused, {true, "x", noData}},
      {"last used without result", lastUsedAddressCompletion, nullptr, &acceptedBare, {true, std::nullopt, noData}},
      {"last used", lastUsedAddressCompletion, nullptr, &accepted, {true, "ok", accepted}},
      {"last used transport", lastUsedAddressCompletion, &broken, nullptr, {false, "timed out", std::nullopt}},
      {"address list", allAddressCompletion, nullptr, &accepted, {false, "fail", accepted}},
      {"address list refused", allAddressCompletion, nullptr, &refused, {false, "fail", fail}},
      {"address list transport", allAddressCompletion, &broken, nullptr, {false, "fail", fail}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule(c.error, c.reply), c.expected) << c.name;
}

TEST(HomeParams, CoordinatesOnlyWhenNotZeroAndThePlaceOnlyWhenChosen) {
  struct Case {
    HomePlace place;
    bool withAddress;
    Json expected;
  };
  // "coordType" is always sent. The zero longitude "0.000" and the non-numeric latitude drop both
  // coordinates. The address goes in only when it is asked for and not empty.
  const Case cases[] = {
      {{"116.46", "39.90", "国贸大厦"}, true,
       Json{{"longitude", "116.46"}, {"latitude", "39.90"}, {"address", "国贸大厦"}, {"coordType", "2"}}},
      {{"116.46", "39.90", "国贸大厦"}, false, Json{{"longitude", "116.46"}, {"latitude", "39.90"}, {"coordType", "2"}}},
      {{"0", "", ""}, true, Json{{"coordType", "2"}}},
      {{"0.000", "abc", "x"}, true, Json{{"address", "x"}, {"coordType", "2"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(homeLocationParams(c.place, c.withAddress), c.expected) << c.expected.dump();
}

// Both saved addresses sit at exactly 300 m, so 300 counts as within. 300.1 m gives type 1, and a
// transport error gives type 2.
TEST(RequestType, TheNearestSavedAddressWithinThreeHundredMetres) {
  const Json reply{{"code", "0"},
                   {"result", Json::array({Json{{"poi", "甲"}, {"longitude", "1"}, {"latitude", "0"}},
                                           Json{{"poi", "乙"}, {"longitude", "2"}, {"latitude", "0"}}})}};
  const DistanceMeter both300 = [](double, double) { return 300.0; };
  EXPECT_EQ(requestTypeChoice(nullptr, &reply, "", both300).info["poi"], "乙") << "the later of equals";
  EXPECT_EQ(requestTypeChoice(nullptr, &reply, "乙", both300).place, RequestTypeChoice::Place::LastUsed);
  EXPECT_EQ(requestTypeChoice(nullptr, &reply, "", [](double, double) { return 300.1; }).type, 1);
  const sys::Error broken{"d", 1, "m"};
  EXPECT_EQ(requestTypeChoice(&broken, nullptr, "", both300).type, 2);
  const Json refused{{"code", "1"}};
  // A refused reply falls back to the device position.
  EXPECT_EQ(requestTypeChoice(nullptr, &refused, "", both300).place, RequestTypeChoice::Place::DevicePosition);
}

TEST(HomeSections, ReadTheFourRepliesAndTheDefaultContent) {
  // Pages hold 20 goods, rounded up: 40 gives 2 and "41" gives 3. Zero, null and negative totals
  // give no pages.
  EXPECT_EQ(totalPages(Json(40)), 2);
  EXPECT_EQ(totalPages(Json("41")), 3);
  EXPECT_EQ(totalPages(Json(0)), 0);
  EXPECT_EQ(totalPages(Json()), 0);
  EXPECT_EQ(totalPages(Json(-3)), 0);

  // Goods are paired two per row after dropping the non-object 7, so four entries make rows of two
  // and one. An empty list gives no rows.
  const Json goods{{"result", {{"goodsSearchResultList", Json::array({Json{{"n", 1}}, 7, Json{{"n", 2}}, Json{{"n", 3}}})}}}};
  EXPECT_EQ(goodsRows(goods)->dump(), R"([[{"n":1},{"n":2}],[{"n":3}]])") << "non-objects are skipped";
  EXPECT_FALSE(goodsRows(Json{{"result", Json::array()}}));

  // openXWIndustry may be a number or a string. The first industry-1 store is the supermarket, and
  // the last industry-6 store is fresh ("d" over "c"). A non-array picks none.
  const Json stores = Json::array({Json{{"openXWIndustry", 1}, {"storeId", "a"}}, Json{{"openXWIndustry", "1"}, {"storeId", "b"}},
                                   Json{{"openXWIndustry", "6"}, {"storeId", "c"}}, Json{{"openXWIndustry", 6}, {"storeId", "d"}}});
  const auto picks = pickStores(stores);
  EXPECT_EQ((*picks.superMarket)["storeId"], "a");
  EXPECT_EQ((*picks.fresh)["storeId"], "d");
  EXPECT_FALSE(pickStores(Json("x")).superMarket);

  // Type 0, as text or number, is a banner. Every other entry, including one without a type, is a
  // row, and only type 1 rows are padding.
  const Json content = Json::array({Json{{"type", "0"}}, Json{{"type", 0}}, Json{{"type", "1"}}, Json::object(), Json{{"type", 2}}});
  const auto split = splitDefault(content);
  EXPECT_EQ(split.banners.size(), 2u);
  EXPECT_EQ(split.rows.size(), 3u);
  EXPECT_EQ(paddingRows(content).size(), 1u) << "only type 1 pads";

  const Json channels = Json::array({Json::object()});
  const Json some = Json::array({Json::object()});
  // Thinness follows the last two arguments: empty ones make content thin even when the first
  // argument has entries.
  EXPECT_FALSE(isThinContent(mainSections(Json::array(), channels, some, some)));
  EXPECT_TRUE(isThinContent(mainSections(some, channels, Json::array(), Json::array())));
  // Padding with an empty list still yields six sections, the last two empty strings.
  EXPECT_EQ(paddedSections(mainSections(Json::array(), channels, Json::array(), Json::array()), Json::array()).dump(),
            R"([[],[{}],[],[],"",""])");
  EXPECT_EQ(defaultSections(Json::array(), channels, Json::array({some})).size(), 3u);
}

TEST(GoodsPager, ShowsOnlyTheCurrentLoadsAnsweredPrefetchAndEndsAfterTheLastPage) {
  using Kind = GoodsPager::Pull::Kind;
  const Json rows = Json::array({Json::array({Json::object()})});
  GoodsPager pager;
  // startLoad returns the load's id. Answers carrying an older id are ignored.
  const uint64_t first = pager.startLoad();
  // With 3 pages, the first answer asks for page 2 next. A single page or none asks for nothing,
  // and a one-page load pulls End at once.
  EXPECT_EQ(pager.firstPageAnswered(3), 2);

  // Pending: nothing shows, the page stays, nothing is asked again.
  auto pulled = pager.pull();
  EXPECT_EQ(pulled.kind, Kind::Nothing);
  EXPECT_FALSE(pulled.prefetch);
  EXPECT_EQ(pager.page(), 2);

  // Failed: asked again.
  pager.prefetchAnswered(first, 2, std::nullopt);
  // A failed prefetch leaves the page pending, so the next pull asks for the same page again.
  pulled = pager.pull();
  EXPECT_EQ(pulled.kind, Kind::Nothing);
  EXPECT_EQ(pulled.prefetch, 2);

  pager.prefetchAnswered(first, 2, rows);
  // An answered prefetch appends its rows once and asks for the following page.
  pulled = pager.pull();
  EXPECT_EQ(pulled.kind, Kind::Append);
  EXPECT_EQ(pulled.rows, rows);
  EXPECT_EQ(pulled.prefetch, 3);
  EXPECT_EQ(pager.pull().kind, Kind::Nothing) << "page 2 shows once";

  // A new load: page 3 of the old one is stale.
  const uint64_t second = pager.startLoad();
  // This answer belongs to the first load, so it leaves the second load with no next page.
  pager.prefetchAnswered(first, 3, rows);
  EXPECT_FALSE(pager.hasNextPage());
  EXPECT_EQ(pager.firstPageAnswered(2), 2);
  // Page 3 answers while page 2 is awaited, so the pager ignores it.
  pager.prefetchAnswered(second, 3, rows);
  EXPECT_FALSE(pager.hasNextPage()) << "another page's answer";
  // Page 2 is the last of 2, so it appends without a prefetch and the next pull reports End.
  pager.prefetchAnswered(second, 2, rows);
  pulled = pager.pull();
  EXPECT_EQ(pulled.kind, Kind::Append);
  EXPECT_FALSE(pulled.prefetch) << "no page beyond the last is asked for";
  EXPECT_EQ(pager.pull().kind, Kind::End);

  GoodsPager single;
  single.startLoad();
  EXPECT_FALSE(single.firstPageAnswered(1));
  EXPECT_EQ(single.pull().kind, Kind::End);
  GoodsPager none;
  none.startLoad();
  EXPECT_FALSE(none.firstPageAnswered(0));
}

TEST(NavState, ShowsTheLineThatFitsLoginPlaceAndNetwork) {
  using T = NavState::Triangle;
  struct Case {
    const char* name;
    NavInputs in;
    bool failure;
    NavState expected;
  };
  // Logged in with a place shows "送至：" and the place, with the triangle after it. Logged out shows
  // "当前位置：" and the place, or nothing, and never a triangle. The failure state hides the triangle
  // in every case, and its text depends on login and network.
  const Case cases[] = {
      {"logged in with a place", {true, "国贸大厦", "", false, true}, false,
       {false, true, false, std::nullopt, "送至：国贸大厦", std::nullopt, T::AfterAddress}},
      {"logged in, no place, no position", {true, "", "", false, true}, false,
       {false, false, true, std::nullopt, std::nullopt, "您尚未选择地址", T::Hidden}},
      {"logged in, no place, a position", {true, "", "国贸大厦", true, true}, false,
       {false, false, true, std::nullopt, std::nullopt, "送至：", T::AfterNoAddress}},
      {"logged out with a position", {false, "国贸大厦", "国贸大厦", true, true}, false,
       {true, false, false, "当前位置：国贸大厦", std::nullopt, std::nullopt, T::Hidden}},
      {"logged out without one", {false, "", "", false, true}, false,
       {true, false, false, "", std::nullopt, std::nullopt, T::Hidden}},
      {"failure logged in, no network", {true, "", "", false, false}, true,
       {false, false, true, std::nullopt, "网络开小差，请检查网络配置", std::nullopt, T::Hidden}},
      {"failure logged in with network", {true, "x", "", false, true}, true,
       {false, true, false, std::nullopt, "", std::nullopt, T::Hidden}},
      {"failure logged out, no network", {false, "", "", false, false}, true,
       {true, false, false, "无法获得您的位置", std::nullopt, std::nullopt, T::Hidden}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.failure ? navFailState(c.in) : navState(c.in), c.expected) << c.name;
}

TEST(NavState, TheTriangleFollowsTheLineAndAtMostTwoHundredFortyPoints) {
  // The triangle sits 19 points past the text. The width is capped at 240 points, so the triangle
  // goes no further than 259.
  EXPECT_EQ(Nav::triangleX(Nav::getStrWidth("送至：国贸大厦")), Nav::getStrWidth("送至：国贸大厦") + 19);
  EXPECT_EQ(Nav::getStrWidth(std::string(100, 'x') + "很长的地址很长的地址很长的地址很长的地址很长的地址"), 240);
  EXPECT_EQ(Nav::triangleX(240), 259.0F);
}

}  // namespace
}  // namespace mirevo

namespace mirevo {
namespace {

TEST(LastUsedPlace, TakesTheAddressObjectsTextsOrEmptiesThem) {
  // Each field is read as text: the number 39.9 becomes "39.9" and a null becomes "". A result
  // that is not an object, or a reply that is an array, gives an empty place.
  const Json full{{"result", {{"poi", "国贸大厦"}, {"latitude", 39.9}, {"longitude", nullptr}, {"fullAddress", "朝阳区"}}}};
  EXPECT_EQ(readLastUsedPlace(full), (LastUsedPlace{"国贸大厦", "39.9", "", "朝阳区"}));
  EXPECT_EQ(readLastUsedPlace(Json{{"result", "noData"}}), LastUsedPlace{});
  EXPECT_EQ(readLastUsedPlace(Json::array()), LastUsedPlace{});
}

}  // namespace
}  // namespace mirevo
