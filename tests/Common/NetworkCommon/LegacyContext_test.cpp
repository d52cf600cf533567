/*
 * Tests the area and affiliate lookups against the sample gateway peers. GPSManager sends a
 * location fix or failure as an "lbs" request and stores the reply's ids and location text in the
 * standard user defaults. areaParams formats a coordinate into that request body. CPACPSManager
 * parses affiliate links into a function id and members and merges them into its context. A
 * verifying link fetches a usid over "cps", which later requests that ask for it carry. A last
 * test checks how TrackOrderManager maps an index to a source-type name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "Common/NetworkCommon/CPACPSManager.h"
#include "Common/NetworkCommon/ExceptionNotification.h"
#include "Common/NetworkCommon/GPSManager.h"
#include "Common/NetworkCommon/TrackOrderManager.h"
#include "platform/sys/Location.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/UserDefaults.h"
#include "tests/gateway/sample/LegacyGatewayService.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {
namespace {

using ::testing::IsEmpty;

// The legacy area and affiliate lookups against the sample world.
class LegacyContext : public ::testing::Test {
 public:
  void SetUp() override {
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    // Each test starts reachable over WiFi with every sample peer answering.
    peers.useAll();
  }

  static std::optional<std::string> stored(const char* key) {
    return sys::UserDefaults::standardUserDefaults().stringForKey(key);
  }
  static GPSManager& gps() { return GPSManager::sharedGPSManager(); }
  static CPACPSManager& affiliate() { return CPACPSManager::sharedCPACPSManager(); }
  std::vector<MainGatewayCall> calls(const char* operation) const {
    return peers.mainGateway.calls(operation);
  }

  SamplePeers peers;
};

// ---------------------------------------------------------------- the area lookup

TEST_F(LegacyContext, FirstFixAsksForTheAreaOnceAndKeepsItsIds) {
  gps().startUpdatingLocation();
  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  // Waits until the "lbs" reply has been handled, which stores a location text.
  ASSERT_TRUE(waitWithClockStanding([] { return stored(kDefaultLocationKey).has_value(); }));

  const auto sent = calls("lbs");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0].problems, IsEmpty());
  // The body carries latitude and longitude as strings with six decimals.
  EXPECT_EQ(sent[0].body, Json::parse(R"({"lat":"39.908823","lng":"116.460556"})"));
  EXPECT_EQ(stored(kDefaultProvinceIdKey), sample::kLbsProvinceId);
  EXPECT_EQ(stored(kDefaultCityIdKey), sample::kLbsCityId);
  EXPECT_EQ(stored(kDefaultCountyIdKey), sample::kLbsDistrictId);
  // The location text joins the province, city and district names with "-".
  EXPECT_EQ(stored(kDefaultLocationKey), "北京市-北京市-东城区");
  EXPECT_EQ(gps().getPromotionLinkAddress(), "1_72_2799_0");
  EXPECT_EQ(gps().address()->districtName, "东城区");
  EXPECT_EQ(gps().getcoordinate().latitude, sample::kGuomaoLatitude);

  // Updates stopped after the first fix, and a known area is not asked again.
  sys::LocationSource::shared().deliverFixAt({39.95, 116.40});
  // The area is known now, so asking directly with a new coordinate sends nothing. Waiting for
  // replies lets any stray request arrive before the count.
  gps().promotionAddress({39.95, 116.40});
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(calls("lbs").size(), 1u);
}

TEST_F(LegacyContext, FailureWithoutTargetAsksWithoutPosition) {
  gps().startUpdatingLocation();
  // A denied fix with no target still asks for the area, with an empty body since there is no
  // position.
  sys::LocationSource::shared().deliverFailure(sys::LocationSource::failure(sys::kLocationErrorDenied));
  ASSERT_TRUE(waitWithClockStanding([&] { return peers.mainGateway.calls().size() >= 1; }));
  ASSERT_TRUE(waitForReplies());
  const auto sent = calls("lbs");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, Json::object());
  EXPECT_FALSE(stored(kDefaultProvinceIdKey)) << "code 1 stores nothing";
  // No fix arrived, so the coordinate stays the default.
  EXPECT_EQ(gps().getcoordinate(), GPSManager::kDefaultCoordinate);
}

// With a target, each fix reaches the fix callback and each failure the failure callback, and
// location updates keep running.
TEST_F(LegacyContext, TargetHearsEveryFixAndFailure) {
  auto target = std::make_shared<int>(0);
  std::vector<double> fixes;
  int failures = 0;
  // A reply without a province id leaves the area unknown, so every fix asks.
  peers.mainGateway.answerRaw("lbs", Reply::json(R"({"code":"0","cityName":"北京市"})"));
  // Reports whether a location text was stored and then removes it. The next wait therefore
  // succeeds only on a new reply.
  const auto answered = [] {
    const bool stored = LegacyContext::stored(kDefaultLocationKey).has_value();
    sys::UserDefaults::standardUserDefaults().removeObjectForKey(kDefaultLocationKey);
    return stored;
  };
  gps().startWithTarget(
      target, [&](const sys::Location& fix) { fixes.push_back(fix.coordinate.latitude); },
      [&](const sys::Error&) { ++failures; });
  sys::LocationSource::shared().deliverFixAt({39.9, 116.4});
  ASSERT_TRUE(waitWithClockStanding(answered));
  sys::LocationSource::shared().deliverFixAt({39.8, 116.3});
  ASSERT_TRUE(waitWithClockStanding(answered)) << "updates go on, each asks again";
  sys::LocationSource::shared().deliverFailure(sys::LocationSource::failure(sys::kLocationErrorLocationUnknown));
  // The failure makes the third "lbs" call, whose body is empty because a failure has no position.
  ASSERT_TRUE(waitWithClockStanding([&] { return peers.mainGateway.calls().size() >= 3; }));
  EXPECT_THAT(fixes, ::testing::ElementsAre(39.9, 39.8));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(peers.mainGateway.calls("lbs").back().body, Json::object());
}

// An expected nullopt means the key must be absent from the user defaults after the reply.
struct AreaReplyCase {
  const char* reply;
  std::optional<std::string> province;
  std::optional<std::string> location;
};

TEST_F(LegacyContext, AreaRepliesStoreOnlyWhatTheyHold) {
  // Without a code, or with code "1", nothing is stored. Code "0" with names but no province id
  // stores a location beginning with an empty segment and no province. A numeric 0 with a null id
  // and empty names stores an empty location.
  const AreaReplyCase cases[] = {
      {R"({"provinceId":"1"})", std::nullopt, std::nullopt},
      {R"({"code":"1","provinceId":"1"})", std::nullopt, std::nullopt},
      {R"({"code":"0","cityName":"北京市","districtName":"东城区","cityId":"72"})", std::nullopt,
       "-北京市-东城区"},
      {R"({"code":0,"provinceId":null,"provinceName":"","cityId":""})", std::nullopt, ""},
  };
  // A reply has been handled once it stored a location text or was posted as an error.
  int errors = 0;
  auto& center = sys::NotificationCenter::defaultCenter();
  const sys::ScopedObserver observer(
      center, center.addObserver(kExceptionNotification, [&](const sys::Notification&) { ++errors; }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    sys::UserDefaults::standardUserDefaults().removeObjectForKey(kDefaultLocationKey);
    peers.mainGateway.answerRaw("lbs", Reply::json(c.reply));
    const int errorsBefore = errors;
    gps().promotionAddress({39.9, 116.4});
    // A reply is done once it stored a location text or posted an exception.
    ASSERT_TRUE(waitWithClockStanding([&] { return errors > errorsBefore || stored(kDefaultLocationKey); }));
    EXPECT_EQ(stored(kDefaultProvinceIdKey), c.province);
    EXPECT_EQ(stored(kDefaultLocationKey), c.location);
  }
  // The last row's empty cityId leaves the "72" stored by the third row.
  EXPECT_EQ(stored(kDefaultCityIdKey), "72") << "a later empty id keeps the stored one";
}

TEST(AreaParams, WriteSixDecimalsWithAPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The locale name is copied because setlocale may overwrite the string it returned on a later
  // call.
  const std::string restore = previous ? previous : "C";
  // A comma locale where the system has one.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // Even where the decimal separator is a comma, the values are written with a point.
  EXPECT_EQ(GPSManager::areaParams({39.9, 116.4}), Json::parse(R"({"lat":"39.900000","lng":"116.400000"})"));
  std::setlocale(LC_NUMERIC, restore.c_str());
  // An invalid coordinate gives an empty object, so no position is sent.
  EXPECT_EQ(GPSManager::areaParams(sys::kLocationCoordinate2DInvalid), Json::object());
}

// ---------------------------------------------------------------- affiliate links

std::string link(const std::string& rest) { return kAffiliateSchemePrefix.value() + rest; }

// taken says whether parseLink accepts the URL at all. members is nullopt when the link has no
// query value or its value is not a JSON object.
struct LinkCase {
  const char* name;
  std::string url;
  bool taken;
  std::string functionId;
  std::optional<Json> members;
};

// Lets the test framework print a case by its name.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class AffiliateLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AffiliateLinks, AreReadAfterTheScheme) {
  const auto& c = GetParam();
  const auto parsed = CPACPSManager::parseLink(c.url);
  ASSERT_EQ(parsed.has_value(), c.taken);
  if (!parsed) return;
  EXPECT_EQ(parsed->functionId, c.functionId);
  EXPECT_EQ(parsed->members, c.members);
}

// The function id is the text between the scheme prefix and "?". The query value is unescaped and
// read as JSON, and only an object becomes members. The cases use the names p, params and x, so
// the name before "=" does not pick the value. A second "?" is ignored, so "%7B%7D" gives an empty
// object.
INSTANTIATE_TEST_SUITE_P(
    Forms, AffiliateLinks,
    ::testing::Values(
        LinkCase{"TooShort", link("ab"), false, "", std::nullopt},
        LinkCase{"TooLong", link("tornil?p=" + std::string(1000, 'x')), false, "", std::nullopt},
        LinkCase{"OtherScheme", "https://evil.test/tornil?p=%7B%22a%22%3A1%7D", false, "", std::nullopt},
        LinkCase{"VerifyingWithoutQuery", link("tornil"), true, "tornil", std::nullopt},
        LinkCase{"EscapedObject", link("tornil?params=%7B%22unionId%22%3A%2288%22%7D"), true,
                 "tornil", Json::parse(R"({"unionId":"88"})")},
        LinkCase{"NotAnObject", link("productDetail?params=%5B1%2C2%5D"), true, "productDetail",
                 std::nullopt},
        LinkCase{"NoValue", link("productDetail?params"), true, "productDetail", std::nullopt},
        LinkCase{"SecondQuestionMarkIgnored", link("a?x=%7B%7D?y=1"), true, "a", Json::object()}),
    [](const auto& info) { return std::string(info.param.name); });

// A verifying link ("tornil") replaces the old context with the function id and unionId, clears
// the usid and starts a timer. It then sends the context as the "cps" body and stores the usid
// from the reply.
TEST_F(LegacyContext, VerifyingLinkStartsAFreshContextAndFetchesTheMarketingId) {
  affiliate().setHandleOpenURLContext(Json{{"old", "1"}});
  affiliate().setUsid("stale");
  ASSERT_TRUE(affiliate().handleOpenURL(link("tornil?params=%7B%22unionId%22%3A%2288%22%7D")));
  EXPECT_FALSE(affiliate().usid()) << "absent until the reply";
  EXPECT_EQ(affiliate().handleOpenURLContext(),
            Json::parse(R"({"HandleOpenURL_FunctionID":"tornil","unionId":"88"})"));
  EXPECT_GT(affiliate().handleOpenURLStartTimer(), 0);
  ASSERT_TRUE(waitWithClockStanding([] { return affiliate().usid().has_value(); }));
  EXPECT_EQ(affiliate().usid(), sample::kCpsUsid);
  const auto sent = calls("cps");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, affiliate().handleOpenURLContext());

  // Any other link adds to the context and asks nothing.
  ASSERT_TRUE(affiliate().handleOpenURL(link("productDetail?p=%7B%22skuId%22%3A%221%22%7D")));
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(affiliate().usid(), sample::kCpsUsid);
  EXPECT_EQ(affiliate().handleOpenURLContext()["HandleOpenURL_FunctionID"], "productDetail");
  EXPECT_EQ(affiliate().handleOpenURLContext()["unionId"], "88");
  EXPECT_EQ(calls("cps").size(), 1u);
  // No URL is refused.
  EXPECT_FALSE(affiliate().handleOpenURL(std::nullopt));
}

TEST_F(LegacyContext, RequestsThatAskCarryTheMarketingId) {
  ASSERT_TRUE(affiliate().handleOpenURL(link("tornil")));
  ASSERT_TRUE(waitWithClockStanding([] { return affiliate().usid().has_value(); }));
  auto listener = std::make_shared<NetworkControllerDelegate>();
  listener->didFinishResponse = [&](NetworkController&, const std::shared_ptr<QZRequestSetup>&,
                                    const std::optional<Json>&,
                                    const std::optional<NetworkControllerError>&) {};
  auto controller = NetworkController::initWithDelegate(listener);
  auto setup = RequestSetupModel::model();
  setup->functionId = "order/submit";
  // Setting handleOpenURL makes the request carry the stored usid as a field.
  setup->handleOpenURL = true;
  peers.mainGateway.answerRaw("order/submit", Reply::json(R"({"code":"0"})"));
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return controller->isAvailable(); }));
  EXPECT_EQ(calls("order/submit")[0].field("usid"), sample::kCpsUsid);
}

TEST_F(LegacyContext, FailedLookupLeavesNoMarketingIdAndTellsTheWaitingTarget) {
  // The gateway is stopped, so the "cps" lookup fails. The waiting callback is still called once
  // and no usid is stored.
  peers.mainGateway.stop();
  int told = 0;
  affiliate().setHandleOpenURLContext(Json{{"HandleOpenURL_FunctionID", "tornil"}});
  affiliate().getHandleOpenURLVerifyWithTarget([&] { ++told; });
  ASSERT_TRUE(waitWithClockStanding([&] { return told == 1; }));
  EXPECT_FALSE(affiliate().usid());
}

TEST(TrackOrder, SourceTypesComeFromTheTable) {
  auto& tracker = TrackOrderManager::sharedTrackOrderManager();
  // Index 1 maps to "home" and 49 to "other". Index 0, 50 and -1 all give "unknow", so 50 and -1
  // are out of the table's range.
  const std::pair<long long, const char*> cases[] = {
      {0, "unknow"}, {1, "home"}, {49, "other"}, {50, "unknow"}, {-1, "unknow"}};
  for (const auto& [index, name] : cases) {
    tracker.setSourceType(index, "v" + std::to_string(index));
    EXPECT_EQ(tracker.sourceType, name) << index;
    EXPECT_EQ(tracker.sourceValue, "v" + std::to_string(index));
  }
  // setSourceTypeEx stores the given name as it is, with no table lookup.
  tracker.setSourceTypeEx("custom", "x");
  EXPECT_EQ(tracker.sourceType, "custom");
}

}  // namespace
}  // namespace mirevo::testing
