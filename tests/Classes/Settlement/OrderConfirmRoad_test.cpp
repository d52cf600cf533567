// The order confirmation walked through the driver on the virtual clock
// against the loopback main gateway, with the maker account's session:
// delivery, payment type, coupons, gift cards, beans, the payment password
// and the submission.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Classes/App/WebViewController.h"
#include "Classes/Order/MyOrderDetailVC.h"
#include "Classes/Order/MyOrderListVC.h"
#include "Classes/Settlement/CouponCell.h"
#include "Classes/Settlement/CouponGiftVC.h"
#include "Classes/Settlement/CouponGiftView.h"
#include "Classes/Settlement/MyQzAssetsVC.h"
#include "Classes/Settlement/NewCouponVC.h"
#include "Classes/Settlement/OrderManagementVC.h"
#include "Classes/Settlement/PaymentTypeView.h"
#include "Classes/Settlement/QZBeanView.h"
#include "Classes/Settlement/SecurityPayView.h"
#include "Classes/Settlement/ShipmentTypeView.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "Classes/Settlement/QzAssetsView.h"
#include "tests/Classes/Settlement/OrderConfirmTestSupport.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

class OrderConfirmRoad : public OrderConfirmTest {
 protected:
  void SetUp() override {
    OrderConfirmTest::SetUp();
    for (const char* picture : {"com_lable_arrow_goto", "com_fixedbar_bg", "com_tabbar_bg", "com_tabbar_divide",
                                "settlement_fixedbar_button_submit_default", "settlement_qzasset_icon_coupon",
                                "settlement_qzasset_icon_qzcard", "settlement_qzasset_fixedbar_input_default",
                                "settlement_address_icon"}) {
      ui::ImageBundle::shared().registerImage(picture, {32, 32});
    }
    auto address = std::make_shared<AddressModel>();
    address->addressId = "501";
    address->name = "张三";
    address->mobile = sample::kPhone;
    address->fullAddress = "北京朝阳区国贸大厦A座";
    AddressManager::sharedAddressManager().addrModel = address;
  }
  // The screen pushed with the current delivery address, as the console's
  // open command pushes it, and the first order and password state shown.
  void open() {
    screen = std::make_shared<OrderManagementVC>();
    screen->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
    push(screen);
    EXPECT_TRUE(gatewayCalls("order/getCurrentOrder").empty()) << "nothing before 0.2 s";
    driver.advance(0.2);
    ASSERT_TRUE(gatewayAnswered("order/getCurrentOrder", 1));
    ASSERT_TRUE(gatewayAnswered("order/checkFundsPwdResult", 1));
  }
  template <class View>
  std::shared_ptr<View> block() const {
    return driver.find<View>();
  }
  bool tapText(const std::string& text) {
    const bool ok = driver.tapText(text);
    driver.advance(1);
    return ok;
  }
  // Runs `send` and waits for the gateway to answer the call it makes.
  bool sendAndAnswer(const std::function<void()>& send, const std::string& operation) {
    const size_t before = gatewayCalls(operation).size();
    send();
    return gatewayAnswered(operation, before + 1);
  }
  bool tapAndAnswer(const std::shared_ptr<ui::View>& view, const std::string& operation) {
    const size_t before = gatewayCalls(operation).size();
    if (!driver.tap(view)) return false;
    return gatewayAnswered(operation, before + 1);
  }
  // The confirmation opened and its order placed as it stands, ending on
  // the success page: the placed order as the gateway notes it.
  Json placeOrder() {
    open();
    EXPECT_TRUE(tapText(OrderInfoCheckoutBar::kSubmitTitle));
    EXPECT_TRUE(gatewayAnswered("order/submit", 1));
    EXPECT_NE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()), nullptr);
    const Json placed = confirmationState()["placed"];
    return placed.empty() ? Json::object() : placed.back();
  }
  std::shared_ptr<ui::NavigationController> ordersStack() const {
    return std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[1]);
  }
  // From the success page to the orders tab, its list loaded again.
  std::shared_ptr<MyOrderListVC> showOrdersTab() {
    const size_t lists = calls("order/listn").size();
    EXPECT_EQ(run("back"), "ok");
    EXPECT_EQ(run("tab 1"), "ok");
    EXPECT_TRUE(answeredAfter("order/listn", lists));
    driver.advance(1);
    return std::dynamic_pointer_cast<MyOrderListVC>(ordersStack()->viewControllers().front());
  }
  std::shared_ptr<OrderManagementVC> screen;
};

