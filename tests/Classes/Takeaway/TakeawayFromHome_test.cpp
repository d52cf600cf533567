// The takeaway road's first step, from the home itself: its 外卖Ovra button
// opens the restaurant finder on the delivery place's areas. The rest of the
// road, from the finder on, is walked in the takeaway road tests.
#include <gtest/gtest.h>

#include "Classes/Home/MainSecondCell.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "platform/ui/DriverConsole.h"
#include "tests/Classes/Home/HomeTestSupport.h"

namespace mirevo::testing {
namespace {

class TakeawayFromHome : public HomeScreenTest {};

TEST_F(TakeawayFromHome, TheTakeawayButtonOpensTheFinderOnTheDeliveryPlacesAreas) {
  launchToHome();
  ASSERT_TRUE(waitForThenRest([&] { return home() && home()->table && !home()->dataArr.empty(); }));
  const auto button = "tap #" + std::to_string(MainSecondCell::kButtonTag + 1);
  ASSERT_EQ(ui::DriverConsole(driver).run(button), "ok");
  driver.advance(1);
  const auto finder = std::dynamic_pointer_cast<TakeWayHomeVC>(top());
  ASSERT_TRUE(finder);
  EXPECT_EQ(finder->title(), "外卖Ovra");
  EXPECT_TRUE(waitForThenRest([&] { return finder->areas().size() == 3; })) << driver.dump();
  EXPECT_EQ(finder->locatView()->label()->text(), "国贸大厦");
}

}  // namespace
}  // namespace mirevo::testing
