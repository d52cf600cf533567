/*
 * Checks MapView through a delegate that records each callback as a short string. A region change
 * reports "will" at once and "did" only after the run loop settles or the animation ends. Dragging
 * moves the centre, the user location follows the shared location source only while it is shown,
 * and annotation views sit at the screen point of their coordinate. The fixture places a 320 by
 * 568 map in the root view with the recorder as its delegate.
 */
#include "platform/ui/MapView.h"

#include <gtest/gtest.h>

#include "platform/sys/Location.h"
#include "platform/sys/Log.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Tests compare the whole callback sequence. Each "did" also stores the centre the map had at that
// moment.
class MapLog : public MapViewDelegate {
 public:
  std::vector<std::string> log;
  std::vector<LocationCoordinate2D> centres;
  void regionWillChangeAnimated(MapView&, bool animated) override { log.push_back(animated ? "will(animated)" : "will"); }
  void regionDidChangeAnimated(MapView& m, bool animated) override {
    log.push_back(animated ? "did(animated)" : "did");
    centres.push_back(m.centerCoordinate());
  }
  void didUpdateUserLocation(MapView&, const UserLocation& u) override {
    // std::to_string of a double gives six decimals, such as 39.900000, so keeping four characters
    // yields "39.9".
    log.push_back("fix " + std::to_string(u.coordinate().latitude).substr(0, 4));
  }
  void didFailToLocateUserWithError(MapView&, const sys::Error& e) override {
    log.push_back("failed " + std::to_string(e.code));
  }
  // Gives a view of its own for annotations titled "Shop", else the pin.
  std::shared_ptr<View> viewForAnnotation(MapView&, const Annotation& a) override {
    log.push_back("view for " + a.title());
    // Other titles get the map's own pin, which tests then find by the annotation's title.
    if (a.title() != "Shop") return nullptr;
    auto v = std::make_shared<View>(Rect{0, 0, 30, 30});
    v->accessibilityLabel = "shop view";
    return v;
  }
};

class MapViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    map = std::make_shared<MapView>(Rect{0, 0, 320, 568});
    rootView()->addSubview(map);
    log = std::make_shared<MapLog>();
    map->delegate = log;
  }
  std::shared_ptr<MapView> map;
  std::shared_ptr<MapLog> log;
};

TEST_F(MapViewTest, SettingTheRegionReportsTheChangeAfterwardsWithTheCentre) {
  map->setRegion({{39.9, 116.3}, {0.025, 0.025}}, false);
  // Right after setRegion, only the "will" callback has arrived.
  EXPECT_EQ(log->log, (std::vector<std::string>{"will"}));
  driver.settle();
  EXPECT_EQ(log->log, (std::vector<std::string>{"will", "did"}));
  EXPECT_DOUBLE_EQ(log->centres.back().latitude, 39.9);
  map->setCenterCoordinate({40.0, 116.4}, true);
  // Three tenths of a second is enough here for the animated move to report "did(animated)".
  driver.advance(0.3);
  EXPECT_EQ(log->log.back(), "did(animated)");
  // An impossible region is refused, with a word in the log.
  int errors = 0;
  // The sink adds one for each Error-level line, since the bool comparison converts to 0 or 1.
  sys::Log::setSinkForTesting([&](sys::Log::Level level, const std::string&) { errors += level == sys::Log::Level::Error; });
  // Latitude 120 lies outside -90 to 90, so the region is refused. The centre stays at 40.0 and
  // exactly one error is logged.
  map->setRegion({{120, 0}, {1, 1}}, false);
  driver.settle();
  EXPECT_DOUBLE_EQ(map->centerCoordinate().latitude, 40.0);
  EXPECT_EQ(errors, 1);
}

