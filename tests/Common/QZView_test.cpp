/*
 * Tests that a view passes the start and end of a tap to its delegate's callbacks in order and
 * stays silent on a cancelled touch. It also checks the view's default flags: not opaque, needing
 * layout, loading images and not loading.
 */
#include "Common/QZView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;
using TouchView = ui::testing::UiTest;

TEST_F(TouchView, ReportsTouchesThatBeginAndEnd) {
  auto view = std::make_shared<QZView>(ui::Rect{0, 200, 320, 100});
  rootView()->addSubview(view);
  auto listener = std::make_shared<QZViewDelegate>();
  std::vector<std::string> heard;
  listener->didTouchBeganView = [&](QZView&) { heard.push_back("began"); };
  listener->didTouchEndView = [&](QZView&) { heard.push_back("ended"); };
  view->delegate = listener;
  ASSERT_TRUE(driver.tap(view)) << driver.lastError();
  EXPECT_THAT(heard, ElementsAre("began", "ended"));
  // Cancelling with no touches and no event is enough to show that a cancel calls neither
  // callback.
  view->touchesCancelled({}, nullptr);
  EXPECT_EQ(heard.size(), 2u) << "a cancelled touch says nothing";
  EXPECT_FALSE(view->opaque);
  EXPECT_TRUE(view->isNeedLayout && view->shouldLoadImages && !view->loading);
}

}  // namespace
}  // namespace mirevo
