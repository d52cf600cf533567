/*
 * Checks ellipsoidal distances against values worked out independently. It also follows fixes and
 * failures from LocationSource through LocationManager to its delegate, and through
 * NotificationCenter to observers. Deliveries may come from any thread. The source's state changes
 * at once, while delegate calls and notifications wait until RunLoop::main().runUntilIdle() runs
 * them on the main thread. One test resets the singletons so LocationSource reads its first state
 * again from the LOCATION setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/sys/Distance.h"
#include "platform/sys/Location.h"
#include "platform/sys/LocationManager.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"

namespace mirevo::sys {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Converts degrees, minutes and seconds to decimal degrees, taking the sign from degrees alone:
// dms(-37, 57, 3.72030) is -(37 + 0.95 + 0.0010334) = -37.9510334.
double dms(int degrees, int minutes, double seconds) {
  const double magnitude = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0;
  return degrees < 0 ? -magnitude : magnitude;
}

// Length of a meridian arc on WGS84 from the radius of curvature
// M = a(1-e^2)/(1-e^2 sin^2 phi)^(3/2), integrated by Simpson's rule: an
// answer that owes nothing to the geodesic library.
double meridianArc(double fromLatitude, double toLatitude) {
  const double a = 6378137.0;
  const double f = 1 / 298.257223563;
  // Squared eccentricity from the flattening, e2 = f(2 - f).
  const double e2 = f * (2 - f);
  auto m = [&](double latitude) {
    const double s = std::sin(latitude * kPi / 180);
    return a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
  };
  // Simpson's rule needs an even number of intervals; 100 gives the weights 1, 4, 2, ..., 4, 1.
  const int steps = 100;
  const double h = (toLatitude - fromLatitude) / steps;
  double sum = m(fromLatitude) + m(toLatitude);
  for (int i = 1; i < steps; ++i) sum += m(fromLatitude + i * h) * (i % 2 ? 4 : 2);
  // h is in degrees, so the sum is scaled by pi/180 to turn the step into radians and the result
  // into metres.
  return sum * h / 3 * kPi / 180;
}

TEST(Distance, KnownDistancesOnTheEllipsoid) {
  struct Case {
    const char* what;
    LocationCoordinate2D from, to;
    double metres;
    double tolerance;
  };
  // Each case has its own tolerance: a millimetre for the exact equator arc, a centimetre for the
  // others, and near zero for a point to itself.
  const Case cases[] = {
      // One degree along the equator is a/180*pi exactly.
      {"equator", {0, 116}, {0, 117}, 6378137.0 * kPi / 180, 0.001},
      // The classic geodetic test line in Victoria, Australia: 54972.271 m.
      {"Flinders Peak to Buninyong",
       {dms(-37, 57, 3.72030), dms(144, 25, 29.52440)},
       {dms(-37, 39, 10.15610), dms(143, 55, 35.38390)},
       54972.271, 0.01},
      {"Beijing meridian 39.9 to 40.0", {39.9, 116.4}, {40.0, 116.4}, meridianArc(39.9, 40.0), 0.01},
      {"same point", {39.9087, 116.3975}, {39.9087, 116.3975}, 0, 1e-9},
  };
  // Each pair is measured both ways, and the result must not depend on direction.
  for (const auto& c : cases) {
    const auto there = distanceBetween(c.from, c.to);
    const auto back = distanceBetween(c.to, c.from);
    ASSERT_TRUE(there && back) << c.what;
    EXPECT_NEAR(*there, c.metres, c.tolerance) << c.what;
    EXPECT_NEAR(*back, *there, 1e-6) << c.what;
  }
  // Tiananmen to the Bird's Nest: a few kilometres north, checked loosely
  // against the meridian arc plus the east-west offset.
  const auto d = distanceBetween({39.9087, 116.3975}, {39.9929, 116.3965});
  ASSERT_TRUE(d);
  // The two points differ by 0.001 degrees of longitude, and 0.001 * 85300 is that east-west
  // offset in metres; hypot combines it with the meridian arc to within half a metre.
  EXPECT_NEAR(*d, std::hypot(meridianArc(39.9087, 39.9929), 0.001 * 85300), 0.5);
}

TEST(Distance, InvalidCoordinatesGiveNoDistance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const LocationCoordinate2D beijing{39.9, 116.4};
  // A latitude of 91, a longitude of 181, a NaN latitude and the invalid constant must each give
  // no distance, on either side.
  for (const LocationCoordinate2D bad : {kLocationCoordinate2DInvalid, LocationCoordinate2D{91, 0},
                                         LocationCoordinate2D{0, 181}, LocationCoordinate2D{nan, 116}}) {
    EXPECT_EQ(distanceBetween(beijing, bad), std::nullopt) << bad.latitude << "," << bad.longitude;
    EXPECT_EQ(distanceBetween(bad, beijing), std::nullopt);
  }
  Location a;
  a.coordinate = beijing;
  Location b;
  b.coordinate = {40.0, 116.4};
  // Location::distanceFromLocation answers the same as distanceBetween on the two coordinates.
  EXPECT_EQ(a.distanceFromLocation(b), distanceBetween(beijing, b.coordinate));
}

// Records each delegate call with whether it ran on the main thread; with stopOnFailure set, a
// failure stops the manager from inside the callback.
class RecordingDelegate : public LocationManagerDelegate {
 public:
  struct Call {
    std::optional<Location> fix;
    std::optional<Location> old;
    std::optional<Error> error;
    bool onMainThread;
  };
  void locationManager(LocationManager&, const Location& fix, const std::optional<Location>& old) override {
    calls.push_back({fix, old, std::nullopt, RunLoop::main().isMainThread()});
  }
  void locationManager(LocationManager& manager, const Error& error) override {
    calls.push_back({std::nullopt, std::nullopt, error, RunLoop::main().isMainThread()});
    // Stopping inside the callback lets a test check that deliveries already queued behind the
    // failure are not made.
    if (stopOnFailure) manager.stopUpdatingLocation();
  }
  std::vector<Call> calls;
  bool stopOnFailure = false;
};

class LocationManagerTest : public ::testing::Test {
 protected:
  // Each test gets a fresh manager from LocationManager::create() with the recording delegate
  // attached.
  void SetUp() override {
    manager->delegate = delegate;
    manager->desiredAccuracy = kLocationAccuracyNearestTenMeters;
  }
  static void deliverFromAnotherThread(LocationCoordinate2D c) {
    // Delivers on a new thread and waits for it, so the delivery is off the main thread and
    // nothing reaches the delegate until the main loop runs.
    std::thread([c] { LocationSource::shared().deliverFixAt(c); }).join();
  }

  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<LocationManager> manager = LocationManager::create();
};

TEST_F(LocationManagerTest, FixesAndFailuresReachTheDelegateOnTheMainLoop) {
  manager->startUpdatingLocation();
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(delegate->calls.empty()) << "nothing known, nothing told";

  deliverFromAnotherThread({39.9, 116.4});
  // The fix is queued for the main loop, not delivered on the delivering thread.
  EXPECT_TRUE(delegate->calls.empty());
  RunLoop::main().runUntilIdle();
  deliverFromAnotherThread({39.91, 116.41});
  // The second fix and the failure are both queued before the loop runs, and they arrive in
  // delivery order.
  LocationSource::shared().deliverFailure(LocationSource::failure(kLocationErrorLocationUnknown));
  RunLoop::main().runUntilIdle();

  ASSERT_EQ(delegate->calls.size(), 3u);
  for (const auto& call : delegate->calls) EXPECT_TRUE(call.onMainThread);
  EXPECT_EQ(delegate->calls[0].fix->coordinate, (LocationCoordinate2D{39.9, 116.4}));
  EXPECT_EQ(delegate->calls[0].old, std::nullopt);
  EXPECT_EQ(delegate->calls[1].fix->coordinate, (LocationCoordinate2D{39.91, 116.41}));
  // Each fix carries the one before it as old; the first has none.
  EXPECT_EQ(delegate->calls[1].old->coordinate, (LocationCoordinate2D{39.9, 116.4}));
  EXPECT_EQ(delegate->calls[2].error->domain, kLocationErrorDomain);
  EXPECT_EQ(delegate->calls[2].error->code, kLocationErrorLocationUnknown);
  // The failure does not clear the manager's last fix, even though the source itself drops its fix
  // on a failure.
  EXPECT_EQ(manager->location()->coordinate, (LocationCoordinate2D{39.91, 116.41}));
}

TEST_F(LocationManagerTest, StoppedManagerHearsNothingMore) {
  // The delegate will stop the manager inside the failure callback.
  delegate->stopOnFailure = true;
  manager->startUpdatingLocation();
  LocationSource::shared().deliverFailure(LocationSource::failure(kLocationErrorDenied));
  LocationSource::shared().deliverFixAt({39.9, 116.4});  // already queued when the failure stops it
  RunLoop::main().runUntilIdle();
  // Only the failure arrived; the fix queued behind it was dropped once the manager stopped.
  ASSERT_EQ(delegate->calls.size(), 1u);
  EXPECT_FALSE(manager->isUpdating());

  // Starting would send what the source knows, but the stop comes before the loop runs, so nothing
  // is delivered.
  manager->startUpdatingLocation();
  manager->stopUpdatingLocation();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(LocationManagerTest, StartedLateGetsWhatTheSourceAlreadyKnows) {
  // The source learns the fix before the manager starts.
  LocationSource::shared().deliverFixAt({39.9, 116.4});
  RunLoop::main().runUntilIdle();
  manager->startUpdatingLocation();
  manager->startUpdatingLocation();  // a second start changes nothing
  RunLoop::main().runUntilIdle();
  // Starting replays the source's current fix once, and the repeated start adds no second call.
  ASSERT_EQ(delegate->calls.size(), 1u);
  EXPECT_EQ(delegate->calls[0].fix->coordinate, (LocationCoordinate2D{39.9, 116.4}));
}

TEST_F(LocationManagerTest, DroppedDelegateOrManagerIsNotCalled) {
  manager->startUpdatingLocation();
  auto other = LocationManager::create();
  other->delegate = delegate;
  other->startUpdatingLocation();
  // The test drops its references to the delegate, and below to the second manager, while a fix is
  // queued for both.
  delegate.reset();
  LocationSource::shared().deliverFixAt({39.9, 116.4});
  other.reset();
  RunLoop::main().runUntilIdle();  // neither a dangling delegate nor manager is touched
  // The remaining manager still takes the fix.
  EXPECT_EQ(manager->location()->coordinate, (LocationCoordinate2D{39.9, 116.4}));
}

TEST(LocationSource, ObserversHearEveryChangeOnTheMainLoop) {
  std::vector<LocationUpdate> heard;
  // Each change of the source is posted as kLocationSourceChangedNotification, with a
  // LocationUpdate as its object.
  NotificationCenter::defaultCenter().addObserver(kLocationSourceChangedNotification, [&](const Notification& n) {
    EXPECT_TRUE(RunLoop::main().isMainThread());
    heard.push_back(std::any_cast<LocationUpdate>(n.object));
  });
  auto& source = LocationSource::shared();
  // Nothing is known before the first delivery.
  EXPECT_FALSE(source.current().location || source.current().error);

  std::thread([&] { source.deliverFixAt({39.9, 116.4}); }).join();
  // The source's state has changed once the delivering thread is joined, while observers hear only
  // when the main loop runs.
  EXPECT_EQ(source.currentFix()->coordinate, (LocationCoordinate2D{39.9, 116.4}));
  EXPECT_TRUE(heard.empty());
  RunLoop::main().runUntilIdle();
  source.deliverFailure(LocationSource::failure(kLocationErrorDenied));
  // An invalid coordinate is refused: there is no notification, and the error stays the current
  // state.
  source.deliverFixAt(kLocationCoordinate2DInvalid);  // refused
  RunLoop::main().runUntilIdle();

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].location->coordinate, (LocationCoordinate2D{39.9, 116.4}));
  EXPECT_EQ(heard[1].error->code, kLocationErrorDenied);
  // A failure replaces the fix, so the source no longer reports one.
  EXPECT_EQ(source.currentFix(), std::nullopt);
  EXPECT_EQ(source.current().error->code, kLocationErrorDenied);

  // clear empties both the fix and the error.
  source.clear();
  EXPECT_FALSE(source.current().location || source.current().error);
}

TEST(LocationSource, FirstStateComesFromTheSetting) {
  struct Case {
    const char* setting;
    std::optional<LocationCoordinate2D> fix;
    std::optional<int> errorCode;
  };
  // The LOCATION setting is a latitude,longitude pair, denied or unknown; a wrong separator, or a
  // latitude out of range such as 99, gives an empty first state.
  const Case cases[] = {
      {"", std::nullopt, std::nullopt},
      {"39.9087,116.3975", LocationCoordinate2D{39.9087, 116.3975}, std::nullopt},
      {"denied", std::nullopt, kLocationErrorDenied},
      {"unknown", std::nullopt, kLocationErrorLocationUnknown},
      {"39.9;116.4", std::nullopt, std::nullopt},
      {"99,116.4", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Settings::overrideForTesting("LOCATION", c.setting);
    // Resetting the singletons makes LocationSource::shared() build a new source that reads the
    // overridden setting.
    resetSingletonsForTesting();
    const auto state = LocationSource::shared().current();
    EXPECT_EQ(state.location ? std::optional(state.location->coordinate) : std::nullopt, c.fix) << c.setting;
    EXPECT_EQ(state.error ? std::optional(state.error->code) : std::nullopt, c.errorCode) << c.setting;
  }
}

}  // namespace
}  // namespace mirevo::sys
