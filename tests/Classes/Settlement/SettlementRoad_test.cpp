// The checkout road end to end: from the cart "购物清单" to "结算" and the
// placed order, against the sample world on the virtual clock; and the
// checkout's decisions on replies, coupon codes, remarks and submissions.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Settlement/SettlementViewController.h"
#include "Classes/Settlement/SettlementWareCell.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "Classes/Store/StoreManager.h"
#include "platform/ui/Keyboard.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/sample/CheckoutService.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// Each test starts signed in, with the supermarket as the current store of type 1 and a cart of
// two checked lines in the sample world.
class SettlementRoad : public StoreScreenTest {
 protected:
  void SetUp() override {
    StoreScreenTest::SetUp();
    signIn();
    StoreManager::shareInstance().storeId = sample::kSupermarketStoreId;
    StoreManager::shareInstance().storeType = 1;
    // Two checked lines: 12.90 x 2 and 59.90.
    peers.world.locked([](Json& world) {
      // The cart is keyed by cartUuid(); both lines are checked ("1") so both reach the
      // settlement.
      world["carts"][cartUuid()] = Json::array({
          Json{{"skuId", "100001"}, {"num", 2}, {"checkType", "1"}, {"suitType", "0"}},
          Json{{"skuId", "200001"}, {"num", 1}, {"checkType", "1"}, {"suitType", "0"}},
      });
    });
  }

  // The cart screen, then "去结算": the checkout with its first settlement.
  std::shared_ptr<SettlementViewController> openCheckout(bool waitForReply = true) {
    auto cart = std::make_shared<ShoppingCarVC>();
    cart->storeId = sample::kSupermarketStoreId;
    cart->storeType = 1;
    // The call counts are taken before the push so that the waits below are for the requests this
    // opening makes, not for earlier ones.
    const size_t carts = calls("cart/query").size();
    const size_t settlements = calls("order/getCurrentSettlement").size();
    push(cart);
    EXPECT_TRUE(answered("cart/query", carts + 1));
    loadingEnds();
    EXPECT_EQ(run("tap 去结算"), "ok");
    driver.advance(1);
    auto screen = std::dynamic_pointer_cast<SettlementViewController>(top());
    EXPECT_TRUE(screen);
    // With waitForReply false the screen is returned while its first settlement may still be out,
    // for tests that hold the gateway.
    if (screen && waitForReply) {
      EXPECT_TRUE(settled(settlements + 1));
    }
    return screen;
  }
  bool settled(size_t count) {
    const bool ok = answered("order/getCurrentSettlement", count);
    // One second on the clock after the reply, so that what the screen does with it has run before
    // the caller checks.
    driver.advance(1);
    return ok;
  }
  std::shared_ptr<SettlementViewController> checkout() const {
    return std::dynamic_pointer_cast<SettlementViewController>(top());
  }
  std::shared_ptr<SettlementWareCell> row(int index) const {
    // Rows are looked up in section 0 of the ware table; the cast gives nullptr when the cell
    // there is not a SettlementWareCell.
    return std::dynamic_pointer_cast<SettlementWareCell>(
        checkout()->wareView()->table()->cellForRowAtIndexPath({0, index}));
  }
  // Taps the submit button where the user can reach it.
  bool tapSubmit() {
    // With the keyboard gone the scroll view is back at its full height before the bottom offset
    // is computed.
    driver.dismissKeyboard();
    auto screen = checkout();
    // Scrolls to the bottom: content height less visible height, clamped at 0 when the content is
    // shorter. Content of 900 in a view of 600 gives offset 300; 500 in 600 gives 0.
    screen->scrollView()->setContentOffset({0, std::max(0.0, screen->scrollView()->contentSize().height -
                                                                  screen->scrollView()->bounds().height())});
    driver.settle();
    return driver.tap(screen->submitButton());
  }
  void useCode(const std::string& code) {
    auto screen = checkout();
    // The field is cleared first so the typed code replaces any earlier one rather than following
    // it.
    screen->couponView()->setCouponText("");
    ASSERT_TRUE(driver.type(screen->couponView()->couponTextField, code)) << driver.lastError();
    driver.dismissKeyboard();
    ASSERT_TRUE(driver.tap(screen->couponView()->useButton)) << driver.lastError();
  }
  void addBookAddress(const char* id, const char* full, const char* latitude, const char* longitude) {
    peers.world.locked([&](Json& world) {
      // The id arrives as text and is stored in the book as a number parsed with stoll.
      world["addressBooks"][kUserPin]["addresses"].push_back(Json{{"id", std::stoll(id)},
                                                                 {"name", "张三"},
                                                                 {"mobile", sample::kPhone},
                                                                 {"fullAddress", full},
                                                                 {"latitude", latitude},
                                                                 {"longitude", longitude}});
    });
  }
  // Makes an address of the book the one the checkout asks for, leaving
  // the delivery point at 国贸.
  void chooseAddress(const char* id, const char* latitude, const char* longitude) {
    // Only the address manager's current model changes; nothing is posted, so the checkout sees it
    // on its next settlement or notification.
    auto model = std::make_shared<AddressModel>();
    model->addressId = id;
    model->latitude = latitude;
    model->longitude = longitude;
    AddressManager::sharedAddressManager().addrModel = model;
  }
  // A settlement for a changed address, its reply kept on the wire.
  void changeAddressWhileHeld(const char* id, const char* latitude, const char* longitude) {
    // The hold is set and the waiting count taken before the notification, so the wait below sees
    // the one new settlement held on the wire.
    peers.productGateway.hold("order/getCurrentSettlement");
    const size_t waiting = peers.productGateway.waitingReplies("order/getCurrentSettlement");
    chooseAddress(id, latitude, longitude);
    sys::NotificationCenter::defaultCenter().post("update_address");
    ASSERT_TRUE(driver.waitFor([&] { return peers.productGateway.waitingReplies("order/getCurrentSettlement") > waiting; }));
    // The home behind reloads for the new address; its loading look goes first.
    ASSERT_TRUE(driver.waitForRest());
  }
  // A screen pushed over the checkout and gone again, with `meanwhile`
  // done while it covers it: the checkout appears again.
  void appearAgain(const std::shared_ptr<SettlementViewController>& screen,
                   const std::function<void()>& meanwhile = [] {}) {
    // The pop is not animated and one second is advanced, so the checkout's reappearance has run
    // by the assert.
    push(std::make_shared<ui::ViewController>());
    meanwhile();
    homeStack()->popViewControllerAnimated(false);
    driver.advance(1);
    ASSERT_EQ(top(), screen);
  }
  std::vector<Json> orderRecords() const {
    std::vector<Json> out;
    for (const auto& upload : peers.collector.uploads()) {
      for (const auto& record : upload.records()) {
        // Only collector records of type "4" are kept, across all uploads and in their order.
        if (record.value("type", "") == "4") out.push_back(record);
      }
    }
    return out;
  }
};

