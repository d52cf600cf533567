// The device position at start-up and the decision that follows it, with
// the application started but its locating driven by each test.
#include <gtest/gtest.h>

#include <any>

#include "Classes/App/GeocoderReply.h"
#include "Classes/Home/FirstStartApp.h"
#include "Classes/Home/HomeManager.h"
#include "tests/Classes/Home/HomeTestSupport.h"

namespace mirevo::testing {
namespace {

// Clears the sample location so the device has no fix unless a test delivers one or a failure
// through LocationSource, lets the home's own start-up attempt end, and only then records the
// string carried by each address-over notification in outcomes, in the order posted.
class DevicePosition : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    sys::Settings::overrideForTesting("LOCATION", "");
    launchToHome();
    ASSERT_TRUE(driver.waitForRest());
    // The silence limit is 30 seconds, as the silence test shows, so 31 seconds ends the home's
    // attempt before the observer exists and keeps its "fail" out of outcomes.
    driver.advance(31);  // the home's own first attempt ends in silence
    ASSERT_TRUE(driver.waitForRest());
    auto& center = sys::NotificationCenter::defaultCenter();
    // The payload is read with std::any_cast to std::string, so a post carrying any other type
    // would throw std::bad_any_cast inside the observer.
    observer_ = sys::ScopedObserver(center, center.addObserver(kAddressOverNotification, [this](const sys::Notification& n) {
                                      outcomes.push_back(std::any_cast<std::string>(n.object));
                                    }));
  }
  AddressManager& delivery() const { return AddressManager::sharedAddressManager(); }

  std::vector<std::string> outcomes;
  sys::ScopedObserver observer_;
};

// A channel tapped while logged out measures from the device's fix; the
// last-used address taken once signed in is the position from then on.
TEST_F(DevicePosition, TheLastUsedAddressTakenAfterASignInIsThePositionRatherThanTheDevicesFix) {
  // Set beforehand so the logged-out run can be seen to leave it untouched.
  delivery().isFromGps = true;
  FirstStartApp::shareInstance().netWorkResuccess();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(delivery().isFromGps) << "logged out, the position stays the device's";

  signIn();
  // Written straight into the delivery state; signed in, the decision takes these as latitude and
  // clears isFromGps instead of keeping the device fix.
  delivery().lastLatitude = "39.908823";
  delivery().lastLongitude = "116.460556";
  FirstStartApp::shareInstance().netWorkResuccess();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(delivery().latitude, "39.908823");
  EXPECT_FALSE(delivery().isFromGps);
}

TEST_F(DevicePosition, AFixIsGeocodedOnceAndAnnouncedOnce) {
  app->getGps();
  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  // Waiting past the first outcome to rest lets the geocoded fields settle before they are read.
  ASSERT_TRUE(waitForThenRest([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"success"}));
  EXPECT_EQ(delivery().gpsLatitude, "39.908823");
  EXPECT_EQ(delivery().gpsAddress, "国贸大厦");
  EXPECT_EQ(delivery().poiAddress, "国贸大厦");
  EXPECT_EQ(delivery().gpsAreaName, "北京市-朝阳区");
  EXPECT_TRUE(AccountManager::shareInstance().isGps);
  EXPECT_FALSE(app->mapView) << "only the first position counts";
  // A second fix after success must not reach the geocoder: its request count stays at 1.
  sys::LocationSource::shared().deliverFixAt({39.9, 116.4});
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(peers.geocoder.requests().size(), 1u);
}

TEST_F(DevicePosition, SilenceEndsTheAttemptAsAFailureAndALateFixIsIgnored) {
  app->getGps();
  // 29 seconds of silence is not yet a failure; the 30th second produces exactly one "fail".
  driver.advance(29);
  EXPECT_TRUE(outcomes.empty());
  driver.advance(1);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
  EXPECT_FALSE(app->mapView);
  // The attempt counts as finished even though it failed.
  EXPECT_TRUE(delivery().isGetAddress);
  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(peers.geocoder.requests().empty());
}

