// The older order confirmation keeps the maker account's assets as a real
// server does: a placed order uses up the coupon, the gift cards' money and
// the beans it was given, a cancelled one gives them back, coupons and
// cards run out on the dates the world's day gives them, the lists offer
// only what the order can use, and an order its assets pay in full is paid.
#include "tests/gateway/sample/OrderConfirmationService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/gateway/SampleOrderBodies.h"
#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/LoginService.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

class ConfirmationAccount : public ::testing::Test {
 protected:
  Json ask(const std::string& operation, Json body = Json::object(), bool pinInBody = false) {
    return confirmationReply(peers.mainGateway, operation, std::move(body), pinInBody);
  }
  // The "result" of an operation that must be accepted.
  Json accepted(const std::string& operation, Json body = Json::object(), bool pinInBody = false) {
    const Json reply = ask(operation, std::move(body), pinInBody);
    EXPECT_EQ(reply.value("code", ""), "0") << operation << ": " << reply.dump();
    return reply.value("result", Json());
  }
  Json order() {
    return accepted("order/getCurrentOrder",
                    Json{{"id", "501"}, {"name", "张三"}, {"mobile", sample::kPhone}, {"fullAddress", "国贸大厦A座"}});
  }
  void applyCoupon(const std::string& key) { accepted("order/useCoupon", Json{{"couponId", key}}, true); }
  void applyCard(const std::string& key) { accepted("order/useGiftCard", Json{{"giftCardkey", key}}, true); }
  void applyBeans() {
    const int usable = accepted("order/getQzBean")["qzBeanVO"].value("canUseQzBeanCount", 0);
    accepted("order/useCancelEditQzBean", Json{{"usedQzBean", usable}});
  }
  long long submit() {
    const Json placed = accepted("order/submit", Json{{"userPayPWD", kPaymentPasswordMd5}, {"lnglatType", "1"}});
    return placed.value("orderId", 0LL);
  }
  // The order book entry of a placed order, in the account the maker
  // account is bound to.
  Json booked(long long orderId) {
    return peers.world.locked([&](Json& world) {
      for (const auto& entry : world["orders"][sample::accountPinOfMaker(world, sample::kMakerPin)]) {
        if (entry.value("orderId", 0LL) == orderId) return entry;
      }
      return Json();
    });
  }
  Json cancel(long long orderId) {
    GatewayCall call;
    const std::string accountPin =
        peers.world.locked([](Json& world) { return sample::accountPinOfMaker(world, sample::kMakerPin); });
    call.fields = {{"body", "{}"}, {"orderId", std::to_string(orderId)}, {"mrvPin", accountPin}};
    const auto reply = peers.productGateway.answerInternally("order/orderCancel", call);
    return reply ? Json::parse(reply->body) : Json();
  }
  // The list that holds a coupon ("couponList" the usable ones,
  // "notCanUsedCouponList" the others); "" when it is gone.
  std::string couponList(const std::string& id) {
    return listedCoupon(accepted("order/getCouponList"), id).value("listedIn", "");
  }
  Json card(const std::string& id) { return listedCard(accepted("order/getGiftCardList"), id); }
  // The ids of the cards the card list offers, in list order.
  std::vector<std::string> listedCardIds() {
    std::vector<std::string> ids;
    for (const auto& entry : accepted("order/getGiftCardList").value("giftCards", Json::array())) {
      ids.push_back(entry.value("id", ""));
    }
    return ids;
  }
  // Changes the maker account's confirmation state in place, as another
  // world (or one kept by an earlier run) would hold it.
  void changeState(const std::function<void(Json&)>& change) {
    peers.world.locked([&](Json& world) { change(world["orderConfirmation"][sample::kMakerPin]); });
  }
  std::string refusal(const std::string& operation, Json body) {
    const Json reply = ask(operation, std::move(body), true);
    EXPECT_EQ(reply.value("code", ""), "1") << operation << ": " << reply.dump();
    return reply.value("msg", "");
  }

  SamplePeers peers;
};

