// The walk's order and home checks on tiny fixtures: each must catch an
// order or a header that disagrees with the screen, and pass one that agrees.
#include "tests/monkey/OrderChecks.h"

#include <gtest/gtest.h>

#include "Classes/Home/Nav.h"
#include "platform/ui/Screen.h"
#include "tests/monkey/HomeChecks.h"

namespace mirevo::testing {
namespace {

// A check's finding: none where `caught` is empty, else one holding it.
void expectFinding(const char* what, const std::optional<std::string>& found, const std::string& caught) {
  // gtest evaluates the streamed message only on failure, so found is dereferenced only when it
  // holds a finding.
  if (caught.empty()) {
    EXPECT_FALSE(found) << what << ": " << *found;
  } else {
    // ASSERT leaves only this helper; the caller's loop goes on. `caught` is matched as a
    // substring, so each case gives only a piece of the finding.
    ASSERT_TRUE(found) << what;
    EXPECT_NE(found->find(caught), std::string::npos) << what << ": " << *found;
  }
}

// The supermarket checkout as it shows 家 and 90.70 to pay on delivery.
ShownOrder checkoutShowingHome() {
  // Fields in ShownOrder's order: screen, prompt, receiver, address, amount as written, payment
  // type.
  return {"SettlementViewController", std::nullopt, "张三 13912345678", "朝阳区SOHO现代城B座808", "¥ 90.70",
          "货到付款"};
}

// An order as the order book keeps it.
Json placedOrder(const std::string& address = "朝阳区SOHO现代城B座808", long long shouldpay = 9070,
                 int paymentType = 1, const std::string& name = "张三") {
  // The defaults agree with checkoutShowingHome: the same address, 9070 cents for "¥ 90.70", code
  // 1 for 货到付款 and the name 张三.
  return Json{{"orderId", 2147484648LL}, {"customerName", name},       {"mobile", "13912345678"},
              {"address", address},      {"shouldpay", shouldpay},     {"paymentType", paymentType}};
}

TEST(OrderChecks, APlacedOrderCarriesWhatItsScreenShowed) {
  struct Case {
    const char* what;
    ShownOrder shown;
    Json placed;
    const char* caught;  // a piece of the failure; empty: it agrees
  };
  // Two blanks between name and phone and none after ¥: neither may cause a finding.
  ShownOrder takeaway{"ChooseEatTimeViewController", std::nullopt, "张三  13912345678", "朝阳区SOHO现代城B座808",
                      "¥90.70", "餐到付款"};
  // A full-width "￥" and 在线支付, which needs payment code 4.
  ShownOrder confirmation{"OrderManagementVC", std::nullopt, "张三 13912345678", "朝阳区SOHO现代城B座808", "￥90.70",
                          "在线支付"};
  ShownOrder prompt = checkoutShowingHome();
  prompt.prompt = "选择收货地址";
  ShownOrder noAmount = checkoutShowingHome();
  // "--" holds no digits, so it differs from any amount.
  noAmount.amount = "--";
  ShownOrder noPayment = checkoutShowingHome();
  // An empty payment type skips the type comparison, so code 4 passes.
  noPayment.paymentType = "";
  ShownOrder noAddress = checkoutShowingHome();
  // An empty address triggers sendsNoOrder before any field is compared.
  noAddress.address = "";
  // The expected amount text is the placed cents in the shown format: 8070 against "¥ 90.70" gives
  // "¥ 80.70".
  const Case cases[] = {
      {"the order as shown", checkoutShowingHome(), placedOrder(), ""},
      {"another address", checkoutShowingHome(), placedOrder("朝阳区国贸大厦A座1001"),
       "showed the address \"朝阳区SOHO现代城B座808\"; order 2147484648 carries \"朝阳区国贸大厦A座1001\""},
      {"another receiver", checkoutShowingHome(), placedOrder("朝阳区SOHO现代城B座808", 9070, 1, "李四"),
       "showed the receiver \"张三 13912345678\""},
      {"another amount", checkoutShowingHome(), placedOrder("朝阳区SOHO现代城B座808", 8070),
       "showed the amount \"¥ 90.70\"; order 2147484648 carries \"¥ 80.70\""},
      {"another payment type", checkoutShowingHome(), placedOrder("朝阳区SOHO现代城B座808", 9070, 4),
       "showed the payment type \"货到付款\"; order 2147484648 carries payment type 4"},
      {"two blanks between name and phone", takeaway, placedOrder(), ""},
      {"the confirmation's price label, paid online", confirmation, placedOrder("朝阳区SOHO现代城B座808", 9070, 4), ""},
      {"cash on delivery placed online", confirmation, placedOrder(), "showed the payment type \"在线支付\""},
      {"a screen naming no payment type", noPayment, placedOrder("朝阳区SOHO现代城B座808", 9070, 4), ""},
      {"no amount shown", noAmount, placedOrder(), "showed the amount \"--\""},
      {"the address prompt", prompt, placedOrder(),
       "asked to choose an address (\"选择收货地址\"), yet order 2147484648 was placed"},
      {"no address shown", noAddress, placedOrder(), "showed no address, yet order 2147484648 was placed"},
  };
  for (const auto& c : cases) expectFinding(c.what, orderDiffers(c.shown, c.placed), c.caught);
}

TEST(OrderChecks, AnAmountIsWrittenAsTheScreenWritesItsOwn) {
  EXPECT_EQ(amountWrittenLike("¥ 12.50", 1990), "¥ 19.90");
  EXPECT_EQ(amountWrittenLike("￥169.60", 16960), "￥169.60");
  EXPECT_EQ(amountWrittenLike("-¥ 0.00", 500), "-¥ 5.00");
  EXPECT_EQ(amountWrittenLike("应付 ¥8 元", 800), "应付 ¥8.00 元");
  EXPECT_EQ(amountWrittenLike("--", 100), "1.00") << "a text without a number gives the number alone";
}

// Each case is a row of actions, each with what its screen showed, the
// requests it sent and the orders placed meanwhile; only the last action
// may be caught.
TEST(OrderChecks, EachActionsOrdersAreHeldAgainstItsScreen) {
  struct Action {
    std::optional<ShownOrder> shown;
    std::vector<const char*> sent;  // operations; "bare:" before one sends it bare
    std::vector<Json> placed;
  };
  struct Case {
    const char* what;
    std::vector<Action> actions;
    const char* caught;
  };
  ShownOrder prompt = checkoutShowingHome();
  prompt.prompt = "选择收货地址";
  // In the last case the second action has no order screen; had the first action's order not been
  // counted as seen, it would be reported there.
  const Case cases[] = {
      {"a submit placing the order shown", {{checkoutShowingHome(), {"order/submitOrder"}, {placedOrder()}}}, ""},
      {"a submit placing another amount",
       {{checkoutShowingHome(), {"order/submitOrder"}, {placedOrder("朝阳区SOHO现代城B座808", 100)}}},
       "showed the amount \"¥ 90.70\"; order 2147484648 carries \"¥ 1.00\" (placed by \"tap 提交订单\")"},
      {"an order placed from a screen that sends none",
       {{std::nullopt, {"order/submitOrder"}, {placedOrder()}}},
       "order 2147484648 was placed by \"tap 提交订单\" while no order screen was in front"},
      {"a submit sent while the screen asks for an address", {{prompt, {"order/submitOrder"}, {}}},
       "asked to choose an address (\"选择收货地址\"), yet \"tap 提交订单\" sent \"order/submitOrder\""},
      {"the request layer's bare second read while the screen asks for an address",
       {{prompt, {"bare:order/submitOrder"}, {}}}, ""},
      {"a settlement asked for while the screen asks for an address", {{prompt, {"order/getCurrentSettlement"}, {}}},
       ""},
      {"an order of an earlier action is not looked at again",
       {{checkoutShowingHome(), {"order/submitOrder"}, {placedOrder()}}, {std::nullopt, {}, {}}}, ""},
  };
  for (const auto& c : cases) {
    // The book holds one order from before the walk.
    Json books{{"mrv_user01", Json::array({placedOrder("somewhere else", 1)})}};
    OrderWatch watch(books);
    std::vector<FaultedRequest> all;
    for (size_t a = 0; a < c.actions.size(); ++a) {
      const auto& action = c.actions[a];
      // Every action is called "tap 提交订单", the name the expected findings quote.
      watch.begin(a, "tap 提交订单", action.shown);
      // first is the request count before this action, so check sees only this action's requests.
      const size_t first = all.size();
      for (std::string operation : action.sent) {
        FaultedRequest request;
        request.bare = operation.starts_with("bare:");
        // A "bare:" prefix of five characters is cut off and marks the request bare.
        request.operation = request.bare ? operation.substr(5) : operation;
        all.push_back(request);
      }
      // Orders join the book between begin and check, as the peers would place them during the
      // action.
      for (const auto& order : action.placed) books["mrv_user01"].push_back(order);
      // Only the last action may be caught; every earlier one must give no finding.
      expectFinding(c.what, watch.check(a, all, first, books), a + 1 < c.actions.size() ? "" : c.caught);
    }
  }
}

TEST(HomeChecks, TheHeaderNamesTheCurrentAddressOrNoSavedOne) {
  struct Case {
    const char* what;
    HomeHeader header;
    const char* caught;
  };
  const std::vector<std::string> saved = {"SOHO现代城", "国贸大厦", "中关村广场"};
  // Going by the expected findings, a finding comes only when the header is signed in with a 送至
  // line that names another place than the current address, or, with no address current, a saved
  // address's place.
  const Case cases[] = {
      {"signed out", {false, "SOHO现代城", "国贸商城", "国贸大厦", saved}, ""},
      {"no 送至 line", {true, std::nullopt, "SOHO现代城", "国贸大厦", saved}, ""},
      {"the current address", {true, "SOHO现代城", "SOHO现代城", "国贸大厦", saved}, ""},
      {"another place than the current address", {true, "中关村广场", "SOHO现代城", "国贸大厦", saved},
       "the home's header shows \"送至：中关村广场\" while the current address is at \"SOHO现代城\""},
      {"the device's place while an address is current", {true, "国贸大厦", "SOHO现代城", "国贸大厦", saved},
       "while the current address is at \"SOHO现代城\""},
      {"nothing after 送至 while an address is current", {true, "", "SOHO现代城", "国贸大厦", saved},
       "the home's header shows \"送至：\" while the current address is at \"SOHO现代城\""},
      {"no current address, the device's place, also saved", {true, "国贸大厦", std::nullopt, "国贸大厦", saved}, ""},
      {"no current address, a place not saved", {true, "建外SOHO", std::nullopt, "国贸大厦", saved}, ""},
      {"no current address, a saved one's place", {true, "SOHO现代城", std::nullopt, "国贸大厦", saved},
       "shows \"送至：SOHO现代城\", a saved address, while no address is current"},
  };
  for (const auto& c : cases) expectFinding(c.what, headerDisagrees(c.header), c.caught);
}

TEST(HomeChecks, OnlyAShownLineOfTheHeaderTellsWhereGoodsGo) {
  ui::Screen::main().setForTesting({320, 568}, 2);
  Nav nav({0, 0, 320, 64}, nullptr, nullptr, nullptr);
  nav.addressLabel->setTitle("送至：SOHO现代城");
  // With the address label hidden and the no-address label showing another text, no 送至 line is
  // read.
  nav.addressLabel->setHidden(true);
  nav.noAddressLabel->setTitle("您尚未选择地址");
  nav.noAddressLabel->setHidden(false);
  EXPECT_EQ(deliverToShownBy(nav), std::nullopt);
  nav.noAddressLabel->setTitle("送至：");
  // A shown "送至：" with nothing after it gives an empty place, not none.
  EXPECT_EQ(deliverToShownBy(nav), std::optional<std::string>(""));
  nav.noAddressLabel->setHidden(true);
  // Only the shown label counts: the address label's text after "送至：" is read once it shows.
  nav.addressLabel->setHidden(false);
  EXPECT_EQ(deliverToShownBy(nav), std::optional<std::string>("SOHO现代城"));
}

}  // namespace
}  // namespace mirevo::testing