TEST_F(OrderConfirmRoad, FromDeliveryThroughAssetsToAPlacedOrder) {
  PassingMessages shown;
  open();
  const auto order = gatewayCalls("order/getCurrentOrder").at(0);
  EXPECT_EQ(order.field("pin"), sample::kMakerPin);
  EXPECT_EQ(order.body->value("id", ""), "501");
  EXPECT_EQ(gatewayCalls("order/checkFundsPwdResult").at(0).body->value("checkPwdType", ""), "1");
  EXPECT_NE(driver.findByText("张三"), nullptr);
  EXPECT_DOUBLE_EQ(block<ShipmentTypeView>()->height(), 220);
  EXPECT_EQ(block<PaymentTypeView>()->radios().size(), 2u);
  EXPECT_EQ(screen->securityPayView(), nullptr) << "no assets used yet";

  // The goods list: one-hour box, saved, totals from the reply, list again.
  ASSERT_TRUE(tapText(ShipmentTypeView::kLinkTitle));
  auto list = std::dynamic_pointer_cast<OrderWareListVC>(top());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 1));
  EXPECT_EQ(list->sections().size(), 2u);
  ASSERT_TRUE(tapAndAnswer(list->oneHourBox(), "order/saveShipment"));
  ASSERT_TRUE(gatewayAnswered("order/getSkuList", 2));
  EXPECT_EQ(list->sumFreightLabel()->text(), "￥6.00");
  ASSERT_TRUE(driver.goBack());
  ASSERT_TRUE(gatewayAnswered("order/getCurrentOrder", 2)) << "the order is loaded again";
  EXPECT_TRUE(screen->settlementModel()->selectOneHour);

  // Payment type: saved, then a refusal puts the radio back.
  const auto cod = block<PaymentTypeView>()->radios().at(1);
  ASSERT_TRUE(tapAndAnswer(cod, "order/savePayment"));
  EXPECT_EQ(gatewayCalls("order/savePayment").back().body->value("paymentId", ""), "1");
  EXPECT_EQ(screen->paymentTypeNow(), "1");
  peers.mainGateway.answerRawOnce("order/savePayment", Reply::json(R"({"code":"1","msg":"该地址不支持在线支付"})"));
  shown.take();
  ASSERT_TRUE(tapAndAnswer(block<PaymentTypeView>()->radios().at(0), "order/savePayment"));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"修改支付方式失败: 该地址不支持在线支付"});
  EXPECT_TRUE(block<PaymentTypeView>()->radios().at(1)->checked()) << "back on the type in force";
  EXPECT_FALSE(block<PaymentTypeView>()->radios().at(0)->checked());
  driver.advance(3);

  // Assets: one coupon, a second refused on the page.
  ASSERT_TRUE(driver.scroll(screen->contentView(), {0, 200}));
  driver.advance(1);
  ASSERT_TRUE(tapText(QzAssetsView::kText));
  auto assets = std::dynamic_pointer_cast<MyQzAssetsVC>(top());
  ASSERT_NE(assets, nullptr);
  EXPECT_EQ(assets->title(), "使用Korvo资产");
  ASSERT_TRUE(gatewayAnswered("order/getQzBean", 1));
  const auto rowList = gatewayCalls("order/getCouponList").at(0);
  EXPECT_EQ(rowList.body->value("pin", ""), sample::kMakerPin) << "the row sends the pin in the body";
  ASSERT_TRUE(tapText("优惠券"));
  auto coupons = std::dynamic_pointer_cast<NewCouponVC>(top());
  ASSERT_NE(coupons, nullptr);
  ASSERT_TRUE(gatewayAnswered("order/getCouponList", 2));
  EXPECT_EQ(gatewayCalls("order/getCouponList").back().field("pin"), sample::kMakerPin) << "the chooser sends it beside";
  // The usable tab's coupon cells on screen, top first (a reply reloads
  // the table, which may hand its cells to other rows).
  const auto usableCells = [&] {
    std::vector<std::shared_ptr<CouponCell>> usable;
    for (const auto& cell : driver.findAllOf<CouponCell>()) {
      if (cell->checkBox()->alpha() > 0 && driver.isVisible(*cell)) usable.push_back(cell);
    }
    std::sort(usable.begin(), usable.end(), [](const auto& a, const auto& b) {
      return a->convertPointToScreen({0, 0}).y < b->convertPointToScreen({0, 0}).y;
    });
    return usable;
  };
  auto usable = usableCells();
  ASSERT_EQ(usable.size(), 2u) << "the two Kiro券; the Tavi券 the goods fall short of is not usable";
  ASSERT_TRUE(tapAndAnswer(usable[0]->checkBox(), "order/useCoupon"));
  EXPECT_EQ(gatewayCalls("order/useCoupon").back().body->value("couponId", ""), "KIRO-7001") << "the key";
  const size_t uses = gatewayCalls("order/useCoupon").size();
  usable = usableCells();
  ASSERT_EQ(usable.size(), 2u);
  ASSERT_TRUE(usable[0]->checkBox()->checked()) << "the applied KIRO-7001";
  ASSERT_TRUE(driver.tap(usable[1]->checkBox()));
  driver.advance(1);
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, NewCouponVC::kOneAtATime);
  EXPECT_FALSE(usable[1]->checkBox()->checked());
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(gatewayCalls("order/useCoupon").size(), uses) << "nothing sent";
  ASSERT_TRUE(driver.goBack());
  ASSERT_TRUE(gatewayAnswered("order/getCouponList", 3)) << "the coupon row reloads";
  EXPECT_NE(driver.findByText("已使用1张Kiro券，抵用"), nullptr);

  // Each row counts what the order can use: the Kiro券 (not the Tavi券 its
  // goods fall short of) and the cards but the expired one.
  std::map<int, std::string> counts;
  for (const auto& row : driver.findAllOf<CouponGiftView>()) counts[row->type] = row->canUseNumLabel()->text();
  EXPECT_EQ(counts, (std::map<int, std::string>{{CouponGiftView::kCoupons, "2可用"}, {CouponGiftView::kGiftCards, "3可用"}}));

  // Gift cards: three tiles, two applied, the total, 确定.
  ASSERT_TRUE(tapText("Korvo卡"));
  auto cards = std::dynamic_pointer_cast<CouponGiftVC>(top());
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(gatewayAnswered("order/getGiftCardList", 2));
  ASSERT_EQ(cards->tiles().size(), 3u) << "the expired card is not offered";
  ASSERT_TRUE(tapAndAnswer(cards->tiles()[0], "order/useGiftCard"));
  EXPECT_EQ(gatewayCalls("order/useGiftCard").back().body->value("giftCardkey", ""), "KVC0000880001");
  ASSERT_TRUE(tapAndAnswer(cards->tiles()[1], "order/useGiftCard"));
  EXPECT_TRUE(cards->tiles()[0]->checkBox->checked());
  EXPECT_TRUE(cards->tiles()[1]->checkBox->checked());
  const Json state = confirmationState();
  double taken = 0;
  for (const auto& card : state["giftCards"]) taken += card.value("discountCurUsed", 0.0);
  char total[32];
  std::snprintf(total, sizeof total, "￥%.2f", taken);
  EXPECT_EQ(cards->totalDiscountLabel()->text(), total);
  ASSERT_TRUE(tapText("确定"));
  ASSERT_TRUE(gatewayAnswered("order/getGiftCardList", 3)) << "the gift-card row reloads";
  EXPECT_NE(driver.findByText("已使用2张Kiro卡，抵用"), nullptr);

  // Beans: all 200.
  auto beans = driver.find<QZBeanView>();
  ASSERT_NE(beans, nullptr);
  ASSERT_TRUE(tapAndAnswer(beans->useBeanBox(), "order/useCancelEditQzBean"));
  EXPECT_EQ(gatewayCalls("order/useCancelEditQzBean").back().body->value("usedQzBean", 0.0), 200);
  EXPECT_NE(driver.findByText("已使用200Korvo豆，抵用"), nullptr);

  // Back: the order again, now with the password row.
  const size_t loads = gatewayCalls("order/getCurrentOrder").size();
  ASSERT_TRUE(driver.goBack());
  ASSERT_TRUE(gatewayAnswered("order/getCurrentOrder", loads + 1));
  const auto row = screen->securityPayView();
  ASSERT_NE(row, nullptr);

  // An empty password is refused; closing the alert marks the row.
  ASSERT_TRUE(tapText(OrderInfoCheckoutBar::kSubmitTitle));
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, "请输入支付密码");
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  driver.advance(1);
  EXPECT_DOUBLE_EQ(row->inputFrame()->layer().borderWidth, 1);
  EXPECT_LE(row->convertRectToScreen(row->bounds()).maxY(),
            screen->checkoutBar()->convertRectToScreen(screen->checkoutBar()->bounds()).minY() + 0.5)
      << "the row is scrolled above the bar";
  EXPECT_TRUE(gatewayCalls("order/submit").empty());

  const double contentHeight = screen->contentView()->height();
  ASSERT_TRUE(driver.type(row->passwordField(), sample::kPaymentPassword)) << driver.lastError();
  driver.advance(1);
  EXPECT_DOUBLE_EQ(screen->contentView()->height(), screen->view()->height() - ui::Keyboard::kHeight)
      << "the content makes room for the keyboard";
  driver.dismissKeyboard();
  driver.advance(1);
  EXPECT_DOUBLE_EQ(screen->contentView()->height(), contentHeight);
  // The delivery place of the moment (the home tab's own start-up may have
  // moved it while the flow ran).
  AddressManager::sharedAddressManager().longitude = "116.460556";
  AddressManager::sharedAddressManager().latitude = "39.908823";
  ASSERT_TRUE(tapText(OrderInfoCheckoutBar::kSubmitTitle));
  ASSERT_TRUE(gatewayAnswered("order/submit", 1));
  const auto submit = gatewayCalls("order/submit").at(0);
  EXPECT_EQ(submit.body->value("userPayPWD", ""), "e10adc3949ba59abbe56e057f20f883e");
  EXPECT_EQ(submit.body->value("lnglatType", ""), "1");
  EXPECT_EQ(submit.body->value("lng", ""), "116.460556");
  EXPECT_EQ(submit.body->value("lat", ""), "39.908823");
  EXPECT_EQ(submit.field("pin"), sample::kMakerPin);
  EXPECT_NE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()), nullptr);
  ASSERT_EQ(confirmationState()["placed"].size(), 1u);
  EXPECT_EQ(gatewayCalls("order/savePayment").back().body->value("paymentId", ""), "1")
      << "the type shown saved with the tap";
  EXPECT_EQ(confirmationState()["placed"][0]["paymentId"], "1") << "cash on delivery, as its radio shows";
  EXPECT_EQ(row->getPayPasswords(), "") << "the password is emptied after the submission";
  screen->checkoutOrder();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(gatewayCalls("order/submit").size(), 1u) << "a placed order is not sent again";
}

}  // namespace
}  // namespace mirevo::testing