// One pass over the whole road: the first settlement's request and what it shows, a line remark,
// an accepted code, the order remark and the submission, the server's record of the order, and
// leaving.
TEST_F(SettlementRoad, FromTheCartToAPlacedOrderWithRemarksAndACouponCode) {
  LogRecorder log;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "结算");
  ASSERT_FALSE(calls("order/getCurrentSettlement").empty());
  const Json asked = bodies("order/getCurrentSettlement").front();
  // The first settlement asks with aging 5 and carries no couponCode field at all.
  EXPECT_EQ(asked.value("aging", Json()), Json(5));
  EXPECT_EQ(asked.value("cartUuid", ""), cartUuid());
  EXPECT_EQ(asked.value("storeId", ""), sample::kSupermarketStoreId);
  EXPECT_FALSE(asked.contains("couponCode"));
  EXPECT_EQ(calls("order/getCurrentSettlement").front().field("client"), "mrv");
  // Address, lines and prices: 12.90 x 2 + 59.90, the cart's 2.00 off
  // each apple, 5.00 delivery.
  EXPECT_EQ(screen->addressView()->nameLabel()->text(), "张三");
  // A 30 header plus 44 for each of the two lines gives 118.
  EXPECT_EQ(screen->wareView()->getTableHeight(), 30 + 2 * 44);
  ASSERT_TRUE(row(1));
  EXPECT_EQ(row(0)->wareNumLabel->text(), "x2");
  // 85.70 = 12.90 x 2 + 59.90; the -4.00 is 2.00 off each of two apples; the payable 86.70 = 85.70
  // - 4.00 + 5.00.
  EXPECT_EQ(screen->priceView()->orderPriceLabel()->text(), "¥ 85.70");
  EXPECT_EQ(screen->priceView()->discountLabel()->text(), "-¥ 4.00");
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 86.70");
  EXPECT_EQ(screen->priceView()->payTypeLabel()->text(), "货到付款");

  // Line 2's remark "少放辣", saved: its icon changes.
  ASSERT_TRUE(driver.tap(row(1)->remarkButton)) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(driver.isVisible(*screen->remarkAnimationView()));
  ASSERT_TRUE(driver.type(screen->remarkAnimationView()->remarkTextView, "少放辣")) << driver.lastError();
  EXPECT_EQ(run("tap 保存"), "ok");
  driver.advance(1);
  EXPECT_FALSE(screen->remarkAnimationView()->superview()) << "the panel slid away";
  // Once the remark is saved, the remark button's normal image becomes
  // SettlementWareCell::kRemarkedImage.
  EXPECT_EQ(row(1)->remarkButton->imageForState(ui::kControlStateNormal)->name(),
            ui::Image::named(SettlementWareCell::kRemarkedImage).name());
  EXPECT_TRUE(clicked("remarkButtonClicked", "remarkAnimationView"));

  // "MRV10": the alert, prices 10.00 lower, the row locked; the remark stays.
  useCode(sample::kCouponCode);
  // The code's settlement is the second of the test: 86.70 - 10.00 = 76.70 payable and 4.00 +
  // 10.00 = 14.00 discount.
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("couponCode", ""), "MRV10");
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 76.70");
  EXPECT_EQ(screen->priceView()->discountLabel()->text(), "-¥ 14.00");
  EXPECT_FALSE(screen->couponView()->couponTextField->isEnabled());
  EXPECT_FALSE(screen->couponView()->useButton->isEnabled());
  EXPECT_EQ(screen->infoModel->wareList[1]->remarkText, "少放辣") << "the remark survives the new settlement";
  EXPECT_TRUE(clicked("useCoupon", ""));

  // The order remark, then the submission: the range check, then the order.
  ASSERT_TRUE(driver.type(screen->remarkView()->remarkTextField(), "下午送")) << driver.lastError();
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  driver.advance(1);
  // The submit runs exactly one store lookup for the address before the order goes out.
  EXPECT_EQ(calls("address/getStroreIdInCoordinatorAndType").size(), 1u);
  const auto order = calls("order/submitOrder");
  ASSERT_EQ(order.size(), 1u);
  // The order is sent with GET; its fields are read here from the recorded body.
  EXPECT_EQ(order[0].raw.method, "GET");
  const Json sent = *order[0].body;
  EXPECT_TRUE(sent["addressId"].is_string());
  EXPECT_EQ(sent["deliveryType"], Json(1));
  EXPECT_EQ(sent["orderPayType"], Json(1));
  EXPECT_EQ(sent["orderAgingType"], Json(0));
  EXPECT_EQ(sent["orderInvoiceOpenMark"], Json(2));
  EXPECT_EQ(sent["produceStationNo"], sample::kSupermarketStoreId);
  // signatureKey is the cart's uuid. The buyer remark joins the order remark and each remarked
  // line, written as its display name, a colon and the remark, separated by CR LF.
  EXPECT_EQ(sent["signatureKey"], cartUuid());
  EXPECT_EQ(sent["orderBuyerRemark"],
            "下午送\r\n" + SettlementRules::displayName(screen->infoModel->wareList[1]->skuName) + ":少放辣");
  EXPECT_EQ(sent["discountCode"], "MRV10");
  auto success = std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top());
  ASSERT_TRUE(success);
  EXPECT_EQ(success->title(), "提交订单");
  EXPECT_EQ(success->contentLabel()->text(), "您的订单已提交成功!");
  EXPECT_TRUE(driver.waitFor([&] { return !orderRecords().empty(); }));
  EXPECT_GT(orderRecords().front().value("sale_ord_id", ""), "2147483648");
  peers.world.locked([](Json& world) {
    EXPECT_TRUE(world["carts"][cartUuid()].empty()) << "the cart lost its lines";
    EXPECT_EQ(world["orders"][kUserPin].size(), 1u);
    // shouldpay is kept in hundredths: 7670 is 76.70.
    EXPECT_EQ(world["orders"][kUserPin][0]["shouldpay"], Json(7670)) << "85.70 + 5.00 - 4.00 - 10.00";
  });
  EXPECT_TRUE(secretsInLog(log.lines(), {"orderBuyerRemark", "MRV10", "下午送"}).empty())
      << "no log line carries the order's query";

  // Back leaves the whole checkout.
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  // Back from the success screen leaves the checkout too, so only the home's root remains.
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
}