TEST_F(DevicePosition, AGeocoderThatDoesNotAnswerInTimeIsAConnectionFailure) {
  // With a 0.5-second timeout and the geocoder held, the fix is stored but the address stays
  // empty.
  sys::Settings::overrideForTesting("GEOCODER_TIMEOUT", "0.5");
  peers.geocoder.hold();
  app->getGps();
  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  ASSERT_TRUE(waitForThenRest([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(delivery().gpsLatitude, "39.908823") << "the position stays";
  EXPECT_EQ(delivery().gpsAddress, "");
  // Lets the held reply go so it does not outlast this test.
  peers.geocoder.release();
}

TEST_F(DevicePosition, UnusableRepliesFailAndANumericStatusCounts) {
  struct Case {
    GeocoderServer::Script script;
    const char* outcome;
  };
  // A numeric status is still read as success; a body that is not JSON, or a dropped connection,
  // is a failure.
  for (const Case& c : {Case{GeocoderServer::Script::NumericStatus, "success"}, Case{GeocoderServer::Script::NotJson, "fail"},
                        Case{GeocoderServer::Script::Drop, "fail"}}) {
    outcomes.clear();
    peers.geocoder.script(c.script);
    app->getGps();
    sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
    ASSERT_TRUE(waitForThenRest([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome}));
    // Resets the source between cases so each case's attempt starts with nothing delivered.
    sys::LocationSource::shared().clear();
  }
}

// The first attempt is left waiting on a held geocoder reply while a second attempt fails with a
// denial; the first reply, released afterwards, must add no outcome and set no poiAddress.
TEST_F(DevicePosition, ANewAttemptSupersedesTheRunningOne) {
  peers.geocoder.hold();
  app->getGps();
  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  ASSERT_TRUE(waitFor([&] { return peers.geocoder.waitingReplies() == 1; }));
  sys::LocationSource::shared().clear();
  app->getGps();
  sys::LocationSource::shared().deliverFailure(sys::LocationSource::failure(sys::kLocationErrorDenied));
  ASSERT_TRUE(waitFor([&] { return !outcomes.empty(); }));
  peers.geocoder.release();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"})) << "the first attempt's reply is dropped";
  EXPECT_EQ(delivery().poiAddress, "");
}

TEST_F(DevicePosition, TheDecisionsOwnRequestSurvivesTheHomesCancels) {
  signIn();
  std::vector<int32_t> types;
  auto& decision = FirstStartApp::shareInstance();
  // A null last-used address makes the decision fall back to locating, which the mapView wait
  // below observes.
  peers.productGateway.answer("addressmrv/getLastUsedAddress", nullptr);
  peers.productGateway.hold("addressmrv/getLastUsedAddress");
  decision.checkStatus([&](int32_t type, const Json&) { types.push_back(type); });
  ASSERT_TRUE(waitFor([&] { return peers.productGateway.waitingReplies("addressmrv/getLastUsedAddress") == 1; }));
  // Cancelling the home's requests must not drop the decision's own held request.
  HomeManager::sharedInstance().cancelRequest();
  peers.productGateway.release("addressmrv/getLastUsedAddress");
  ASSERT_TRUE(waitForThenRest([&] { return app->mapView != nullptr; })) << "locating starts after the reply";
  sys::LocationSource::shared().deliverFailure(sys::LocationSource::failure(sys::kLocationErrorDenied));
  ASSERT_TRUE(driver.waitForRest());
  // A denied fix after the null reply ends the decision with type 2, reported once.
  EXPECT_EQ(types, (std::vector<int32_t>{2}));
}

// Outcomes are posted directly: the first, "fail", decides type 99 and the later "success" is
// ignored, leaving isNetWorkOk true.
TEST_F(DevicePosition, ASecondOutcomeInOneDecisionChangesNothing) {
  std::vector<int32_t> types;
  FirstStartApp::shareInstance().checkStatus([&](int32_t type, const Json&) { types.push_back(type); });
  auto& center = sys::NotificationCenter::defaultCenter();
  center.post(kAddressOverNotification, std::string("fail"));
  center.post(kAddressOverNotification, std::string("success"));
  EXPECT_EQ(types, (std::vector<int32_t>{99}));
  EXPECT_TRUE(FirstStartApp::shareInstance().isNetWorkOk);
}

}  // namespace
}  // namespace mirevo::testing