namespace mirevo::testing {
namespace {

Reply orderWithCoupon(double couponDiscount) {
  Json result{{"address", {{"id", "501"}, {"name", "张三"}}},
              {"orderPrice", {{"orderPrimitivePrice", 100}, {"factPrice", 90}, {"couponDiscount", couponDiscount}}},
              {"paymentList", Json::array({{{"id", 4}, {"name", "在线支付"}}})}};
  return Reply::json(Json{{"code", "0"}, {"msg", ""}, {"result", result}}.dump());
}

// The order placed here is the account's as any other: the orders tab lists
// it first, awaiting its online payment, for the address it was confirmed for.
TEST_F(OrderConfirmRoad, APlacedOrderIsTheFirstRowOfTheOrdersTab) {
  const Json placed = placeOrder();
  const long long orderId = placed.value("orderId", 0LL);
  auto list = showOrdersTab();
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->dataArray().empty());
  EXPECT_EQ(list->dataArray()[0]->orderId, orderId);
  EXPECT_TRUE(list->dataArray()[0]->isPayable()) << "paid online, it awaits its payment";
  const Json booked = storedOrder(orderId);
  EXPECT_EQ(booked["address"], "北京朝阳区国贸大厦A座");
  EXPECT_EQ(booked["customerName"], "张三");
  EXPECT_EQ(booked["shouldpay"], std::llround(placed["factPrice"].get<double>() * 100));
}

// Paid on the web cashier, the placed order stands at its payment step: the
// detail's path marks "已付款", not the delivery after it.
TEST_F(OrderConfirmRoad, APlacedOrderPaidOnTheCashierStandsAtItsPaymentStep) {
  const long long orderId = placeOrder().value("orderId", 0LL);
  auto list = showOrdersTab();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->dataArray().at(0)->orderId, orderId);
  auto row = std::dynamic_pointer_cast<MyOrderCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(row);
  ASSERT_TRUE(driver.tap(row->gotoPayBtn)) << driver.lastError();
  ASSERT_TRUE(answeredAfter("webpay/pay/sign", 0));
  auto cashier = std::dynamic_pointer_cast<WebViewController>(ordersStack()->topViewController());
  ASSERT_TRUE(cashier);
  const auto pageShows = [&](const std::string& title) {
    return driver.waitFor([&] { return !cashier->webView->isLoading() && cashier->webView->outline().title == title; });
  };
  ASSERT_TRUE(pageShows("收银台"));
  EXPECT_EQ(run("link 确认支付"), "ok");
  ASSERT_TRUE(pageShows("支付成功"));
  const size_t reloads = calls("order/listn").size();
  EXPECT_EQ(run("link 返回商户"), "ok");
  ASSERT_TRUE(answeredAfter("order/listn", reloads));
  driver.advance(1);