// As at the prompt: the code typed and applied with the keyboard up. The
// accepted code locks its field, which then stops being edited: the keyboard
// goes, the screen takes back its height, and "提交订单" is in reach.
TEST_F(SettlementRoad, AnAcceptedCodeClosesTheKeyboardOverTheSubmitButton) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  const double fullHeight = screen->scrollView()->height();
  // Three console lines run in order, each of which must answer ok; the code is applied while the
  // keyboard is still up.
  for (const char* line : {"scroll 0 200", "type @优惠码 MRV10", "tap %identifying-code"}) {
    ASSERT_EQ(run(line), "ok") << line;
  }
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  const auto field = screen->couponView()->couponTextField;
  EXPECT_FALSE(field->isEnabled());
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  // The scroll view gets back the height measured before the keyboard rose.
  EXPECT_DOUBLE_EQ(screen->scrollView()->height(), fullHeight);
  EXPECT_EQ(field->text(), "MRV10");
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").front().body->value("discountCode", ""), "MRV10");
}

// The accepted code is the one that was sent, MRV10, not the XYZ typed over it while the check was
// held; the field shows MRV10 again and the order carries it.
TEST_F(SettlementRoad, ACodeEditedDuringItsCheckIsNotTheOneAccepted) {
  auto screen = openCheckout();
  peers.productGateway.hold("order/getCurrentSettlement");
  useCode(sample::kCouponCode);
  ASSERT_TRUE(repliesWaiting("order/getCurrentSettlement", 1));
  // Five backward deletions clear the five characters of MRV10.
  ASSERT_TRUE(driver.deleteBackward(screen->couponView()->couponTextField, 5)) << driver.lastError();
  ASSERT_TRUE(driver.type(screen->couponView()->couponTextField, "XYZ")) << driver.lastError();
  driver.dismissKeyboard();
  peers.productGateway.release("order/getCurrentSettlement");
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(screen->couponState().phase, SettlementRules::CouponState::Phase::Accepted);
  EXPECT_EQ(screen->couponView()->getCoupon(), "MRV10") << "the row shows the code the prices include";
  EXPECT_EQ(run("alert 确定"), "ok");
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").front().body->value("discountCode", ""), "MRV10");
}

