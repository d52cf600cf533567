/*
 * Drives AddressManager's region lookups for cities, districts, area codes and counties against a
 * loopback product gateway, checking how each reply is turned into a list and what each request
 * sends. It also checks how StoreListModel parses place entries, formats coordinates and
 * round-trips through keyed coding, and how StoreListCell lays out its labels. Before each region
 * test the fixture points the gateway at the loopback server and writes a logged-in account with a
 * pin. Each test then registers a canned answer, issues the request with a completion that
 * captures the result, and waits for the run loop to go idle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/StoreListCell.h"
#include "Classes/Address/StoreListModel.h"
#include "Classes/Login/AccountManager.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Screen.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

// The region requests end to end against the loopback gateway.
class Regions : public ::testing::Test {
 protected:
  // The pin written here is the value later expected in the mrvPin field of a request, and the
  // table is flushed before any test issues a request.
  void SetUp() override {
    gateway.useAsProductGateway();
    AccountManager::shareInstance().writeTable({{"pin", "pin-9"}, {"login", "1"}});
    AccountManager::shareInstance().flush();
  }

  // Every test goes through the same instance returned by sharedAddressManager.
  AddressManager& manager() { return AddressManager::sharedAddressManager(); }

  // Waits for the request to be answered and its completion (if any) run.
  void answered(const std::string& operation) {
    // A failed ASSERT here returns only from this helper, so a caller keeps running after a failed
    // wait.
    ASSERT_TRUE(waitForRest());
    ASSERT_FALSE(gateway.calls(operation).empty());
  }

  ProductGatewayServer gateway;
};

TEST_F(Regions, CitiesComeInTheServersOrderAsTexts) {
  // Of the four entries, the bare string is dropped and the other three keep the server's order.
  // The numeric areaCode 1 reads as "1", parentAreaId 0 becomes provinceAreaId "0", and cod "1"
  // reads as true.
  gateway.answer("addressmrv/getCities",
                 Json::array({Json{{"parentAreaId", 0},
                                   {"areaCode", 1},
                                   {"areaName", "北京"},
                                   {"areaLevel", 1},
                                   {"cod", "1"}},
                              "not an entry", Json{{"areaCode", "2"}, {"areaName", nullptr}},
                              Json{{"areaCode", "3"}, {"areaName", "天津"}}}));
  std::optional<AddressManager::ProvinceList> cities;
  manager().getProvincesListCompletion([&](const auto& list) { cities = list; });
  answered("addressmrv/getCities");
  ASSERT_TRUE(cities);
  ASSERT_EQ(cities->size(), 3u);
  EXPECT_EQ((*cities)[0]->areaCode, "1");
  EXPECT_EQ((*cities)[0]->provinceAreaId, "0");
  EXPECT_EQ((*cities)[0]->areaLevel, "1");
  EXPECT_TRUE((*cities)[0]->cod);
  EXPECT_EQ((*cities)[1]->areaName, "") << "a null name is the empty text";
  EXPECT_EQ((*cities)[2]->areaName, "天津");
  // The city request is a POST with an empty JSON object as its body and the account's pin in
  // mrvPin.
  const auto call = gateway.calls("addressmrv/getCities").front();
  EXPECT_EQ(call.raw.method, "POST");
  EXPECT_EQ(call.field("body"), "{}");
  EXPECT_EQ(call.field("mrvPin"), "pin-9");
}

TEST_F(Regions, EachLevelCompletesOnlyOnSuccessAndReadsOddResultsAsEmpty) {
  struct Case {
    const char* name;
    Reply reply;
    std::optional<size_t> entries;  // none: no completion
  };
  // Only the text code "0" counts as success, so code "1", a numeric 0 and a non-JSON body never
  // run the completion. A success whose result is null or not a list completes with no entries,
  // while a list keeps every entry, even an empty object.
  const Case cases[] = {
      {"code 1", ProductGatewayServer::envelope("1", "no", Json::array({Json::object()})),
       std::nullopt},
      {"code as a number", ProductGatewayServer::envelope(0, "", Json::array({Json::object()})),
       std::nullopt},
      {"not JSON", Reply::text("<html>"), std::nullopt},
      {"null result", ProductGatewayServer::envelope("0", "", nullptr), 0},
      {"result not a list", ProductGatewayServer::envelope("0", "", Json{{"areaCode", "1"}}), 0},
      {"two districts",
       ProductGatewayServer::envelope("0", "",
                                      Json::array({Json{{"areaCode", 72}}, Json::object()})),
       2},
  };
  for (const auto& c : cases) {
    // Without clearing, front() would keep returning the first case's request on every pass.
    gateway.clearCalls();
    gateway.answerRaw("addressmrv/getCountries", c.reply);
    std::optional<AddressManager::CityList> districts;
    manager().getCityListWithProvincesId("1", [&](const auto& list) { districts = list; });
    answered("addressmrv/getCountries");
    EXPECT_EQ(districts.has_value(), c.entries.has_value()) << c.name;
    if (districts && c.entries) {
      EXPECT_EQ(districts->size(), *c.entries) << c.name;
    }
    // Only the "two districts" case gets here, and its numeric areaCode 72 must come out as the
    // text "72".
    if (districts && !districts->empty()) {
      EXPECT_EQ(districts->front()->areaCode, "72") << c.name;
    }
    // The province id given to the call goes out in the body under areaCode.
    EXPECT_EQ(gateway.calls("addressmrv/getCountries").front().body, (Json{{"areaCode", "1"}}))
        << c.name;
  }
}

// Unlike the list lookups, this completion receives the whole envelope, which is why the code is
// read under "result".
TEST_F(Regions, AreaCodeLookupHandsOverTheWholeReply) {
  gateway.answer("addressmrv/getAreaCode", Json{{"areaCode", 72}});
  std::optional<Json> reply;
  manager().getCityIdWithCityName("朝阳区", [&](const Json& r) { reply = r; });
  answered("addressmrv/getAreaCode");
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["result"]["areaCode"], 72);
  EXPECT_EQ(gateway.calls("addressmrv/getAreaCode").front().body, (Json{{"areaName", "朝阳区"}}));

  gateway.clearCalls();
  // The envelope has a null code, so the completion must not run.
  gateway.answerRaw("addressmrv/getAreaCode",
                    ProductGatewayServer::envelope(nullptr, "", Json::object()));
  // Resetting first keeps the first call's captured reply from satisfying the check below.
  reply.reset();
  manager().getCityIdWithCityName("朝阳区", [&](const Json& r) { reply = r; });
  answered("addressmrv/getAreaCode");
  EXPECT_FALSE(reply) << "a null code is no success";
}

TEST_F(Regions, CountiesOfADistrict) {
  // The numeric id 7201 becomes "7201" and a boolean cod is accepted, while a null id or name
  // becomes empty text. The district id is sent as parentId.
  gateway.answer("address/getCountys",
                 Json::array({Json{{"id", 7201}, {"name", "建外街道"}, {"cod", true}},
                              Json{{"id", nullptr}, {"name", nullptr}}}));
  std::optional<AddressManager::CountyList> counties;
  manager().getCountyListWithCityId("72", [&](const auto& list) { counties = list; });
  answered("address/getCountys");
  ASSERT_TRUE(counties);
  ASSERT_EQ(counties->size(), 2u);
  EXPECT_EQ((*counties)[0]->countyId, "7201");
  EXPECT_TRUE((*counties)[0]->cod);
  EXPECT_EQ((*counties)[1]->countyId, "");
  EXPECT_EQ((*counties)[1]->name, "");
  EXPECT_EQ(gateway.calls("address/getCountys").front().body, (Json{{"parentId", "72"}}));
}

// Coordinates are written with six decimals whether they arrive as numbers or numeric texts. Both
// are needed: if either is missing, null or non-numeric, both stay empty. A zero still counts as a
// place.
TEST(StoreListModel, ReadsAPlaceAndWritesItsCoordinatesWithSixDecimals) {
  struct Case {
    const char* name;
    Json entry;
    std::string lat;
    std::string lng;
  };
  const Case cases[] = {
      {"numbers", Json{{"title", "国贸大厦"}, {"location", {{"lat", 39.9}, {"lng", 116.4}}}},
       "39.900000", "116.400000"},
      {"numeric texts", Json{{"location", {{"lat", "39.9"}, {"lng", "116.4"}}}}, "39.900000",
       "116.400000"},
      {"no location", Json{{"title", "x"}}, "", ""},
      {"null location", Json{{"location", nullptr}}, "", ""},
      {"lng missing", Json{{"location", {{"lat", 39.9}}}}, "", ""},
      {"null lat", Json{{"location", {{"lat", nullptr}, {"lng", 116.4}}}}, "", ""},
      {"text lat", Json{{"location", {{"lat", "north"}, {"lng", 116.4}}}}, "", ""},
      {"zero is a place", Json{{"location", {{"lat", 0}, {"lng", 0}}}}, "0.000000", "0.000000"},
  };
  for (const auto& c : cases) {
    const auto model = StoreListModel::initWithJsonDictionary(c.entry);
    EXPECT_EQ(model->lat, c.lat) << c.name;
    EXPECT_EQ(model->lng, c.lng) << c.name;
  }
  // Text fields that are missing or null read as empty.
  const auto plain =
      StoreListModel::initWithJsonDictionary(Json{{"title", "国贸大厦"}, {"district", nullptr}});
  EXPECT_EQ(plain->title, "国贸大厦");
  EXPECT_EQ(plain->address, "");
  EXPECT_EQ(plain->district, "");
  EXPECT_EQ(plain->storeId, "");
}

TEST(StoreListModel, KeyedCodingKeepsAllNineFields) {
  // The eight JSON keys, with location split into lat and lng, give nine coded fields. Six
  // decimals hold 39.908823 exactly, so decoding and encoding again yields the same object.
  const auto model = StoreListModel::initWithJsonDictionary(
      Json{{"id", "P1"},
           {"title", "国贸大厦"},
           {"address", "建国门外大街1号"},
           {"type", "商务楼宇"},
           {"province", "北京市"},
           {"city", "北京市"},
           {"district", "朝阳区"},
           {"location", {{"lat", 39.908823}, {"lng", 116.460556}}}});
  const Json coded = model->encodeWithCoder();
  EXPECT_EQ(coded.size(), 9u);
  const auto back = StoreListModel::initWithCoder(coded);
  EXPECT_EQ(back->encodeWithCoder(), coded);
  EXPECT_EQ(back->lat, "39.908823");
  EXPECT_EQ(back->storeId, "P1");
}

TEST(StoreListModel, PlacesOfAReplyAreItsObjects) {
  // No result or a lone object gives no places. In an array, the number 3 is skipped, which makes
  // "b" the second place.
  EXPECT_TRUE(StoreListModel::placesOfResult(std::nullopt).empty());
  EXPECT_TRUE(StoreListModel::placesOfResult(Json{{"title", "x"}}).empty());
  const auto places =
      StoreListModel::placesOfResult(Json::array({Json{{"title", "a"}}, 3, Json{{"title", "b"}}}));
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1]->title, "b");
}

TEST(StoreListCell, TheDistrictFollowsTheNameAndEndsBeforeTheEdge) {
  // The screen size and scale are fixed so label measuring does not depend on the host. The
  // district label starts 10 after the name label and ends 6 short of the 300-wide cell, so a
  // longer name moves only its start.
  ui::Screen::main().setForTesting({320, 568}, 2);
  auto cell = std::make_shared<StoreListCell>();
  cell->setFrame({0, 0, 300, 50});
  StoreListModel place;
  place.title = "国贸";
  place.district = "朝阳区";
  cell->setStoreNameLabel(place);
  cell->layoutIfNeeded();
  const double shortRight = cell->nameLabel()->right();
  EXPECT_DOUBLE_EQ(cell->districtLabel()->left(), shortRight + 10);
  EXPECT_DOUBLE_EQ(cell->districtLabel()->right(), 300 - 6);

  place.title = "国贸大厦写字楼A座";
  cell->setStoreNameLabel(place);
  cell->layoutIfNeeded();
  EXPECT_GT(cell->nameLabel()->right(), shortRight);
  EXPECT_DOUBLE_EQ(cell->districtLabel()->left(), cell->nameLabel()->right() + 10);
  EXPECT_DOUBLE_EQ(cell->districtLabel()->right(), 300 - 6);

  // With an empty district the label text empties; no layout pass is needed for the text check.
  place.district.clear();
  cell->setStoreNameLabel(place);
  EXPECT_EQ(cell->districtLabel()->text(), "");
}

}  // namespace
}  // namespace mirevo::testing
