// What a tap on the order confirmation's submit does after each way the
// order shown can fall behind the gateway's, and whose look its wait ends.
#include "Classes/Settlement/ShownConfirmation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Common/WaitDialog.h"

namespace mirevo {
namespace {

using Step = ShownConfirmation::Step;

TEST(ShownConfirmation, TheOrderGoesOnlyWhenTheScreenShowsTheGatewaysOrder) {
  struct Case {
    const char* what;
    std::function<void(ShownConfirmation&)> events;
    std::optional<std::string> typeShown;
    Step idle;  // the step with nothing under way
  };
  const auto changedThenShown = [](ShownConfirmation& order) {
    order.orderChanged();
    order.orderAsked();
    order.orderShown();
  };
  const Case cases[] = {
      {"nothing changed", [](ShownConfirmation&) {}, "4", Step::Submit},
      {"no payment type shown", [](ShownConfirmation&) {}, std::nullopt, Step::Submit},
      {"the order shown after its change", changedThenShown, "4", Step::Submit},
      {"a change whose order was not asked for", [](ShownConfirmation& order) { order.orderChanged(); }, "4",
       Step::Reload},
      {"a change whose order brought none",
       [](ShownConfirmation& order) {
         order.orderChanged();
         order.orderAsked();
       },
       "4", Step::Reload},
      {"a change after the order asked for",
       [](ShownConfirmation& order) {
         order.orderAsked();
         order.orderChanged();
         order.orderShown();
       },
       "4", Step::Reload},
      {"a type tapped whose save had no answer", [](ShownConfirmation& order) { order.paymentTapped(); }, "4",
       Step::SavePayment},
      {"a type shown that is not in force", [](ShownConfirmation&) {}, "1", Step::SavePayment},
      {"a type saved and in force",
       [](ShownConfirmation& order) {
         order.paymentTapped();
         order.paymentAnswered();
       },
       "4", Step::Submit},
      {"a type in doubt without a radio to save", [](ShownConfirmation& order) { order.paymentTapped(); },
       std::nullopt, Step::Submit},
      {"the type and the order behind, the type first",
       [](ShownConfirmation& order) {
         order.orderChanged();
         order.paymentTapped();
       },
       "1", Step::SavePayment},
  };
  auto& dialog = WaitDialog::sharedWaitDialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShownConfirmation order;
    c.events(order);
    EXPECT_EQ(order.tapOnSubmit(false, c.typeShown, "4"), c.idle);
    EXPECT_FALSE(dialog.isLoading());
    // While a request runs, a tap that may not place the order waits.
    const Step busy = order.tapOnSubmit(true, c.typeShown, "4");
    EXPECT_EQ(busy, c.idle == Step::Submit ? Step::Submit : Step::Wait);
    EXPECT_EQ(dialog.isLoading(), busy == Step::Wait);
    order.requestEnded();
    EXPECT_FALSE(dialog.isLoading()) << "the request's end ends the wait";
  }
}

// The wait's look is the screen's own: the request's end ends that look,
// never one another screen showed after it, and a second wait leaves one.
TEST(ShownConfirmation, TheRequestsEndEndsOnlyItsOwnLook) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  ShownConfirmation order;
  order.orderChanged();
  ASSERT_EQ(order.tapOnSubmit(true, "4", "4"), Step::Wait);
  ASSERT_EQ(order.tapOnSubmit(true, "4", "4"), Step::Wait);
  order.requestEnded();
  EXPECT_FALSE(dialog.isLoading()) << "no look of a first tap is left";

  ASSERT_EQ(order.tapOnSubmit(true, "4", "4"), Step::Wait);
  dialog.startLoading(std::nullopt);  // the look of a screen shown since
  order.requestEnded();
  EXPECT_TRUE(dialog.isLoading()) << "a later look stays";
  dialog.endLoading();
}

}  // namespace
}  // namespace mirevo