TEST_F(SettlementRoad, AReplyOlderThanTheLatestRequestIsDropped) {
  auto screen = openCheckout();
  // The refusal of "BAD1" waits at the gate until the later code is accepted.
  ReplyGate late;
  // The replacement handler wraps the gateway's own: the reply for BAD1 is built and then held at
  // the gate, so the later MRV10 settlement is answered first.
  peers.productGateway.on("order/getCurrentSettlement",
                          [answer = peers.productGateway.handlerOf("order/getCurrentSettlement"),
                           wait = late.waiter()](const GatewayCall& call) {
                            Reply reply = answer(call);
                            if (call.body && call.body->value("couponCode", "") == "BAD1") wait();
                            return reply;
                          });
  useCode("BAD1");
  ASSERT_TRUE(driver.waitFor([&] { return late.waiting() == 1; }));
  useCode(sample::kCouponCode);
  // Three settlements: the opening one, BAD1 waiting at the gate, and MRV10.
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  // Opening the gate delivers the BAD1 refusal last; it belongs to an older request, so it changes
  // neither the coupon state nor the 76.70 price.
  late.open();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_FALSE(driver.alert()) << "the late refusal shows nothing";
  EXPECT_EQ(screen->couponState().phase, SettlementRules::CouponState::Phase::Accepted);
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 76.70");
}

// A refused code empties the field and leaves no code in use. A failed check (the CodeOne fault)
// shows the busy message, keeps the typed code and reopens the field. An empty code alerts without
// a request, so the count stays at 3, and the order carries no discountCode.
TEST_F(SettlementRoad, ARefusedOrFailedCheckReopensTheRowAndSendsNoCode) {
  PassingMessages shown;
  auto screen = openCheckout();
  useCode("BAD1");
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(alertMessage(), "优惠码无效");
  EXPECT_EQ(run("alert 确定"), "ok");
  EXPECT_EQ(screen->couponView()->getCoupon(), "");
  EXPECT_FALSE(screen->isUseCoupon());
  injectCheckoutFault(peers, "order/getCurrentSettlement", CheckoutFault::CodeOne);
  shown.take();
  useCode(sample::kCouponCode);
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"服务繁忙，请稍后再试"});
  EXPECT_FALSE(screen->isUseCoupon()) << "a failed check ends it";
  EXPECT_TRUE(screen->couponView()->couponTextField->isEnabled());
  EXPECT_EQ(screen->couponView()->getCoupon(), "MRV10") << "the typed code stays";
  driver.advance(2);
  // An empty code asks for one and sends nothing.
  screen->couponView()->setCouponText("");
  ASSERT_TRUE(driver.tap(screen->couponView()->useButton));
  EXPECT_EQ(alertMessage(), "请输入优惠码");
  EXPECT_EQ(run("alert 确定"), "ok");
  EXPECT_EQ(calls("order/getCurrentSettlement").size(), 3u);
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_FALSE(calls("order/submitOrder").front().body->contains("discountCode"));
}

TEST_F(SettlementRoad, ADoubleTapPlacesOneOrderAndASwipeBackSendsNothing) {
  auto screen = openCheckout();
  // The order stays on the wire, so that the second tap meets the running one.
  peers.productGateway.hold("order/submitOrder");
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(repliesWaiting("order/submitOrder", 1));
  ASSERT_TRUE(driver.tap(screen->submitButton()));
  // The second tap still makes its own store lookup, the second one, but sends no second order.
  ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType", 2));
  peers.productGateway.release("order/submitOrder");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/submitOrder").size(), 1u);
  ASSERT_TRUE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()));
  // The swipe back returns to the finished checkout: its button stays off.
  homeStack()->popViewControllerAnimated(false);
  driver.advance(1);
  ASSERT_EQ(top(), screen);
  // After a placed order the submit button stays disabled, and neither a tap nor a direct
  // submitOrder call sends anything; the lookup count stays at 2.
  EXPECT_FALSE(screen->submitButton()->isEnabled());
  driver.tap(screen->submitButton());
  screen->submitOrder();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/submitOrder").size(), 1u);
  EXPECT_EQ(calls("address/getStroreIdInCoordinatorAndType").size(), 2u) << "the second tap ran its own check only";
}

// Each fault (a missing or false success, a dropped reply, a list body) must clear
// isSubmittingOrder and keep the checkout on top; only the two success faults show 下单失败. sent
// counts the orders, so each wait is for one more.
TEST_F(SettlementRoad, AFailedOrderClearsTheGuardAndASecondTapSendsAgain) {
  PassingMessages shown;
  auto screen = openCheckout();
  struct Case {
    CheckoutFault fault;
    const char* shown;
  };
  const Case cases[] = {{CheckoutFault::SuccessMissing, "下单失败"}, {CheckoutFault::SuccessFalse, "下单失败"},
                        {CheckoutFault::Drop, ""}, {CheckoutFault::ListBody, ""}};
  size_t sent = 0;
  for (const auto& c : cases) {
    injectCheckoutFault(peers, "order/submitOrder", c.fault);
    shown.take();
    ASSERT_TRUE(tapSubmit()) << driver.lastError();
    ASSERT_TRUE(answered("order/submitOrder", ++sent));
    // 0.2 s after the reply the guard must already be clear; 2 s more pass before the next fault
    // is injected.
    driver.advance(0.2);
    EXPECT_FALSE(screen->isSubmittingOrder());
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(shown.take(), *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    driver.advance(2);
  }
  // The token of a refused order is still good.
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(answered("order/submitOrder", ++sent));
  driver.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()));
}