  const size_t fetches = calls("order/infon").size();
  ASSERT_TRUE(driver.selectRow(list->tableView(), {0, 0})) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(answeredAfter("order/infon", fetches));
  auto detail = std::dynamic_pointer_cast<MyOrderDetailVC>(ordersStack()->topViewController());
  ASSERT_TRUE(detail);
  ASSERT_TRUE(detail->stateView());
  EXPECT_EQ(detail->stateView()->deliveryLabel->text(), "已付款");
  EXPECT_EQ(detail->stateView()->completeLabel->text(), "配送中");
  EXPECT_EQ(storedOrder(orderId)["curTrack"], 1);
}

TEST_F(OrderConfirmRoad, PasswordRowFollowsBothRepliesWhicheverArrivesFirst) {
  // The reply held back comes second.
  for (const std::string held : {"order/getCurrentOrder", "order/checkFundsPwdResult"}) {
    SCOPED_TRACE(held);
    peers.mainGateway.clearCalls();
    peers.mainGateway.answerRaw("order/getCurrentOrder", orderWithCoupon(0.01));
    peers.mainGateway.answerRaw("order/checkFundsPwdResult", Reply::json(R"({"code":"0","msg":"","result":true})"));
    peers.mainGateway.hold(held);
    screen = std::make_shared<OrderManagementVC>();
    screen->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
    push(screen);
    driver.advance(0.2);
    ASSERT_TRUE(driver.waitFor([&] { return peers.mainGateway.waitingReplies(held) == 1; }));
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ((screen->needPayPwd() != -1) + (screen->payPwdState() != 0), 1) << "the other reply has come";
    EXPECT_EQ(screen->securityPayView(), nullptr) << "one reply alone shows no row";
    peers.mainGateway.release(held);
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ(screen->needPayPwd(), 1);
    EXPECT_EQ(screen->payPwdState(), 1);
    ASSERT_NE(screen->securityPayView(), nullptr);
    EXPECT_EQ(screen->contentView()->sectionAtIndex(4), screen->securityPayView()) << "the last block";
    ASSERT_TRUE(driver.goBack());
    driver.advance(1);
  }
  peers.mainGateway.answerRaw("order/getCurrentOrder", orderWithCoupon(0));
  peers.mainGateway.answerRaw("order/checkFundsPwdResult", Reply::json(R"({"code":"0","msg":"","result":true})"));
  screen = std::make_shared<OrderManagementVC>();
  screen->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
  push(screen);
  driver.advance(0.2);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(screen->payPwdState(), 1);
  EXPECT_EQ(screen->needPayPwd(), 0);
  EXPECT_EQ(screen->securityPayView(), nullptr) << "no asset, no row";
}

