/*
 * Checks that a screen prints as its class name whether held by its own shared pointer type or by
 * a base screen pointer, and that an empty pointer prints as "no screen".
 */
#include "tests/support/ScreenPrinting.h"

#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"

namespace mirevo::testing {
namespace {

TEST(ScreenPrinting, AScreenPrintsAsItsClassNameWhateverPointerHoldsIt) {
  const auto stack = std::make_shared<ui::NavigationController>();
  const std::shared_ptr<ui::ViewController> asScreen = stack;
  EXPECT_EQ(::testing::PrintToString(stack), "NavigationController");
  // Held as a base screen, it still prints as the class it was made as.
  EXPECT_EQ(::testing::PrintToString(asScreen), "NavigationController");
  EXPECT_EQ(::testing::PrintToString(std::shared_ptr<ui::ViewController>()), "no screen");
}

}  // namespace
}  // namespace mirevo::testing
