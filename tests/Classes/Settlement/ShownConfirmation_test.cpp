// What a tap on the order confirmation's submit does after each way the
// order shown can fall behind the gateway's, when the save of the type
// shown places the order, and whose look a wait ends.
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
    bool typeShown;
    Step idle;  // the step with nothing under way
  };
  const auto changedThenShown = [](ShownConfirmation& order) {
    order.orderChanged();
    order.orderAsked();
    order.orderShown();
  };
  const Case cases[] = {
      {"nothing changed", [](ShownConfirmation&) {}, true, Step::SaveShownType},
      {"no payment type shown", [](ShownConfirmation&) {}, false, Step::Submit},
      {"the order shown after its change", changedThenShown, true, Step::SaveShownType},
      {"a change whose order was not asked for", [](ShownConfirmation& order) { order.orderChanged(); }, true,
       Step::Reload},
      {"a change whose order brought none",
       [](ShownConfirmation& order) {
         order.orderChanged();
         order.orderAsked();
       },
       true, Step::Reload},
      {"a change after the order asked for",
       [](ShownConfirmation& order) {
         order.orderAsked();
         order.orderChanged();
         order.orderShown();
       },
       false, Step::Reload},
  };
  auto& dialog = WaitDialog::sharedWaitDialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShownConfirmation order;
    c.events(order);
    EXPECT_EQ(order.tapOnSubmit(false, c.typeShown), c.idle);
    EXPECT_FALSE(dialog.isLoading());
    // While a request runs, the order may change or a save could not go.
    EXPECT_EQ(order.tapOnSubmit(true, c.typeShown), Step::Wait);
    EXPECT_TRUE(dialog.isLoading());
    EXPECT_EQ(order.requestEnded(), std::nullopt) << "no save of a tap ended";
    EXPECT_FALSE(dialog.isLoading()) << "the request's end ends the wait";
  }
}

// The type a tap saved places the order only through that save's end, and
// only while the radio shows it and the screen the gateway's order.
TEST(ShownConfirmation, ATapsSavePlacesTheOrderOnlyAsShown) {
  struct Case {
    const char* what;
    std::function<void(ShownConfirmation&)> afterTheSave;
    std::optional<std::string> typeShown;
    bool places;
  };
  const Case cases[] = {
      {"the type saved still shown", [](ShownConfirmation&) {}, "1", true},
      {"another type shown since", [](ShownConfirmation&) {}, "4", false},
      {"no type shown since", [](ShownConfirmation&) {}, std::nullopt, false},
      {"the order changed since", [](ShownConfirmation& order) { order.orderChanged(); }, "1", false},
      {"a second tap waited for the save",
       [](ShownConfirmation& order) { EXPECT_EQ(order.tapOnSubmit(true, true), Step::Wait); }, "1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShownConfirmation order;
    ASSERT_EQ(order.tapOnSubmit(false, true), Step::SaveShownType);
    order.savingToPlace("1");
    c.afterTheSave(order);
    const auto saved = order.requestEnded();
    EXPECT_EQ(saved, "1");
    EXPECT_EQ(order.placesAfterSave(saved, c.typeShown), c.places);
    EXPECT_FALSE(WaitDialog::sharedWaitDialog().isLoading());
    EXPECT_EQ(order.requestEnded(), std::nullopt) << "the save places once at most";
  }
  EXPECT_FALSE(ShownConfirmation().placesAfterSave(std::nullopt, "1")) << "a save no tap made places nothing";
}

// The wait's look is the screen's own: the request's end ends that look,
// never one another screen showed after it, and a second wait leaves one.
TEST(ShownConfirmation, TheRequestsEndEndsOnlyItsOwnLook) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  ShownConfirmation order;
  order.orderChanged();
  ASSERT_EQ(order.tapOnSubmit(true, true), Step::Wait);
  ASSERT_EQ(order.tapOnSubmit(true, true), Step::Wait);
  (void)order.requestEnded();
  EXPECT_FALSE(dialog.isLoading()) << "no look of a first tap is left";

  ASSERT_EQ(order.tapOnSubmit(true, true), Step::Wait);
  dialog.startLoading(std::nullopt);  // the look of a screen shown since
  (void)order.requestEnded();
  EXPECT_TRUE(dialog.isLoading()) << "a later look stays";
  dialog.endLoading();
}

}  // namespace
}  // namespace mirevo