TEST_F(OrderConfirmRoad, SubmittingBeforeTheRepliesIsRefusedAndSendsNothing) {
  screen = std::make_shared<OrderManagementVC>();
  screen->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
  push(screen);
  ASSERT_TRUE(tapText(OrderInfoCheckoutBar::kSubmitTitle));
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, "无法确定您是否需要输入支付密码！");
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gatewayCalls("order/submit").empty());
}

TEST_F(OrderConfirmRoad, WithoutAnAddressIdNothingIsSent) {
  screen = std::make_shared<OrderManagementVC>();
  screen->currentAddress = std::make_shared<AddressModel>();
  push(screen);
  driver.advance(0.5);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gatewayCalls("order/getCurrentOrder").empty());
  EXPECT_TRUE(gatewayCalls("order/checkFundsPwdResult").empty());
}

TEST_F(OrderConfirmRoad, CashOnDeliveryIsHiddenWhenTheOrderDoesNotAllowIt) {
  peers.world.locked([](Json& world) { world["orderConfirmation"][sample::kMakerPin]["enabledCod"] = false; });
  open();
  const auto radios = block<PaymentTypeView>()->radios();
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_EQ(radios[0]->tag, PaymentTypeView::kFirstRadioTag);
}

TEST_F(OrderConfirmRoad, TheSubmissionCannotBeCancelledFromItsDialog) {
  open();
  peers.mainGateway.answerRaw("order/submit", Reply::json(R"({"code":"0","msg":"","result":{"orderId":3100000099}})"));
  peers.mainGateway.hold("order/submit");
  ASSERT_TRUE(driver.tapText(OrderInfoCheckoutBar::kSubmitTitle));
  ASSERT_TRUE(WaitDialog::sharedWaitDialog().isLoading());
  WaitDialog::sharedWaitDialog().didTapWaitDialog();
  ASSERT_TRUE(driver.waitFor([&] { return peers.mainGateway.waitingReplies("order/submit") == 1; }));
  peers.mainGateway.release("order/submit");
  ASSERT_TRUE(gatewayAnswered("order/submit", 1));
  EXPECT_TRUE(screen->placed());
  EXPECT_NE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()), nullptr);
}

TEST_F(OrderConfirmRoad, AWrongPasswordIsRefusedAndThePasswordOutlivesOnlyTheScreensShowing) {
  peers.world.locked([](Json& world) {
    world["orderConfirmation"][sample::kMakerPin]["coupons"][0]["selected"] = true;
  });
  open();
  const auto row = screen->securityPayView();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(driver.scroll(screen->contentView(), {0, 300}));
  driver.advance(1);
  ASSERT_TRUE(driver.type(row->passwordField(), "000000"));
  driver.dismissKeyboard();
  driver.advance(1);
  ASSERT_TRUE(tapText(OrderInfoCheckoutBar::kSubmitTitle));
  ASSERT_TRUE(gatewayAnswered("order/submit", 1));
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "提示");
  EXPECT_EQ(driver.alert()->message, sample::kWrongPasswordMessage);
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_FALSE(screen->placed());
  EXPECT_EQ(row->getPayPasswords(), "") << "emptied after the submission";

  ASSERT_TRUE(driver.type(row->passwordField(), "123456"));
  driver.dismissKeyboard();
  push(std::make_shared<ui::ViewController>());
  EXPECT_EQ(row->getPayPasswords(), "123456") << "kept while another screen covers it";
}

TEST_F(OrderConfirmRoad, TheAssetsPageReloadsTheOrderAtEveryDisappearance) {
  open();
  ASSERT_TRUE(driver.scroll(screen->contentView(), {0, 200}));
  driver.advance(1);
  ASSERT_TRUE(tapText(QzAssetsView::kText));
  ASSERT_TRUE(gatewayAnswered("order/getQzBean", 1));
  loadingEnds();
  const size_t loads = gatewayCalls("order/getCurrentOrder").size();
  ASSERT_TRUE(tapText("优惠券"));
  ASSERT_TRUE(gatewayAnswered("order/getCurrentOrder", loads + 1)) << "a chooser over the page";
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  ASSERT_TRUE(driver.goBack());
  ASSERT_TRUE(gatewayAnswered("order/getCurrentOrder", loads + 2)) << "the page popped";
}