TEST_F(SettlementRoad, AHiddenFarAddressTakesNoOrderUntilShownAndAnOutOfRangeOneIsRefused) {
  PassingMessages shown;
  // Clearing the entries right after leaves the book in place with no addresses, so the two added
  // below are its only entries.
  addBookAddress("0", "", "", "");  // makes the book
  peers.world.locked([](Json& world) { world["addressBooks"][kUserPin]["addresses"].clear(); });
  addBookAddress("3001", "海淀区中关村广场", "39.983400", "116.316600");
  addBookAddress("3002", "朝阳区SOHO现代城", "39.904100", "116.470700");

  // Another store serves 中关村: far, so shown only once the screen
  // appears again, and then the range check refuses it.
  chooseAddress("3001", "39.983400", "116.316600");
  // The first opening shows the placeholder 选择收货地址 although the settlement carries 3001.
  auto screen = openCheckout();
  EXPECT_TRUE(driver.findByText("选择收货地址"));
  EXPECT_EQ(screen->infoModel->addressModel->addressID, 3001);
  appearAgain(screen);
  EXPECT_FALSE(driver.findByText("选择收货地址"));
  shown.take();
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType"));
  // After the reappearance the address shows; the tap runs the store lookup, which refuses with
  // kStoreOutOfRangeMessage, and no order is sent.
  EXPECT_EQ(shown.take(), std::vector<std::string>{kStoreOutOfRangeMessage});
  EXPECT_TRUE(calls("order/submitOrder").empty());
  homeStack()->popToRootViewControllerAnimated(false);
  driver.advance(2);

  // SOHO is more than 300 m away but served: hidden, so the order waits
  // for an address the shopper sees, as with none.
  chooseAddress("3002", "39.904100", "116.470700");
  screen = openCheckout();
  // The second settlement of the test, the first being the 中关村 one.
  ASSERT_TRUE(settled(2));
  EXPECT_TRUE(driver.findByText("选择收货地址"));
  EXPECT_EQ(screen->infoModel->addressModel->addressID, 3002) << "the settlement keeps the server's proposal";
  const size_t checks = calls("address/getStroreIdInCoordinatorAndType").size();
  ASSERT_TRUE(tapSubmit());
  driver.advance(0.5);
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->summary(), "提示: 请选择收货地址 [知道了]");
  EXPECT_EQ(run("alert 知道了"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  // A hidden address stops the submit at an alert before any store lookup.
  EXPECT_EQ(calls("address/getStroreIdInCoordinatorAndType").size(), checks) << "nothing is asked about it";
  EXPECT_TRUE(calls("order/submitOrder").empty());

  // Shown again once the screen appears again: then the order goes to it.
  appearAgain(screen);
  EXPECT_FALSE(driver.findByText("选择收货地址"));
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").front().body->value("addressId", ""), "3002");
}

// The delivery point moves about while the checkout is covered; each reappearance still shows the
// settlement's 国贸 address and keeps the ware block 10 below the address block.
TEST_F(SettlementRoad, EachReappearanceShowsTheSettlementAddressWithoutTheDistanceRule) {
  addBookAddress("0", "", "", "");  // makes the book
  peers.world.locked([](Json& world) { world["addressBooks"][kUserPin]["addresses"].clear(); });
  addBookAddress("3003", "朝阳区国贸大厦", "39.908823", "116.460556");
  chooseAddress("3003", "39.908823", "116.460556");
  auto& delivery = AddressManager::sharedAddressManager();
  auto screen = openCheckout();
  ASSERT_EQ(screen->infoModel->addressModel->addressID, 3003);
  struct Step {
    const char* where;
    const char* latitude;
    const char* longitude;
  };
  // SOHO现代城 is about a kilometre from 国贸; 39.910500 about 190 m.
  const Step steps[] = {{"moved to SOHO现代城", "39.904100", "116.470700"},
                        {"back near 国贸", "39.910500", "116.460556"},
                        {"away again", "39.904100", "116.470700"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where);
    appearAgain(screen, [&] {
      delivery.latitude = step.latitude;
      delivery.longitude = step.longitude;
    });
    ASSERT_TRUE(screen->addressView()->addressLabel()) << "the settlement's address, however far";
    EXPECT_EQ(screen->addressView()->addressLabel()->text(), "朝阳区国贸大厦");
    EXPECT_FALSE(driver.findByText("选择收货地址"));
    EXPECT_DOUBLE_EQ(screen->wareView()->top(), screen->addressView()->bottom() + 10) << "the blocks follow its height";
  }
  EXPECT_EQ(calls("order/getCurrentSettlement").size(), 1u) << "an appearance needs no request";
}

// With the first settlement held, the screen has no blocks and no model. An update_address builds
// them at once from the chosen address, with no lines, and sends a second settlement for 1001;
// once both are released, the newer reply fills two lines.
TEST_F(SettlementRoad, AnAddressBeforeTheFirstReplyBuildsEmptyBlocks) {
  peers.productGateway.hold("order/getCurrentSettlement");
  auto screen = openCheckout(false);
  ASSERT_TRUE(screen);
  // Another screen comes and goes before any reply: there is nothing to refill.
  push(std::make_shared<ui::ViewController>());
  homeStack()->popViewControllerAnimated(false);
  driver.advance(1);
  EXPECT_FALSE(screen->addressView());
  EXPECT_FALSE(screen->infoModel);

  auto chosen = std::make_shared<AddressModel>();
  chosen->addressId = "1001";
  chosen->name = "李四";
  chosen->latitude = "39.908823";
  chosen->longitude = "116.460556";
  AddressManager::sharedAddressManager().addrModel = chosen;
  sys::NotificationCenter::defaultCenter().post("update_address");
  ASSERT_TRUE(screen->addressView() && screen->wareView() && screen->priceView() && screen->submitButton());
  ASSERT_TRUE(screen->infoModel && screen->infoModel->addressModel);
  EXPECT_EQ(screen->infoModel->addressModel->addressID, 1001);
  EXPECT_TRUE(screen->infoModel->wareList.empty());
  ASSERT_TRUE(screen->addressView()->nameLabel());
  EXPECT_NE(screen->addressView()->nameLabel()->text().find("李四"), std::string::npos);
  ASSERT_TRUE(repliesWaiting("order/getCurrentSettlement", 2)) << "the chosen address is asked for";
  // The two requests travel on connections of their own: either may reach
  // the gateway first.
  const auto sent = bodies("order/getCurrentSettlement");
  // Exactly one of the two held requests carries addressId 1001.
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Json& body) { return body.value("addressId", "") == "1001"; }), 1);
  peers.productGateway.release("order/getCurrentSettlement");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(screen->infoModel->wareList.size(), 2u) << "the newer reply fills the blocks";
}