TEST_F(ConfirmationAccount, APlacedOrderUsesUpItsAssetsAndItsCancelGivesThemBack) {
  order();
  applyCoupon("KIRO-7001");
  applyCard("KVC0000880001");
  applyCard("KVC0000880002");
  applyBeans();
  const Json price = order()["orderPrice"];
  ASSERT_GT(price["factPrice"].get<double>(), 0) << "the cards leave something to pay online";
  const double firstCardPaid = card("880001")["discountCurUsed"].get<double>();
  const double secondCardPaid = card("880002")["discountCurUsed"].get<double>();
  EXPECT_DOUBLE_EQ(firstCardPaid + secondCardPaid, price["giftCardDiscount"].get<double>());

  // What the assets page and the choosers find, asked the same way before
  // the order, after it and after its cancel.
  struct AssetProbe {
    const char* what;
    std::function<Json()> read;
  };
  const std::vector<AssetProbe> probes = {
      {"where KIRO-7001 is listed", [this] { return Json(couponList("7001")); }},
      {"880001's balance", [this] { return card("880001").value("leaveMoney", Json()); }},
      {"880002's balance", [this] { return card("880002").value("leaveMoney", Json()); }},
      {"usable beans", [this] { return accepted("order/getQzBean")["qzBeanVO"]["canUseQzBeanCount"]; }},
  };
  // A card the order spent to 0.00 is no longer offered (its balance reads
  // as null).
  const auto left = [](double balance, double paid) { return balance - paid > 0.005 ? Json(balance - paid) : Json(); };
  const std::vector<Json> before = {"couponList", 30.0, 100.0, 200};
  const std::vector<Json> afterOrder = {"", left(30.0, firstCardPaid), left(100.0, secondCardPaid), 0};
  const auto readAll = [&] {
    std::vector<Json> seen;
    for (const auto& probe : probes) seen.push_back(probe.read());
    return seen;
  };
  const auto expectAll = [&](const std::vector<Json>& wanted) {
    const std::vector<Json> seen = readAll();
    for (size_t i = 0; i < probes.size(); ++i) {
      if (wanted[i].is_number_float()) {
        EXPECT_NEAR(seen[i].get<double>(), wanted[i].get<double>(), 0.001) << probes[i].what;
      } else {
        EXPECT_EQ(seen[i], wanted[i]) << probes[i].what;
      }
    }
  };
  expectAll(before);

  const long long placed = submit();
  ASSERT_GT(placed, 0);
  EXPECT_EQ(booked(placed).value("shouldpay", -1LL), std::llround(price["factPrice"].get<double>() * 100));

  // The second order: nothing applied, the coupon gone, the cards' balances
  // fallen by what they paid, the beans spent.
  const Json second = order()["orderPrice"];
  for (const char* taken : {"couponDiscount", "giftCardDiscount", "currentUsedQzBean"}) {
    EXPECT_DOUBLE_EQ(second[taken].get<double>(), 0) << taken;
  }
  EXPECT_NEAR(second["factPrice"].get<double>(),
              price["factPrice"].get<double>() + price["couponDiscount"].get<double>() +
                  price["giftCardDiscount"].get<double>() + price["currentUsedQzBean"].get<double>(),
              0.001);
  expectAll(afterOrder);
  const Json again = ask("order/useCoupon", Json{{"couponId", "KIRO-7001"}}, true);
  EXPECT_EQ(again.value("code", ""), "1");
  EXPECT_EQ(again.value("msg", ""), "该优惠券已使用");
  const Json empty = ask("order/useGiftCard", Json{{"giftCardkey", "KVC0000880001"}}, true);
  EXPECT_EQ(empty.value("code", ""), "1");
  EXPECT_EQ(empty.value("msg", ""), "该Korvo卡余额不足");

  // The cancel gives back what the order used, once.
  EXPECT_EQ(cancel(placed).value("code", ""), "0");
  expectAll(before);
  EXPECT_EQ(cancel(placed).value("code", ""), "1") << "a cancelled order cannot be cancelled again";
  expectAll(before);
}

TEST_F(ConfirmationAccount, AnOrderWithoutAssetsLeavesThemAsTheyWere) {
  order();
  const Json cardsBefore = accepted("order/getGiftCardList");
  const Json couponsBefore = accepted("order/getCouponList");
  const long long placed = submit();
  ASSERT_GT(placed, 0);
  EXPECT_EQ(accepted("order/getGiftCardList"), cardsBefore);
  EXPECT_EQ(accepted("order/getCouponList"), couponsBefore);
  EXPECT_EQ(cancel(placed).value("code", ""), "0");
  EXPECT_EQ(accepted("order/getGiftCardList"), cardsBefore);
  EXPECT_EQ(accepted("order/getCouponList"), couponsBefore);
}

// Paid online, a placed order waits at its first step with a step for the
// payment ahead, which the cashier moves it to; paid on delivery it has
// none.
TEST_F(ConfirmationAccount, AnOrderPaidOnlineWaitsWithAPaymentStepAhead) {
  struct Case {
    const char* paymentId;
    int paymentType;
    const char* steps;
  };
  const Case cases[] = {{"4", 4, "已提交,已付款,配送中,已完成"}, {"1", 1, "已提交,配送中,已完成"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paymentId);
    order();
    accepted("order/savePayment", Json{{"selectOneHour", false}, {"paymentId", c.paymentId}});
    const Json placed = booked(submit());
    EXPECT_EQ(placed["paymentType"], c.paymentType);
    EXPECT_EQ(placed["trackList"], c.steps);
    EXPECT_EQ(placed["curTrack"], 0);
  }
}