TEST_F(OrderConfirmRoad, ARefusedCouponReplyEmptiesTheListsToTheirPlaceholders) {
  auto coupons = std::make_shared<NewCouponVC>();
  push(coupons);
  ASSERT_TRUE(gatewayAnswered("order/getCouponList", 1));
  EXPECT_EQ(driver.findByText("没有可用的Kiro券"), nullptr);
  peers.mainGateway.answerRaw("order/useCoupon", Reply::json(R"({"code":"1","msg":"优惠券已过期"})"));
  std::shared_ptr<CouponCell> first;
  for (const auto& cell : driver.findAllOf<CouponCell>()) {
    if (cell->checkBox()->alpha() > 0 && (!first || cell->top() < first->top())) first = cell;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(tapAndAnswer(first->checkBox(), "order/useCoupon"));
  EXPECT_NE(driver.findByText("没有可用的Kiro券"), nullptr);
  EXPECT_NE(driver.findByText("没有可用的Tavi券"), nullptr);
  ASSERT_TRUE(driver.tap(coupons->unusableTab()));
  driver.advance(1);
  EXPECT_NE(driver.findByText("没有不可用的Kiro券"), nullptr);
  EXPECT_DOUBLE_EQ(coupons->unusableTable()->alpha(), 1);
  EXPECT_DOUBLE_EQ(coupons->usableTable()->alpha(), 0);
}

TEST_F(OrderConfirmRoad, UnusableCouponsTakeNoTap) {
  auto coupons = std::make_shared<NewCouponVC>();
  push(coupons);
  ASSERT_TRUE(gatewayAnswered("order/getCouponList", 1));
  ASSERT_TRUE(driver.tap(coupons->unusableTab()));
  driver.advance(1);
  std::shared_ptr<CouponCell> unusable;
  for (const auto& cell : driver.findAllOf<CouponCell>()) {
    if (cell->checkBox()->alpha() == 0 && driver.isVisible(*cell)) unusable = cell;
  }
  ASSERT_NE(unusable, nullptr);
  EXPECT_DOUBLE_EQ(unusable->contentBlock()->left(), 0);
  EXPECT_FALSE(driver.tap(unusable->checkBox()));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gatewayCalls("order/useCoupon").empty());
}

TEST_F(OrderConfirmRoad, AQuickSecondCardTapCancelsTheFirstAndTheLastReplyDecides) {
  auto cards = std::make_shared<CouponGiftVC>();
  push(cards);
  ASSERT_TRUE(gatewayAnswered("order/getGiftCardList", 1));
  ASSERT_EQ(cards->tiles().size(), 3u) << "the cards an order can use";
  const std::string firstKey = cards->giftItems()[0]->key, secondKey = cards->giftItems()[1]->key;
  const auto sentFor = [&](const std::string& key) {
    size_t sent = 0;
    for (const auto& body : gatewayBodies("order/useGiftCard")) sent += body.value("giftCardkey", "") == key;
    return sent;
  };
  // Both changes stay on the wire until the second has gone out, so the
  // first one's reply comes too late for anything but the cancel.
  peers.mainGateway.answerRaw(
      "order/useGiftCard",
      Reply::json(R"({"code":"0","result":{"giftCards":[{"id":"a","selected":true,"discountCurUsed":1}]}})"));
  peers.mainGateway.hold("order/useGiftCard");
  ASSERT_TRUE(driver.tap(cards->tiles()[0]));
  // A change starts, cancels and starts again: the dropped start may reach
  // the gateway before its cancel or not at all; the running one does.
  ASSERT_TRUE(driver.waitFor([&] { return sentFor(firstKey) >= 1; })) << "the first change is under way";
  peers.mainGateway.answerRaw(
      "order/useGiftCard",
      Reply::json(R"({"code":"0","result":{"giftCards":[{"id":"b","selected":true,"discountCurUsed":2},{"id":"c"}]}})"));
  // The running request's dialog covers the page; the second tap reaches
  // the page as a tap on the tile does.
  ASSERT_EQ(cards->tiles().size(), 3u) << "no reply has come";
  cards->checkSelectCouponOrGiftWithItemView(*cards->tiles()[1]);
  ASSERT_TRUE(driver.waitFor([&] { return sentFor(secondKey) >= 1; })) << "the second change is under way";
  peers.mainGateway.release("order/useGiftCard");
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(cards->giftItems().size(), 2u) << "the second reply's list";
  EXPECT_EQ(cards->giftItems()[0]->id, "b");
  EXPECT_EQ(cards->totalDiscountLabel()->text(), "￥2.00");
}

TEST_F(OrderConfirmRoad, GiftCardRepliesCountCodeZeroAsNumberOrTextAndShowRefusals) {
  auto cards = std::make_shared<CouponGiftVC>();
  push(cards);
  ASSERT_TRUE(gatewayAnswered("order/getGiftCardList", 1));
  const std::pair<const char*, size_t> accepted[] = {
      {R"({"code":0,"result":{"giftCards":[{"id":"a"}]}})", 1},
      {R"({"result":{"giftCards":[]}})", 0},
  };
  for (const auto& [reply, tiles] : accepted) {
    peers.mainGateway.answerRaw("order/getGiftCardList", Reply::json(reply));
    ASSERT_TRUE(sendAndAnswer([&] { cards->fetchGifts(); }, "order/getGiftCardList"));
    EXPECT_EQ(cards->tiles().size(), tiles) << reply;
  }
  EXPECT_EQ(cards->totalDiscountLabel()->text(), "￥0.00");
  peers.mainGateway.answerRaw("order/getGiftCardList", Reply::json(R"({"code":"3","msg":"Korvo卡服务繁忙"})"));
  PassingMessages shown;
  ASSERT_TRUE(sendAndAnswer([&] { cards->fetchGifts(); }, "order/getGiftCardList"));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"错误: Korvo卡服务繁忙"});
}