// An empty book gives a settlement with no address; the update fills it at once from the chosen
// address and keeps the settlement's two lines.
TEST_F(SettlementRoad, ASettlementWithoutAnAddressTakesTheCurrentOne) {
  peers.world.locked([](Json& world) {
    world["addressBooks"][kUserPin] = Json{{"addresses", Json::array()}, {"lastUsedId", nullptr}};
  });
  auto screen = openCheckout();
  ASSERT_TRUE(screen && screen->infoModel);
  ASSERT_FALSE(screen->infoModel->addressModel);
  EXPECT_TRUE(driver.findByText("选择收货地址"));

  auto chosen = std::make_shared<AddressModel>();
  chosen->addressId = "1002";
  chosen->name = "王五";
  chosen->latitude = "39.908823";
  chosen->longitude = "116.460556";
  AddressManager::sharedAddressManager().addrModel = chosen;
  // Read at once: the reply to the request the update sends may come any moment.
  sys::NotificationCenter::defaultCenter().post("update_address");
  ASSERT_TRUE(screen->infoModel->addressModel);
  EXPECT_EQ(screen->infoModel->addressModel->addressID, 1002);
  EXPECT_EQ(screen->infoModel->addressModel->name, "王五");
  EXPECT_EQ(screen->infoModel->wareList.size(), 2u) << "the settlement's lines stay";
  ASSERT_TRUE(screen->addressView()->nameLabel());
  EXPECT_FALSE(driver.findByText("选择收货地址"));
}

// First, an empty book stops the submit at the 提示 alert before any store lookup. Then, with no
// book and a settlement without unique, the tap runs the lookup and asks for a third settlement
// instead of ordering, and that settlement brings a unique text.
TEST_F(SettlementRoad, AnEmptyBookAlertsAndNoUniqueRefusesAndAsksAgain) {
  peers.world.locked([](Json& world) {
    world["addressBooks"][kUserPin] = Json{{"addresses", Json::array()}, {"lastUsedId", nullptr}};
  });
  auto screen = openCheckout();
  EXPECT_TRUE(driver.findByText("选择收货地址"));
  ASSERT_TRUE(tapSubmit());
  EXPECT_EQ(alertMessage(), "请选择收货地址");
  EXPECT_EQ(driver.alert()->title, "提示");
  EXPECT_EQ(run("alert 知道了"), "ok");
  EXPECT_TRUE(calls("address/getStroreIdInCoordinatorAndType").empty());
  homeStack()->popToRootViewControllerAnimated(false);
  driver.advance(2);

  peers.world.locked([](Json& world) { world["addressBooks"].erase(kUserPin); });
  injectCheckoutFault(peers, "order/getCurrentSettlement", CheckoutFault::NoUnique);
  screen = openCheckout();
  ASSERT_TRUE(tapSubmit());
  ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType"));
  // Third settlement: one for each opening, plus the one the tap asks for.
  ASSERT_TRUE(settled(3));
  EXPECT_TRUE(calls("order/submitOrder").empty());
  EXPECT_TRUE(driver.waitFor([&] { return screen->infoModel->unique.is_string(); }))
      << "a fresh settlement brought its token";
}

