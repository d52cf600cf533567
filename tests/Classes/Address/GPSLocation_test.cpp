// The location class against the loopback reverse geocoder: the first fix
// becomes the delivery location and is named by the geocoder.
#include "Classes/Address/GPSLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/GeocoderReply.h"
#include "Classes/Login/AccountManager.h"
#include "platform/sys/Location.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/GeocoderServer.h"
#include "tests/gateway/sample/SampleWorld.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

// Every test gets a fresh geocoder server and records each gps-over and address-over notification
// as "name:object". Tests can then compare both the order and the payload of announcements as
// plain strings.
class GPSLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Switched on before any GPSLocation exists, so the first reverse-geocode request of each test
    // reaches this server.
    geocoder.useAsGeocoder();
    auto& center = sys::NotificationCenter::defaultCenter();
    for (const char* name : {kGpsOverNotification, kAddressOverNotification}) {
      // The ScopedObserver stored in observers keeps the registration for the fixture's life. The
      // any_cast throws if either notification is posted with an object that is not a std::string.
      observers.emplace_back(center, center.addObserver(name, [this, name](const sys::Notification& n) {
                               posted.push_back(std::string(name) + ":" + std::any_cast<std::string>(n.object));
                             }));
    }
  }

  // The delivery fields live in the shared AddressManager singleton, so the table test below
  // resets the ones it checks before every case.
  AddressManager& delivery() const { return AddressManager::sharedAddressManager(); }

  GeocoderServer geocoder;
  std::vector<sys::ScopedObserver> observers;
  std::vector<std::string> posted;
};

TEST_F(GPSLocationTest, FirstFixBecomesTheDeliveryLocationAndIsGeocodedOnce) {
  const auto location = GPSLocation::create();
  // Creating the object is expected to start location updates at once, at best accuracy, before
  // any fix arrives.
  ASSERT_TRUE(location->locationManager()->isUpdating());
  EXPECT_EQ(location->locationManager()->desiredAccuracy, sys::kLocationAccuracyBest);

  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  // Two postings, gpsOver and then addressOver, mean the fix was stored and the geocoder's reply
  // was handled, so the fields below are final.
  ASSERT_TRUE(waitFor([&] { return posted.size() == 2; }));
  EXPECT_EQ(delivery().latitude, "39.908823");
  EXPECT_EQ(delivery().longitude, "116.460556");
  EXPECT_EQ(delivery().gpsLatitude, "") << "the device-position fields are not this class's";
  EXPECT_TRUE(AccountManager::shareInstance().isGps);
  EXPECT_EQ(posted, (std::vector<std::string>{"gpsOver:success", "addressOver:success"}));
  // After the first fix the manager has stopped updating; this is what makes the second fix below
  // ineffective.
  EXPECT_FALSE(location->locationManager()->isUpdating());

  const auto requests = geocoder.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, GeocoderServer::kPath);
  ASSERT_GE(requests[0].query.size(), 3u);
  // Only the first three query fields are compared. The location value is the stored latitude and
  // longitude strings joined by a comma, e.g. "39.908823" and "116.460556" give
  // "39.908823,116.460556".
  EXPECT_EQ(Fields(requests[0].query.begin(), requests[0].query.begin() + 3),
            (Fields{{"get_poi", "0"}, {"key", GeocoderServer::kSampleKey}, {"location", "39.908823,116.460556"}}))
      << "latitude first, the position exactly as stored, the client's fields after it";

  // A later fix at another point: once the run loop is idle, the latitude, the request count and
  // the posting count must all be unchanged.
  sys::LocationSource::shared().deliverFixAt({39.9, 116.4});
  ASSERT_TRUE(waitForRest());
  EXPECT_EQ(delivery().latitude, "39.908823") << "only the first fix counts";
  EXPECT_EQ(geocoder.requests().size(), 1u);
  EXPECT_EQ(posted.size(), 2u);
}