TEST_F(OrderConfirmRoad, BeanRowRefusalsAndTheBusyControllerDroppingATap) {
  peers.mainGateway.answerRaw(
      "order/getQzBean", Reply::json(R"({"code":"0","result":{"qzBeanVO":{"usedQzBeanCount":0,"canUseQzBeanCount":200}}})"));
  peers.mainGateway.hold("order/getQzBean");
  auto assets = std::make_shared<MyQzAssetsVC>();
  push(assets);
  auto beans = driver.find<QZBeanView>();
  ASSERT_NE(beans, nullptr);
  // The load's dialog covers the row; the tap reaches the box as a tap on
  // it does: it flips and reports.
  const auto box = beans->useBeanBox();
  box->setChecked(true);
  box->delegate.lock()->checkView(*box, true);
  EXPECT_TRUE(box->checked()) << "the box shows the tap";
  ASSERT_TRUE(driver.waitFor([&] { return peers.mainGateway.waitingReplies("order/getQzBean") == 1; }));
  peers.mainGateway.release("order/getQzBean");
  ASSERT_TRUE(gatewayAnswered("order/getQzBean", 1));
  EXPECT_TRUE(gatewayCalls("order/useCancelEditQzBean").empty()) << "dropped while the load ran";
  EXPECT_FALSE(beans->useBeanBox()->checked()) << "the reply sets the box";
  loadingEnds();
  driver.advance(3);
  peers.mainGateway.answerRaw("order/useCancelEditQzBean", Reply::json(R"({"code":"1","msg":"Korvo豆不足"})"));
  PassingMessages shown;
  ASSERT_TRUE(tapAndAnswer(beans->useBeanBox(), "order/useCancelEditQzBean"));
  EXPECT_EQ(gatewayCalls("order/useCancelEditQzBean").back().body->value("usedQzBean", -1.0), 200);
  EXPECT_EQ(shown.take(), std::vector<std::string>{"使用Kiro豆出错: Korvo豆不足"});
}

}  // namespace
}  // namespace mirevo::testing

namespace mirevo::testing {
namespace {

// What the confirmation shows of the order its submit places.
struct ShownOrder {
  std::string amount;    // the bar's amount to pay
  bool oneHour = false;  // the one-hour box
  std::string payment;   // the checked payment type's name
};

class ShownOrderRoad;

// A way the order under confirmation comes apart on the server from the one
// the screen shows: `drift` brings it about on the opened screen; the first
// tap on submit answers with `catchUp`, the request that brings the screen
// up to the server's order, or none while a change is under way, which
// `settle` then lets end. A payment type the server lost needs no second
// tap: the tap saves the type shown and the order goes with it.
struct OrderApart {
  const char* name;
  std::function<void(ShownOrderRoad&)> drift;
  const char* catchUp;
  std::function<void(ShownOrderRoad&)> settle;
  bool placedAtTheFirstTap = false;
};

void PrintTo(const OrderApart& apart, std::ostream* out) { *out << apart.name; }

class ShownOrderRoad : public OrderConfirmRoad, public ::testing::WithParamInterface<OrderApart> {
 public:
  // What the cases drive.
  using OrderConfirmRoad::driver;
  using OrderConfirmRoad::gatewayAnswered;
  using OrderConfirmRoad::gatewayCalls;
  using OrderConfirmRoad::peers;
  using OrderConfirmRoad::screen;

