// The order's wait after an address change: which replies settle the
// address shown, which count as failed, and what a tap on submit does in
// each state.
#include "Classes/Settlement/ShownAddressSettlement.h"

#include <gtest/gtest.h>

#include <functional>

#include "Common/WaitDialog.h"

namespace mirevo {
namespace {

using SettlementRules::ReplyKind;
using Phase = ShownAddressSettlement::Phase;

// An id of 0 leaves addressModel unset. That is the "settlement without an address" case below.
SettlementInfoModel settlementFor(int64_t addressId) {
  SettlementInfoModel settlement;
  if (addressId != 0) {
    settlement.addressModel = std::make_shared<SettlementAddressModel>();
    settlement.addressModel->addressID = addressId;
  }
  return settlement;
}

TEST(ShownAddressSettlement, OnlyATakenSettlementOfTheAddressShownLetsTheOrderGo) {
  struct Case {
    const char* what;
    ReplyKind kind;
    int64_t settledId;
    bool taken;
    ReplyKind seenAs;
    Phase next;
  };
  // Only an Accepted reply for address 7 that is then taken reaches Settled. An accepted
  // settlement for another address, or for none, is passed on as NoReply with an empty message.
  // Every other case ends Failed.
  const Case cases[] = {
      {"its settlement, taken", ReplyKind::Accepted, 7, true, ReplyKind::Accepted, Phase::Settled},
      {"its settlement, not taken", ReplyKind::Accepted, 7, false, ReplyKind::Accepted, Phase::Failed},
      {"a settlement for another address", ReplyKind::Accepted, 8, false, ReplyKind::NoReply, Phase::Failed},
      {"a settlement without an address", ReplyKind::Accepted, 0, false, ReplyKind::NoReply, Phase::Failed},
      {"refused", ReplyKind::Refused, 0, false, ReplyKind::Refused, Phase::Failed},
      {"no result", ReplyKind::NoResult, 0, false, ReplyKind::NoResult, Phase::Failed},
      {"no reply", ReplyKind::NoReply, 0, false, ReplyKind::NoReply, Phase::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShownAddressSettlement wait;
    int sent = 0;
    const auto settleAgain = [&] { ++sent; };
    // The address changes to 7 and its settlement counts as already sent. So holdsOrder holds the
    // order and shows the shared wait dialog, but does not call settleAgain.
    wait.addressChanged(7);
    EXPECT_TRUE(wait.holdsOrder(settleAgain));
    EXPECT_EQ(sent, 0) << "its settlement is out already";
    EXPECT_TRUE(WaitDialog::sharedWaitDialog().isLoading());

    const SettlementInfoModel settlement = settlementFor(c.settledId);
    SettlementRules::SettlementReply reply{c.kind, "服务繁忙", Json::object()};
    // Only an Accepted reply comes with a settlement to check; the other kinds pass null.
    const auto seen = wait.judge(reply, c.kind == ReplyKind::Accepted ? &settlement : nullptr);
    // Taken is reported only when judge kept the reply as Accepted, so a reply recast as NoReply
    // can never be marked taken.
    wait.settlementTaken(c.taken && seen.kind == ReplyKind::Accepted);
    EXPECT_FALSE(WaitDialog::sharedWaitDialog().isLoading()) << "the reply ends the wait";
    EXPECT_EQ(seen.kind, c.seenAs);
    EXPECT_EQ(seen.msg, c.seenAs == c.kind ? "服务繁忙" : "") << "no word of another address's settlement";
    EXPECT_EQ(wait.phase(), c.next);

    // After Failed, a tap on submit holds the order and calls settleAgain exactly once. After
    // Settled it lets the order go without sending anything.
    EXPECT_EQ(wait.holdsOrder(settleAgain), c.next == Phase::Failed);
    EXPECT_EQ(sent, c.next == Phase::Failed ? 1 : 0) << "a failed one is asked for again";
    wait.checkoutHidden();
  }
}

// The wait's look is the checkout's own: its reply and the checkout leaving
// end that look, never one another screen showed after it.
TEST(ShownAddressSettlement, TheReplyAndLeavingEndOnlyItsOwnLook) {
  // The dialog is one shared object, so the test checks that the wait ends only the loading look
  // it started itself.
  auto& dialog = WaitDialog::sharedWaitDialog();
  struct Case {
    const char* way;
    std::function<void(ShownAddressSettlement&)> end;
  };
  const Case cases[] = {
      {"the reply", [](ShownAddressSettlement& wait) { wait.judge({ReplyKind::NoReply, "", Json()}, nullptr); }},
      {"the checkout leaving", [](ShownAddressSettlement& wait) { wait.checkoutHidden(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ShownAddressSettlement wait;
    wait.addressChanged(7);
    ASSERT_TRUE(wait.holdsOrder(nullptr));
    c.end(wait);
    EXPECT_FALSE(dialog.isLoading()) << "its own look ends";

    wait.addressChanged(7);
    ASSERT_TRUE(wait.holdsOrder(nullptr));
    // This look starts after the wait's own. Ending the wait must leave it showing, so the test
    // ends it at the close of the case.
    dialog.startLoading(std::nullopt);  // the look of a screen shown since
    c.end(wait);
    EXPECT_TRUE(dialog.isLoading()) << "a later look stays";
    dialog.endLoading();
  }
}

TEST(ShownAddressSettlement, WithoutAChangeNothingWaitsAndRepliesPassUnchanged) {
  ShownAddressSettlement wait;
  // Without addressChanged, holdsOrder returns false and never calls the callback. The FAIL inside
  // would report it if it did.
  EXPECT_FALSE(wait.holdsOrder([] { FAIL() << "nothing to settle again"; }));
  EXPECT_FALSE(WaitDialog::sharedWaitDialog().isLoading());
  const SettlementInfoModel settlement = settlementFor(8);
  // With no change pending, a settlement for address 8 passes as Accepted. The phase is Settled
  // even though settlementTaken(false) follows.
  const auto seen = wait.judge({ReplyKind::Accepted, "ok", Json::object()}, &settlement);
  wait.settlementTaken(false);
  EXPECT_EQ(seen.kind, ReplyKind::Accepted);
  EXPECT_EQ(wait.phase(), Phase::Settled);
}

}  // namespace
}  // namespace mirevo