// Dates as "yyyy-MM-dd" of the world's day, to be compared as texts.
std::string assetDay(const Json& time) { return time.is_string() ? time.get<std::string>().substr(0, 10) : ""; }

TEST_F(ConfirmationAccount, CouponsAndCardsAreDatedFromTheWorldsDayAndRefusedOnceExpired) {
  const std::string today = server_clock::dayText(server_clock::now());
  const Json lists = accepted("order/getCouponList");
  ASSERT_FALSE(lists["couponList"].empty());
  for (const auto& entry : lists["couponList"]) {
    EXPECT_LE(assetDay(entry["beginTime"]), today) << entry.dump();
    EXPECT_GT(assetDay(entry["endTime"]), today) << entry.dump();
  }
  EXPECT_EQ(couponList("7006"), "notCanUsedCouponList") << "the expired coupon";
  for (const auto& entry : lists["notCanUsedCouponList"]) {
    if (entry.value("id", "") == "7006") {
      EXPECT_LT(assetDay(entry["endTime"]), today);
    }
  }
  const Json expiredCard = peers.world.locked([](Json& world) { return storedCard(world, "880004"); });
  EXPECT_LT(assetDay(expiredCard["timeEnd"]), today) << "the expired card is dated in the past";
  EXPECT_TRUE(card("880004").empty()) << "and not offered";
  EXPECT_GT(assetDay(card("880001")["timeEnd"]), today);

  struct Refused {
    const char* operation;
    Json body;
    const char* message;
  };
  const Refused refused[] = {
      {"order/useCoupon", Json{{"couponId", "KIRO-7006"}}, "该优惠券已过期"},
      {"order/useGiftCard", Json{{"giftCardkey", "KVC0000880004"}}, "该Korvo卡已过期"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.operation);
    const Json reply = ask(r.operation, r.body, true);
    EXPECT_EQ(reply.value("code", ""), "1");
    EXPECT_EQ(reply.value("msg", ""), r.message);
  }
  EXPECT_DOUBLE_EQ(order()["orderPrice"]["couponDiscount"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(order()["orderPrice"]["giftCardDiscount"].get<double>(), 0);
}

TEST_F(ConfirmationAccount, AnAppliedCouponAndCardStopCountingWhenTheyExpire) {
  order();
  applyCoupon("KIRO-7001");
  applyCard("KVC0000880001");
  const Json applied = order()["orderPrice"];
  ASSERT_GT(applied["couponDiscount"].get<double>(), 0);
  ASSERT_GT(applied["giftCardDiscount"].get<double>(), 0);
  // A year on, by the servers' clock.
  server_clock::SetForTesting later(server_clock::now() + 400 * 86400LL);
  const Json expired = order()["orderPrice"];
  EXPECT_DOUBLE_EQ(expired["couponDiscount"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(expired["giftCardDiscount"].get<double>(), 0);
  EXPECT_EQ(couponList("7001"), "notCanUsedCouponList");
  EXPECT_TRUE(card("880001").empty()) << "an expired card is neither applied nor offered";
  const Json reply = ask("order/useCoupon", Json{{"couponId", "KIRO-7001"}}, true);
  EXPECT_EQ(reply.value("msg", ""), "该优惠券已过期");
}

// The card list offers what an order can use: no card past its date, none
// with nothing left; an order that spends a card to 0.00 takes it off the
// list, and its cancel puts it back.
TEST_F(ConfirmationAccount, TheCardListOffersOnlyTheCardsAnOrderCanUse) {
  order();
  using Ids = std::vector<std::string>;
  EXPECT_EQ(listedCardIds(), (Ids{"880001", "880002", "880003"})) << "not the expired 880004";
  applyCard("KVC0000880001");
  applyCard("KVC0000880002");
  EXPECT_EQ(listedCardIds(), (Ids{"880001", "880002", "880003"})) << "applied, still offered";
  const Json applied = accepted("order/getGiftCardList");
  EXPECT_TRUE(listedCard(applied, "880001").value("selected", false));
  const long long placed = submit();
  ASSERT_GT(placed, 0);
  for (const char* spent : {"880001", "880002"}) {
    ASSERT_DOUBLE_EQ(peers.world.locked([&](Json& world) { return storedCard(world, spent).value("leaveMoney", -1.0); }), 0)
        << spent << ": the order spent it to 0.00";
  }
  EXPECT_EQ(listedCardIds(), Ids{"880003"});
  EXPECT_EQ(cancel(placed).value("code", ""), "0");
  EXPECT_EQ(listedCardIds(), (Ids{"880001", "880002", "880003"})) << "given back";
}

// A coupon with a threshold ("满99") fits an order when the goods it covers
// reach it; one without keeps the flag it was issued with.
TEST(CouponThreshold, DecidesWhetherACouponFitsTheGoodsItCovers) {
  struct Case {
    const char* what;
    std::optional<double> threshold;
    double covered;
    bool issuedUsable;
    bool fits;
  };
  const Case cases[] = {
      {"no threshold, issued usable", std::nullopt, 0, true, true},
      {"no threshold, issued unusable", std::nullopt, 500, false, false},
      {"below the threshold", 99.0, 84.6, true, false},
      {"a cent below", 99.0, 98.99, true, false},
      {"exactly at it", 99.0, 99.0, true, true},
      {"at it through sums of cents", 99.0, 12.9 * 2 - 2 * 2 + 12.9 + 49.9 + 14.4, true, true},
      {"above it, whatever the flag", 99.0, 150, false, true},
      {"no goods covered", 99.0, 0, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sample::couponFits(c.threshold, c.covered, c.issuedUsable), c.fits) << c.what;
  }
}

// On the shipped world the supermarket's goods come to 84.60 after their
// promotion: the Tavi券 of 满99, limited to them, does not fit, is listed
// unusable and refused; the dairy vender's goods do not count towards it,
// more supermarket goods do.
TEST_F(ConfirmationAccount, ACouponWhoseThresholdTheGoodsItCoversMissIsListedUnusableAndRefused) {
  order();
  EXPECT_EQ(couponList("7003"), "notCanUsedCouponList");
  EXPECT_EQ(couponList("7004"), "notCanUsedCouponList") << "no threshold: its flag";
  EXPECT_EQ(couponList("7001"), "couponList");
  EXPECT_EQ(refusal("order/useCoupon", Json{{"couponId", "TAVI-7003"}}), "该优惠券不适用于本订单");
  EXPECT_DOUBLE_EQ(order()["orderPrice"]["couponDiscount"].get<double>(), 0);

  struct Case {
    const char* what;
    const char* skuId;
    int count;
    const char* listedIn;
  };
  const Case cases[] = {
      {"more of the dairy vender's nuts", "500001", 5, "notCanUsedCouponList"},
      {"more supermarket tomatoes (110.40)", "10201102", 3, "couponList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    changeState([&](Json& state) {
      state = sampleOrderConfirmation();
      for (auto& seller : state["sellers"]) {
        for (auto& line : seller["wares"]) {
          if (line["id"] == c.skuId) line["buyNum"] = c.count;
        }
      }
    });
    EXPECT_EQ(couponList("7003"), c.listedIn);
  }
  applyCoupon("TAVI-7003");
  EXPECT_DOUBLE_EQ(order()["orderPrice"]["couponDiscount"].get<double>(), 20);
}

// A world kept while the coupon was applied to an order its goods do not
// reach: it loads, and the coupon no longer stays applied.
TEST_F(ConfirmationAccount, AnAppliedCouponWhoseThresholdIsMissedStopsCounting) {
  changeState([](Json& state) {
    for (auto& entry : state["coupons"]) {
      if (entry["id"] == "7003") entry["selected"] = true;
    }
  });
  const Json price = order()["orderPrice"];
  EXPECT_DOUBLE_EQ(price["couponDiscount"].get<double>(), 0);
  EXPECT_FALSE(listedCoupon(accepted("order/getCouponList"), "7003").value("selected", true));
  applyCoupon("KIRO-7001");
}

// An online-paid order whose assets pay it in full has nothing left for the
// cashier: it is booked paid, at its step "已付款", as a payment leaves it.
TEST_F(ConfirmationAccount, AnOrderItsAssetsPayInFullIsBookedPaid) {
  changeState([](Json& state) {
    Json large = state["giftCards"][1];
    large["id"] = "880009";
    large["key"] = "KVC0000880009";
    large["amount"] = 500;
    large["leaveMoney"] = 500;
    large["discountUsed"] = 0;
    state["giftCards"].push_back(large);
  });
  order();
  applyCard("KVC0000880009");
  const Json price = order()["orderPrice"];
  ASSERT_DOUBLE_EQ(price["factPrice"].get<double>(), 0) << price.dump();
  const Json placed = booked(submit());
  EXPECT_EQ(placed["paymentType"], 4);
  EXPECT_EQ(placed["shouldpay"], 0);
  EXPECT_EQ(placed.value("trackList", ""), "已提交,已付款,配送中,已完成");
  EXPECT_EQ(placed["curTrack"], 1);
  EXPECT_EQ(placed.value("orderStateName", ""), "已付款");
  EXPECT_EQ(sample::paymentRefusal(placed), std::optional<std::string>("订单已支付，请勿重复支付"))
      << "the cashier has nothing to take";
  EXPECT_NEAR(card("880009").value("leaveMoney", 0.0), 500 - price["giftCardDiscount"].get<double>(), 0.001);
}

}  // namespace
}  // namespace mirevo::testing