  // The screen's blocks, found on it whether or not it is in front.
  std::shared_ptr<ShipmentTypeView> delivery() const {
    return std::dynamic_pointer_cast<ShipmentTypeView>(screen->contentView()->sectionAtIndex(1));
  }
  std::shared_ptr<PaymentTypeView> payment() const {
    return std::dynamic_pointer_cast<PaymentTypeView>(screen->contentView()->sectionAtIndex(2));
  }
  ShownOrder shownOrder() const {
    ShownOrder shown{screen->checkoutBar()->priceLabel()->text(), delivery()->oneHourBox()->checked(), ""};
    for (const auto& radio : payment()->radios()) {
      if (radio->checked()) shown.payment = radio->title();
    }
    return shown;
  }
  void networkOff() { ASSERT_EQ(run("network off"), "ok"); }
  void networkBack() {
    ASSERT_EQ(run("network wifi"), "ok");
    // The home behind reloads on the network's return, under its loading look.
    loadingEnds();
  }
  // Closes the failure message a change leaves.
  void messageGoes() {
    ASSERT_TRUE(driver.waitForRest());
    driver.advance(3);
    ASSERT_TRUE(driver.waitForRest());
  }
  void tapOneHour() { ASSERT_TRUE(driver.tap(delivery()->oneHourBox())) << driver.lastError(); }
  void typePassword() {
    const auto row = screen->securityPayView();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.scroll(screen->contentView(), {0, 300}));
    driver.advance(1);
    ASSERT_TRUE(driver.type(row->passwordField(), sample::kPaymentPassword)) << driver.lastError();
    driver.dismissKeyboard();
    driver.advance(1);
  }
  // The one order placed holds the amount, payment type and one-hour
  // option `shown`.
  void expectPlacedAsShown(const ShownOrder& shown) {
    const Json placed = confirmationState()["placed"];
    ASSERT_EQ(placed.size(), 1u);
    char amount[32];
    std::snprintf(amount, sizeof amount, "￥%.2f", placed[0]["factPrice"].get<double>());
    EXPECT_EQ(shown.amount, amount) << "the amount to pay";
    EXPECT_EQ(shown.payment, placed[0]["paymentId"] == "1" ? "货到付款" : "在线支付") << "the payment type";
    const Json booked = storedOrder(placed[0].value("orderId", 0LL));
    EXPECT_EQ(booked["totalfee"], shown.oneHour ? 600 : 500) << "the one-hour option";
  }
  void couponOnTheServer(bool selected) {
    peers.world.locked([&](Json& world) {
      world["orderConfirmation"][sample::kMakerPin]["coupons"][0]["selected"] = selected;
    });
  }
};

const OrderApart kApart[] = {
    {"ADeliveryChangeStillOnTheWire",
     [](ShownOrderRoad& t) {
       // The gateway has taken the change; its answer has not come.
       t.peers.mainGateway.hold("order/saveShipment");
       t.tapOneHour();
       ASSERT_TRUE(t.driver.waitFor([&] { return t.peers.mainGateway.waitingReplies("order/saveShipment") == 1; }));
     },
     nullptr,
     [](ShownOrderRoad& t) {
       EXPECT_TRUE(WaitDialog::sharedWaitDialog().isLoading()) << "the tap waits for the change";
       t.peers.mainGateway.release("order/saveShipment");
     }},
    {"ARefusedDeliveryChange",
     [](ShownOrderRoad& t) {
       // The box stays as the buyer left it, the order without the option.
       t.peers.mainGateway.answerRaw("order/saveShipment", Reply::json(R"({"code":"1","msg":"1小时达已约满"})"));
       t.tapOneHour();
       t.messageGoes();
       ASSERT_TRUE(t.delivery()->oneHourBox()->checked());
     },
     "order/getCurrentOrder", nullptr},
    {"APaymentChangeThatGotNoReply",
     [](ShownOrderRoad& t) {
       // The radio stays on the type tapped, the order on the type before.
       t.networkOff();
       ASSERT_TRUE(t.driver.tap(t.payment()->radios().at(1))) << t.driver.lastError();
       ASSERT_TRUE(t.driver.waitForRest());
       t.networkBack();
       ASSERT_TRUE(t.payment()->radios().at(1)->checked());
     },
     "order/savePayment", nullptr, true},
    {"AnAssetChangeWhoseOrderGotNoReply",
     [](ShownOrderRoad& t) {
       // A coupon shown; the assets page then takes it off, and the order
       // it asks for on leaving gets no reply.
       t.couponOnTheServer(true);
       const size_t loads = t.gatewayCalls("order/getCurrentOrder").size();
       t.screen->assetsChanged();
       ASSERT_TRUE(t.gatewayAnswered("order/getCurrentOrder", loads + 1));
       t.couponOnTheServer(false);
       t.networkOff();
       t.screen->assetsChanged();
       ASSERT_TRUE(t.driver.waitForRest());
       t.networkBack();
       t.typePassword();
     },
     "order/getCurrentOrder", nullptr},
};

// Whatever the screen showed when submit was tapped is what the placed
// order holds: a tap while the order shown may not be the server's sends
// no order, and the order goes at a later tap, once the screen shows it;
// a payment type shown goes with the tap that saves it.
TEST_P(ShownOrderRoad, SubmitPlacesOnlyTheOrderTheScreenShows) {
  const auto& apart = GetParam();
  open();
  apart.drift(*this);
  ASSERT_FALSE(HasFatalFailure());
  const ShownOrder first = shownOrder();
  const size_t caughtUp = apart.catchUp ? gatewayCalls(apart.catchUp).size() : 0;
  ASSERT_TRUE(driver.tapText(OrderInfoCheckoutBar::kSubmitTitle)) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  if (apart.catchUp) {
    EXPECT_EQ(gatewayCalls(apart.catchUp).size(), caughtUp + 1) << "the tap brings the screen up";
  }
  if (apart.placedAtTheFirstTap || !gatewayCalls("order/submit").empty()) {
    EXPECT_TRUE(apart.placedAtTheFirstTap) << "an order at the first tap";
    ASSERT_TRUE(gatewayAnswered("order/submit", 1));
    return expectPlacedAsShown(first);
  }
  if (apart.settle) apart.settle(*this);
  loadingEnds();
  driver.advance(3);
  ASSERT_TRUE(driver.waitForRest());

  const ShownOrder second = shownOrder();
  ASSERT_TRUE(driver.tapText(OrderInfoCheckoutBar::kSubmitTitle)) << driver.lastError();
  ASSERT_TRUE(gatewayAnswered("order/submit", 1));
  EXPECT_NE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()), nullptr);
  expectPlacedAsShown(second);
}

INSTANTIATE_TEST_SUITE_P(Apart, ShownOrderRoad, ::testing::ValuesIn(kApart),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirevo::testing