// A work notice with no fail before it sends nothing; fail shows the no-network view, and the next
// work settles again and hides it. Three edit notices for an address with the same id and
// coordinates send nothing; new coordinates with update_address send the third settlement.
TEST_F(SettlementRoad, TheNetworkAndTheAddressListReRequestOnlyWhenSomethingChanged) {
  auto screen = openCheckout();
  auto& center = sys::NotificationCenter::defaultCenter();
  center.post("netStatusChange", std::string("work"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/getCurrentSettlement").size(), 1u) << "work without fail sends nothing";
  center.post("netStatusChange", std::string("fail"));
  driver.settle();
  EXPECT_FALSE(screen->outNetView()->isHidden());
  center.post("netStatusChange", std::string("work"));
  ASSERT_TRUE(settled(2));
  EXPECT_TRUE(screen->outNetView()->isHidden());

  // The address list redraws its current row: the same address sends nothing.
  auto same = std::make_shared<AddressModel>();
  // Built from the settlement's own address, so that id, latitude and longitude all match it.
  same->addressId = std::to_string(screen->infoModel->addressModel->addressID);
  same->latitude = screen->infoModel->addressModel->latitude;
  same->longitude = screen->infoModel->addressModel->longitude;
  AddressManager::sharedAddressManager().addrModel = same;
  for (int i = 0; i < 3; ++i) center.post("edit_update_address");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/getCurrentSettlement").size(), 2u);
  auto other = std::make_shared<AddressModel>(*same);
  other->latitude = "39.904100";
  other->longitude = "116.470700";
  AddressManager::sharedAddressManager().addrModel = other;
  center.post("update_address");
  ASSERT_TRUE(settled(3));
}

TEST_F(SettlementRoad, AConfirmForAVanishedLineStoresNothing) {
  auto screen = openCheckout();
  ASSERT_TRUE(driver.tap(row(1)->remarkButton)) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(driver.type(screen->remarkAnimationView()->remarkTextView, "少放辣"));
  // Meanwhile a new settlement without that line arrives.
  peers.world.locked([](Json& world) { world["carts"][cartUuid()].erase(1); });
  // The fail and work notices make the checkout settle again, now without the erased second line.
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("fail"));
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("work"));
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(screen->infoModel->wareList.size(), 1u);
  EXPECT_EQ(run("tap 保存"), "ok");
  driver.advance(1);
  // Saving the panel for the vanished line marks no remark on the remaining line and leaves the
  // product remark empty.
  EXPECT_FALSE(screen->infoModel->wareList[0]->isRemark);
  EXPECT_EQ(screen->getProductRemark(), "");
}

// A later settlement, here after the network returns, sends MRV10 again, shows the success alert
// again, and keeps 76.70 with the use button off.
TEST_F(SettlementRoad, EverySettlementUnderAnAcceptedCodeShowsTheServersWordOnIt) {
  auto screen = openCheckout();
  useCode(sample::kCouponCode);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  // The network comes back: the code goes again, and so does the alert.
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("fail"));
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("work"));
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("couponCode", ""), "MRV10");
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 76.70");
  EXPECT_FALSE(screen->couponView()->useButton->isEnabled());
}

// The tap during the held settlement shows the loading look and makes no lookup, no order and no
// third settlement; after the release, the next tap orders for 3004 with the new unique.
TEST_F(SettlementRoad, ATapWhileAChangedAddressIsSettledWaitsAndTheOrderTakesThatSettlement) {
  auto screen = openCheckout();
  // The first settlement's look has gone, however slow the machine: the
  // look below is the changed address's alone.
  loadingEnds();
  addBookAddress("3004", "朝阳区国贸大厦B座", "39.908823", "116.460556");
  const Json firstUnique = screen->infoModel->unique;
  changeAddressWhileHeld("3004", "39.908823", "116.460556");

  // A tap while its settlement is out: the loading look, nothing sent.
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  driver.advance(0.2);
  EXPECT_TRUE(loadingShown());
  EXPECT_EQ(alertMessage(), "");
  EXPECT_FALSE(driver.tap(screen->submitButton())) << "the look takes the next taps";
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(storeLookups().empty());
  EXPECT_TRUE(calls("order/submitOrder").empty());
  EXPECT_EQ(calls("order/getCurrentSettlement").size(), 2u) << "the running settlement is not asked again";

  // It lands: the look goes, and the next tap orders with its token.
  peers.productGateway.release("order/getCurrentSettlement");
  ASSERT_TRUE(settled(2));
  driver.advance(1);
  EXPECT_FALSE(loadingShown());
  ASSERT_EQ(screen->infoModel->addressModel->addressID, 3004);
  ASSERT_NE(screen->infoModel->unique, firstUnique);
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  const Json sent = *calls("order/submitOrder").front().body;
  EXPECT_EQ(sent.value("addressId", ""), "3004");
  EXPECT_EQ(sent["unique"], screen->infoModel->unique);
}

// The checkout was opened for one store and another became the current one
// while it waited under other screens (the home's supermarket button, the
// console's "store"): its amounts are that first store's, so a tap must
// not order the new store's lines. It settles for the new store, and the
// next tap orders what that settlement shows.
TEST_F(SettlementRoad, AStoreMadeCurrentUnderTheCheckoutIsSettledBeforeItsGoodsAreOrdered) {
  // The checkout is opened with the flower shop current; none of the cart's lines belongs to it,
  // so only the 5.00 delivery is payable.
  StoreManager::shareInstance().storeId = sample::kFlowerStoreId;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("storeId", ""), sample::kFlowerStoreId);
  ASSERT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 5.00") << "none of the cart's lines is the flower shop's";

  // The store is switched while the checkout is open: the tap settles for the supermarket instead
  // of ordering, showing 86.70, and the next tap orders it at 8670 hundredths.
  StoreManager::shareInstance().storeId = sample::kSupermarketStoreId;
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  driver.advance(1);
  EXPECT_TRUE(calls("order/submitOrder").empty()) << "the screen showed ¥ 5.00";
  ASSERT_EQ(calls("order/getCurrentSettlement").size(), 2u) << "the tap settles for the store now current";
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("storeId", ""), sample::kSupermarketStoreId);
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 86.70");

  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  driver.advance(1);
  EXPECT_EQ(calls("order/submitOrder").front().body->value("produceStationNo", ""), sample::kSupermarketStoreId);
  peers.world.locked([](Json& world) {
    ASSERT_EQ(world["orders"][kUserPin].size(), 1u);
    EXPECT_EQ(world["orders"][kUserPin][0]["shouldpay"], Json(8670)) << "what the screen showed";
  });
}