// Each case resets the place fields and the location source, scripts the geocoder reply, creates a
// new location and delivers one fix. It then compares where the geocoded name landed and whether
// addressOver was posted.
TEST_F(GPSLocationTest, PlaceNameDependsOnTheReplyAndOnWhetherAPlaceIsChosenAlready) {
  struct Case {
    const char* name;
    sys::LocationCoordinate2D at;
    GeocoderServer::Script script;
    std::string poiBefore;
    std::string poiAfter;
    std::string gpsAfter;
    bool announced;
  };
  const sys::LocationCoordinate2D guomao{sample::kGuomaoLatitude, sample::kGuomaoLongitude};
  const sys::LocationCoordinate2D soho{39.904100, 116.470700};
  const sys::LocationCoordinate2D elsewhere{31.2304, 121.4737};
  using S = GeocoderServer::Script;
  // Read the third row as an example: with 建外SOHO already chosen, poiAddress keeps it, and the
  // geocoded 国贸大厦 is written to gpsAddress instead.
  const Case cases[] = {
      {"landmark title", guomao, S::Normal, "", "国贸大厦", "", true},
      {"recommended address", soho, S::Normal, "", "SOHO现代城", "", true},
      {"chosen place stays, the name goes aside", guomao, S::Normal, "建外SOHO", "建外SOHO", "国贸大厦", true},
      {"numeric status", soho, S::NumericStatus, "", "SOHO现代城", "", true},
      {"no address, no place yet", guomao, S::NoAddress, "", GPSLocation::kLocatingFailed, "", false},
      {"no address, a place already", guomao, S::NoAddress, "建外SOHO", "建外SOHO", "", false},
      {"out of the service's reach", elsewhere, S::Normal, "", "", "", false},
      {"not JSON", guomao, S::NotJson, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    delivery().poiAddress = c.poiBefore;
    delivery().gpsAddress = "";
    // Cleared so that the new location object receives this case's fix as its first one.
    sys::LocationSource::shared().clear();
    geocoder.script(c.script);
    // Taken before the location is created, so the wait below sees exactly this case's single
    // request.
    const size_t asked = geocoder.requests().size();

    const auto location = GPSLocation::create();
    sys::LocationSource::shared().deliverFixAt(c.at);
    ASSERT_TRUE(waitFor([&] { return geocoder.requests().size() == asked + 1; }));
    ASSERT_TRUE(waitForRest());

    EXPECT_EQ(delivery().poiAddress, c.poiAfter);
    EXPECT_EQ(delivery().gpsAddress, c.gpsAfter);
    // Checked by presence rather than position, since the failing cases post only gpsOver.
    const bool announced = std::find(posted.begin(), posted.end(), "addressOver:success") != posted.end();
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(posted.front(), "gpsOver:success") << "the fix is announced whatever the geocoder says";
  }
}

TEST_F(GPSLocationTest, LocationErrorClearsTheGpsMarkAndAsksNoOne) {
  // Set beforehand so the wait below can observe the denial clearing it.
  AccountManager::shareInstance().isGps = true;
  const auto location = GPSLocation::create();
  sys::LocationSource::shared().deliverFailure(sys::LocationSource::failure(sys::kLocationErrorDenied));
  ASSERT_TRUE(waitFor([] { return !AccountManager::shareInstance().isGps; }));
  ASSERT_TRUE(waitForRest());
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(geocoder.requests().empty());
  // A denied fix stores no coordinate, so the latitude stays empty.
  EXPECT_EQ(delivery().latitude, "");
}

TEST_F(GPSLocationTest, ReplyAfterTheLocationIsGoneChangesNothing) {
  // The geocoder keeps its reply on the wire until release, so the location object can be
  // destroyed while the request is outstanding.
  geocoder.hold();
  auto location = GPSLocation::create();
  sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude});
  ASSERT_TRUE(waitFor([&] { return geocoder.waitingReplies() == 1; }));
  // Dropped before the reply is released. The late reply must then leave poiAddress empty and add
  // no addressOver.
  location.reset();
  geocoder.release();
  ASSERT_TRUE(waitForRest());
  EXPECT_EQ(delivery().poiAddress, "");
  EXPECT_EQ(posted, (std::vector<std::string>{"gpsOver:success"}));
}

}  // namespace
}  // namespace mirevo::testing