TEST_F(MapViewTest, DraggingTheMapMovesTheCentreUnderTheFinger) {
  // The span is 0.5 degrees of latitude over the 568-point height and 0.32 degrees of longitude
  // over the 320-point width.
  map->setRegion({{39.9, 116.3}, {0.5, 0.32}}, false);
  driver.settle();
  // The region's own callbacks are cleared so only the drag's are compared.
  log->log.clear();
  // 160 points right and 284 down: half the width and half the height.
  ASSERT_TRUE(driver.swipe(map, {80, 142}, {240, 426}));
  EXPECT_EQ(log->log, (std::vector<std::string>{"will", "did"}));
  // The map follows the finger, so longitude drops by 160/320 × 0.32 = 0.16 and latitude rises by
  // 284/568 × 0.5 = 0.25.
  EXPECT_NEAR(map->centerCoordinate().longitude, 116.3 - 0.16, 1e-9);
  EXPECT_NEAR(map->centerCoordinate().latitude, 39.9 + 0.25, 1e-9);
}

TEST_F(MapViewTest, UserLocationComesFromTheDevicesPositioning) {
  map->setShowsUserLocation(true);
  sys::LocationSource::shared().deliverFixAt({39.9, 116.4});
  driver.settle();
  EXPECT_EQ(log->log, (std::vector<std::string>{"fix 39.9"}));
  EXPECT_DOUBLE_EQ(map->userLocation().coordinate().longitude, 116.4);
  sys::LocationSource::shared().deliverFailure(sys::LocationSource::failure(sys::kLocationErrorDenied));
  driver.settle();
  EXPECT_EQ(log->log.back(), "failed 1");
  // Once shown-location is off, a later position is not reported: the log keeps two entries and
  // the user location has none.
  map->setShowsUserLocation(false);
  sys::LocationSource::shared().deliverFixAt({30.0, 120.0});
  driver.settle();
  EXPECT_EQ(log->log.size(), 2u);
  EXPECT_FALSE(map->userLocation().location);
}

TEST_F(MapViewTest, AnnotationsStandAtTheirCoordinates) {
  map->setRegion({{39.9, 116.3}, {1, 1}}, false);
  map->addAnnotation(std::make_shared<PointAnnotation>(LocationCoordinate2D{39.9, 116.3}, "Red"));
  driver.settle();
  auto pin = driver.findByAccessibility("Red");
  ASSERT_TRUE(pin);
  // An annotation at the region's centre lands in the middle of the 320 by 568 map.
  EXPECT_EQ(pin->center(), (Point{160, 284}));
}

TEST_F(MapViewTest, TheDelegateIsAskedOnceForEachAnnotationsViewWhichFollowsTheMap) {
  map->setRegion({{39.9, 116.3}, {1, 1}}, false);
  auto shop = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.9, 116.3}, "Shop");
  auto home = std::make_shared<PointAnnotation>(LocationCoordinate2D{40.0, 116.4}, "Home");
  map->addAnnotations({shop, home});
  driver.settle();
  log->log.clear();
  auto shopView = driver.findByAccessibility("shop view");
  ASSERT_TRUE(shopView);
  EXPECT_EQ(shopView->center(), (Point{160, 284}));
  // Dragging 80 points right moves the same shop view from x 160 to 240, with y unchanged.
  ASSERT_TRUE(driver.swipe(map, {100, 400}, {180, 400}));
  EXPECT_EQ(log->log, (std::vector<std::string>{"will", "did"}));  // the views are not asked for again
  EXPECT_EQ(driver.findByAccessibility("shop view"), shopView);
  EXPECT_NEAR(shopView->center().x, 240, 1e-9);
  EXPECT_NEAR(shopView->center().y, 284, 1e-9);
  // Removal goes by raw pointer. The Home view disappears, and only the new Work annotation makes
  // the delegate be asked again.
  map->removeAnnotation(home.get());
  map->addAnnotation(std::make_shared<PointAnnotation>(LocationCoordinate2D{39.8, 116.2}, "Work"));
  driver.settle();
  EXPECT_EQ(log->log.back(), "view for Work");
  EXPECT_FALSE(driver.findByAccessibility("Home"));
  EXPECT_TRUE(driver.findByAccessibility("Work"));
  EXPECT_EQ(map->subviews().front(), shopView);  // annotation views keep the annotations' order
}

}  // namespace
}  // namespace mirevo::ui