// The cart changed while the checkout waited under other screens (the cart
// tab, a goods list's add button): the server orders the cart's checked
// lines as they stand, so a tap must not order them at the amounts of the
// settlement shown before. It settles again, and the next tap orders what
// the new settlement shows.
TEST_F(SettlementRoad, ACartChangedUnderTheCheckoutIsSettledBeforeItIsOrdered) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 86.70");

  // One more 59.90, as the cart tab's stepper sends it.
  bool changed = false;
  ShopCarDataManager::sharedShopCarDataManager().changeNumShopCarSkuWithSkuModel(
      SKUModel::make(Json("200001"), std::string("2")), nullptr, false, "", "", sample::kSupermarketStoreId, true,
      [&changed](bool success, const std::string&, const auto&) { changed = success; });
  ASSERT_TRUE(driver.waitFor([&] { return changed; }));
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  driver.advance(1);
  EXPECT_TRUE(calls("order/submitOrder").empty()) << "the screen showed ¥ 86.70";
  ASSERT_EQ(calls("order/getCurrentSettlement").size(), 2u) << "the tap settles again";
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 146.60");

  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  driver.advance(1);
  peers.world.locked([](Json& world) {
    ASSERT_EQ(world["orders"][kUserPin].size(), 1u);
    EXPECT_EQ(world["orders"][kUserPin][0]["shouldpay"], Json(14660)) << "what the screen showed";
  });
}

// Each case changes the address and expects the same message as a first load: CodeOne shows the
// busy text, while a dropped reply and a settlement for an address in no book show the network
// text. The next tap then asks for that address's settlement again, shows the loading look, and
// makes no lookup or order.
TEST_F(SettlementRoad, AFailedSettlementOfAChangedAddressIsShownAndTheNextTapSettlesAgain) {
  PassingMessages shown;
  auto screen = openCheckout();
  addBookAddress("3004", "朝阳区国贸大厦B座", "39.908823", "116.460556");
  addBookAddress("3005", "朝阳区国贸大厦C座", "39.908823", "116.460556");
  struct Case {
    const char* what;
    std::optional<CheckoutFault> fault;
    const char* addressId;  // 3999 is in no book: its settlement comes for none
    const char* shown;
  };
  const Case cases[] = {
      {"refused", CheckoutFault::CodeOne, "3004", "服务繁忙，请稍后再试"},
      {"no reply", CheckoutFault::Drop, "3005", "网络异常，请检查网络设置"},
      {"for another address", std::nullopt, "3999", "网络异常，请检查网络设置"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t asked = calls("order/getCurrentSettlement").size();
    if (c.fault) injectCheckoutFault(peers, "order/getCurrentSettlement", *c.fault);
    chooseAddress(c.addressId, "39.908823", "116.460556");
    sys::NotificationCenter::defaultCenter().post("update_address");
    shown.take();
    // answeredAfter waits for a reply beyond the count taken before the change.
    ASSERT_TRUE(answeredAfter("order/getCurrentSettlement", asked));
    EXPECT_EQ(shown.take(), std::vector<std::string>{c.shown}) << "as at the first load";
    driver.advance(3);

    // The next tap asks for that address's settlement again and waits for it.
    peers.productGateway.hold("order/getCurrentSettlement");
    ASSERT_TRUE(tapSubmit()) << driver.lastError();
    ASSERT_TRUE(repliesWaiting("order/getCurrentSettlement", 1));
    driver.advance(0.2);
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("addressId", ""), c.addressId);
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_TRUE(storeLookups().empty());
    EXPECT_TRUE(calls("order/submitOrder").empty());
    peers.productGateway.release("order/getCurrentSettlement");
    ASSERT_TRUE(answeredAfter("order/getCurrentSettlement", asked + 1));
    driver.advance(3);
    EXPECT_FALSE(loadingShown());
  }
  // The last address has no settlement of its own: a tap keeps asking, never ordering.
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/submitOrder").empty());
  // One the server knows is settled, and ordered with.
  const size_t asked = calls("order/getCurrentSettlement").size();
  chooseAddress("3005", "39.908823", "116.460556");
  sys::NotificationCenter::defaultCenter().post("update_address");
  ASSERT_TRUE(answeredAfter("order/getCurrentSettlement", asked));
  // Once 3005 is settled, the tap orders for it with that settlement's unique.
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").front().body->value("addressId", ""), "3005");
  EXPECT_EQ((*calls("order/submitOrder").front().body)["unique"], screen->infoModel->unique);
}

}  // namespace
}  // namespace mirevo::testing
