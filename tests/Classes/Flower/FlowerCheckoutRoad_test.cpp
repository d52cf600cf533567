// The flower checkout end to end: from the cart of the flower shop to
// "结算", a delivery slot, the orderer, a coupon code, the online order and
// the web cashier, against the sample world on the virtual clock; and the
// checkout's stops, its address change, its slot plans and its order guard;
// then the placed order from the orders tab: its detail, paid and cancelled.
#include <gtest/gtest.h>

#include "Classes/Address/AddressNotifications.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Flower/FlowerSettleInfoCell.h"
#include "Classes/Flower/FlowerOrderDetailVC.h"
#include "Classes/Flower/FlowerSettleViewController.h"
#include "Classes/Order/MyOrderListVC.h"
#include "Classes/Store/StoreManager.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/WebView.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/CheckoutService.h"
#include "tests/gateway/sample/FlowerService.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

constexpr const char* kRoses = "60100001";  // 红玫瑰 11枝, 158.00

// The date `days` after today by the shop's clock ("yyyy-MM-dd"), and the
// day as its slot plan names it ("明天(06月19日)").
std::string slotDate(int days) { return server_clock::dayText(server_clock::now() + days * 86400); }
std::string slotDay(int days) {
  static const char* const kNames[] = {"今天", "明天", "后天"};
  const std::string date = slotDate(days);
  return std::string(kNames[days]) + "(" + date.substr(5, 2) + "月" + date.substr(8, 2) + "日)";
}

class FlowerCheckoutRoad : public StoreScreenTest {
 protected:
  void SetUp() override {
    // The shop's day at a set hour, whatever the hour of the run: its slot
    // plan leaves out what has begun.
    const auto [hour, minute] = shopTime();
    shopClock_.emplace(server_clock::todayAt(hour, minute));
    StoreScreenTest::SetUp();
    signIn();
    StoreManager::shareInstance().storeId = sample::kFlowerStoreId;
    StoreManager::shareInstance().storeType = 6;
    peers.world.locked([](Json& world) {
      world["carts"][cartUuid()] =
          Json::array({Json{{"skuId", kRoses}, {"num", 1}, {"checkType", "1"}, {"suitType", "0"}}});
    });
  }

  // The flower shop's cart, then "去结算": the checkout with its first
  // settlement and its delivery plan.
  std::shared_ptr<FlowerSettleViewController> openCheckout() {
    auto cart = std::make_shared<ShoppingCarVC>();
    cart->storeId = sample::kFlowerStoreId;
    cart->storeType = 6;
    push(cart);
    EXPECT_TRUE(answered("cart/query"));
    loadingEnds();
    EXPECT_EQ(run("tap 去结算"), "ok");
    driver.advance(1);
    auto screen = checkout();
    EXPECT_TRUE(screen);
    EXPECT_TRUE(answered("promise/getPromiseTime"));
    EXPECT_TRUE(settled(1));
    return screen;
  }
  bool settled(size_t count) {
    const bool ok = answered("order/getCurrentSettlement", count);
    driver.advance(1);
    return ok;
  }
  std::shared_ptr<FlowerSettleViewController> checkout() const {
    return std::dynamic_pointer_cast<FlowerSettleViewController>(top());
  }
  template <class Cell>
  std::shared_ptr<Cell> row(int section, int index) {
    auto table = checkout()->tableView();
    table->scrollToRowAtIndexPath({section, index}, ui::TableViewScrollPosition::Middle, false);
    driver.advance(1);
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({section, index}));
  }
  // The slot sheet, the rows chosen, Done.
  void chooseSlot(int day, int slot) {
    ASSERT_TRUE(driver.selectRow(checkout()->tableView(), {2, 0})) << driver.lastError();
    driver.advance(1);
    auto sheet = checkout()->pickerSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->title(), "选择送花时间");
    if (day >= 0) {
      ASSERT_TRUE(driver.selectPickerRow(sheet->pickerView(), 0, day)) << driver.lastError();
    }
    if (slot >= 0) {
      ASSERT_TRUE(driver.selectPickerRow(sheet->pickerView(), 1, slot)) << driver.lastError();
    }
    EXPECT_EQ(run("tap Done"), "ok");
    driver.advance(1);
  }
  void typeInto(int section, int index, const std::string& text) {
    auto cell = row<FlowerSettleInputCell>(section, index);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver.type(cell->inputTextField, text)) << driver.lastError();
    driver.dismissKeyboard();
  }
  bool tapSubmit() {
    driver.dismissKeyboard();
    auto table = checkout()->tableView();
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())});
    driver.settle();
    return driver.tap(checkout()->submitButton());
  }
  void useCode(const std::string& code) {
    auto screen = checkout();
    row<ui::TableViewCell>(4, 0);
    ASSERT_TRUE(driver.type(screen->couponView()->couponTextField, code)) << driver.lastError();
    driver.dismissKeyboard();
    ASSERT_TRUE(driver.tap(screen->couponView()->useButton)) << driver.lastError();
  }
  // Everything the order needs but the address: a slot and the phone.
  void fillOrder() {
    chooseSlot(1, 1);
    typeInto(3, 1, sample::kPhone);
  }
  void addBookAddress(const char* id, const char* full, const char* latitude, const char* longitude) {
    peers.world.locked([&](Json& world) {
      world["addressBooks"][kUserPin]["addresses"].push_back(Json{{"id", std::stoll(id)},
                                                                 {"name", "李四"},
                                                                 {"mobile", "13812345678"},
                                                                 {"fullAddress", full},
                                                                 {"latitude", latitude},
                                                                 {"longitude", longitude}});
    });
  }
  // An address of the book as the address list holds it, with its place;
  // an id the book lacks has none.
  std::shared_ptr<AddressModel> bookAddress(const char* id, const char* full = "") {
    auto model = std::make_shared<AddressModel>();
    model->addressId = id;
    model->fullAddress = full;
    model->name = "李四";
    model->mobile = "13812345678";
    peers.world.locked([&](Json& world) {
      for (const auto& entry : world["addressBooks"][kUserPin]["addresses"]) {
        if (entry.value("id", Json()).dump() != id) continue;
        model->latitude = entry.value("latitude", "");
        model->longitude = entry.value("longitude", "");
      }
    });
    return model;
  }
  // Makes an address of the book current, as the address list does: the
  // delivery point moves to it.
  void chooseAddress(const char* id, const char* full) {
    AddressManager::sharedAddressManager().saveCurrentAddressWithModel(bookAddress(id, full));
  }
  // The whole checkout with a remark, up to the cashier it opens.
  void placeOrder() {
    ASSERT_TRUE(openCheckout());
    fillOrder();
    typeInto(3, 2, "小明");
    typeInto(2, 1, "请在门口等");
    placedAt_ = server_clock::now();
    ASSERT_TRUE(tapSubmit()) << driver.lastError();
    ASSERT_TRUE(answered("order/submitOrder"));
    ASSERT_TRUE(answered("webpay/pay/sign"));
    driver.advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<WebViewController>(top()));
  }
  // When `placeOrder` placed its order, by the clock.
  int64_t placedAt_ = 0;
  // The shop's time of day when the test starts: before all of today's slots.
  virtual std::pair<int, int> shopTime() const { return {8, 0}; }
  std::optional<server_clock::SetForTesting> shopClock_;
  std::shared_ptr<ui::NavigationController> ordersStack() const {
    return std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[1]);
  }
  // The orders tab's newest order: the detail, fetched.
  std::shared_ptr<FlowerOrderDetailVC> openNewestOrder() {
    auto list = std::dynamic_pointer_cast<MyOrderListVC>(ordersStack()->viewControllers().front());
    EXPECT_TRUE(list);
    if (!list) return nullptr;
    const size_t before = calls("order/infon").size();
    EXPECT_TRUE(driver.selectRow(list->tableView(), {0, 0})) << driver.lastError();
    driver.advance(1);
    EXPECT_TRUE(answeredAfter("order/infon", before));
    return std::dynamic_pointer_cast<FlowerOrderDetailVC>(ordersStack()->topViewController());
  }
  // The failure dialog shows (its text may be empty).
  static bool failureShown() {
    const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
    return overlay && overlay->window() && overlay->mode() == ui::ProgressOverlayMode::CustomView;
  }
  std::vector<Json> orderRecords() const {
    std::vector<Json> out;
    for (const auto& upload : peers.collector.uploads()) {
      for (const auto& record : upload.records()) {
        if (record.value("type", "") == "4") out.push_back(record);
      }
    }
    return out;
  }
};

TEST_F(FlowerCheckoutRoad, FromTheCartToThePaidOrderOnTheWebCashier) {
  LogRecorder log;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "结算");
  const Json asked = bodies("order/getCurrentSettlement").front();
  EXPECT_EQ(asked.value("storeId", ""), sample::kFlowerStoreId);
  EXPECT_EQ(bodies("promise/getPromiseTime").front().value("stationNo", ""), sample::kFlowerStoreId);
  // The address, the line and the prices, paid online.
  auto address = row<FlowerAddressCell>(0, 0);
  ASSERT_TRUE(address);
  EXPECT_FALSE(address->address->text().empty());
  EXPECT_TRUE(address->addAddressRemind->isHidden());
  auto line = row<FlowerSettleInfoCell>(1, 1);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->titleLabel->text(), "红玫瑰 11枝");
  EXPECT_EQ(line->numberLabel->text(), "x 1");
  EXPECT_EQ(line->subTitleLabel->text(), "￥158.00");
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 163.00");
  EXPECT_EQ(screen->priceView()->payTypeLabel()->text(), "在线支付");

  // 明天 14:00-18:00, kept when the row is drawn again.
  chooseSlot(1, 1);
  EXPECT_EQ(row<FlowerSettleInfoCell>(2, 0)->subTitleLabel->text(), slotDay(1) + " 14:00-18:00");
  typeInto(3, 1, sample::kPhone);
  typeInto(3, 2, "小明");
  typeInto(2, 1, "请在门口等");
  row<ui::TableViewCell>(5, 0);
  EXPECT_EQ(row<FlowerSettleInputCell>(3, 1)->inputText(), sample::kPhone) << "each row keeps its own text";
  EXPECT_EQ(row<FlowerSettleInputCell>(2, 1)->inputText(), "请在门口等");

  // "MRV10": the alert, prices 10.00 lower.
  useCode(sample::kCouponCode);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("couponCode", ""), "MRV10");
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 153.00");
  EXPECT_EQ(row<FlowerSettleInfoCell>(2, 0)->subTitleLabel->text(), slotDay(1) + " 14:00-18:00");

  // The order, its record, the signature and the cashier.
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  const auto order = calls("order/submitOrder");
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0].raw.method, "GET");
  const Json sent = *order[0].body;
  EXPECT_EQ(sent["orderBuyerRemark"], "订花人昵称:小明\n订花人电话:13912345678\n请在门口等");
  EXPECT_EQ(sent["sendTime"], slotDate(1) + " 14:00:00");
  EXPECT_EQ(sent["deliveryTime"], slotDate(1) + " 18:00:00");
  EXPECT_EQ(sent["onTime"], Json(1));
  EXPECT_EQ(sent["orderPayType"], Json(4));
  EXPECT_EQ(sent["discountCode"], "MRV10");
  EXPECT_EQ(sent["produceStationNo"], sample::kFlowerStoreId);
  EXPECT_TRUE(clicked("submitOrder", ""));
  ASSERT_TRUE(answered("webpay/pay/sign"));
  driver.advance(1);
  const Json signAsked = *calls("webpay/pay/sign").front().body;
  EXPECT_EQ(signAsked.value("tradeName", ""), "红玫瑰 11枝");
  auto cashier = std::dynamic_pointer_cast<WebViewController>(top());
  ASSERT_TRUE(cashier);
  EXPECT_EQ(cashier->title(), "收银台");
  EXPECT_TRUE(cashier->isCheckWeb);
  EXPECT_TRUE(cashier->isJsTransfer);
  EXPECT_NE(cashier->url.find("/fenlo/web/pay?merchantOrderNum="), std::string::npos) << cashier->url;
  EXPECT_NE(cashier->url.find("tradeName=%E7%BA%A2%E7%8E%AB%E7%91%B0%2011%E6%9E%9D"), std::string::npos)
      << "the blank and the Chinese escaped: " << cashier->url;
  EXPECT_TRUE(driver.waitFor([&] { return !orderRecords().empty(); }));
  const Json orderNum = signAsked.value("merchantOrderNum", Json());
  EXPECT_EQ(orderRecords().front().value("sale_ord_id", ""), orderNum.is_string() ? orderNum.get<std::string>() : orderNum.dump());
  peers.world.locked([](Json& world) {
    const Json& placed = world["orders"][kUserPin].back();
    EXPECT_EQ(placed["specialServiceTag"], "one_flower");
    EXPECT_EQ(placed["paymentType"], Json(4));
    EXPECT_EQ(placed["curTrack"], Json(0));
  });
  EXPECT_TRUE(driver.waitFor([&] { return !cashier->webView->isLoading() && cashier->webView->outline().title == "收银台"; }));
  EXPECT_EQ(run("link 确认支付"), "ok");
  EXPECT_TRUE(driver.waitFor([&] { return !cashier->webView->isLoading() && cashier->webView->outline().title == "支付成功"; }));
  ASSERT_TRUE(driver.followLink("返回商户")) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "back at the root";
  EXPECT_TRUE(secretsInLog(log.lines(), {"orderBuyerRemark", "MRV10", "小明"}).empty())
      << "no log line carries the order's query";
}

// As at the prompt: each row of the orderer closed with its key, then the
// code typed at once, while the table still grows back from the keyboard.
TEST_F(FlowerCheckoutRoad, TheCodeFieldTakesTheTypingAsTheKeyboardComesBackForIt) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  chooseSlot(1, 1);
  for (const char* line : {"type @手机 13912345678", "tap 完成", "type @昵称 小明", "return",
                           "type @订单备注 请在门口等", "return", "type @优惠码 MRV10"}) {
    ASSERT_EQ(run(line), "ok") << line;
  }
  const auto field = screen->couponView()->couponTextField;
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(field->text(), "MRV10");
  // The keyboard hides the use button.
  EXPECT_EQ(run("return"), "ok");
  EXPECT_EQ(run("tap %identifying-code"), "ok");
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("couponCode", ""), "MRV10");
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
}

// As at the prompt: a row typed into, the list scrolled to its end while the
// keyboard is up, then the keyboard sent away. The table grows back and its
// content rests within it, with no blank space below its end.
TEST_F(FlowerCheckoutRoad, TheListRestsWithinItsContentWhenTheKeyboardLeaves) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  chooseSlot(1, 1);
  const auto table = screen->tableView();
  const double fullHeight = table->bounds().height();
  struct Case {
    const char* what;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"the remark, closed with its key", {"type @订单备注 请下午送到", "scroll 0 300", "return"}},
      {"the code after the remark", {"type @订单备注 请下午送到", "scroll 0 300", "type @优惠码 MRV10", "return"}},
      {"the phone, closed from its bar", {"type @手机 13912345678", "scroll 0 300", "tap 完成"}},
  };
  for (const auto& c : cases) {
    table->setContentOffset({0, -table->contentInset().top});
    for (const char* line : c.lines) ASSERT_EQ(run(line), "ok") << c.what << ": " << line;
    ASSERT_TRUE(driver.waitForRest()) << c.what;
    EXPECT_FALSE(ui::Keyboard::shared().isVisible()) << c.what;
    EXPECT_EQ(table->bounds().height(), fullHeight) << c.what << ": the table grew back";
    const ui::Point offset = table->contentOffset();
    EXPECT_GE(offset.y, -table->contentInset().top) << c.what;
    EXPECT_LE(offset.y, table->contentSize().height - table->bounds().height() + table->contentInset().bottom)
        << c.what << ": " << ui::toString(offset) << " over " << ui::toString(table->contentSize());
  }
}

TEST_F(FlowerCheckoutRoad, EverySettlementUnderAnAcceptedCodeShowsTheServersWordOnIt) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  useCode(sample::kCouponCode);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  // The network comes back: the reload sends the code again, and its alert shows again.
  sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("fail"));
  sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("wifi"));
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("couponCode", ""), "MRV10");
  EXPECT_EQ(alertMessage(), "优惠码使用成功");
  EXPECT_EQ(run("alert 确定"), "ok");
  EXPECT_EQ(screen->priceView()->shouldPayLabel()->text(), "¥ 153.00");
}

TEST_F(FlowerCheckoutRoad, EachMissingPieceStopsTheOrderWithItsAlert) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  struct Step {
    std::function<void()> fill;
    const char* alert;
  };
  const Step steps[] = {
      {[] {}, "请选择送花时间"},
      {[&] { chooseSlot(0, 0); }, "请填写订花人电话"},
      {[&] { typeInto(3, 1, "17012345678"); }, "电话输入有误"},
  };
  for (const auto& step : steps) {
    step.fill();
    ASSERT_TRUE(tapSubmit()) << driver.lastError();
    driver.advance(0.5);
    EXPECT_EQ(alertMessage(), step.alert);
    EXPECT_EQ(run("alert 知道了"), "ok");
  }
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/submitOrder").empty());
}

TEST_F(FlowerCheckoutRoad, WithoutASettlementAddressNothingIsSent) {
  peers.world.locked([](Json& world) { world["addressBooks"][kUserPin]["addresses"] = Json::array(); });
  AddressManager::sharedAddressManager().addrModel = nullptr;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  fillOrder();
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  driver.advance(0.5);
  EXPECT_EQ(alertMessage(), "请选择收货地址");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/submitOrder").empty());
}

TEST_F(FlowerCheckoutRoad, AFarAddressShowsTheReminderAndTakesNoOrderUntilOneIsChosen) {
  // About 2 km north of 国贸, where the delivery point stays.
  addBookAddress("7002", "北京市朝阳区工体北路", "39.926800", "116.460556");
  addBookAddress("7003", "北京市朝阳区国贸大厦", "39.908823", "116.460556");
  AddressManager::sharedAddressManager().addrModel = bookAddress("7002");
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->infoModel->addressModel->addressID, 7002) << "the settlement keeps the server's proposal";
  EXPECT_FALSE(row<FlowerAddressCell>(0, 0)->addAddressRemind->isHidden());
  fillOrder();
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  driver.advance(0.5);
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->summary(), "提示: 请选择收货地址 [知道了]");
  EXPECT_EQ(run("alert 知道了"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/submitOrder").empty());

  // An address chosen in the list is shown and settled: the order goes to it.
  chooseAddress("7003", "北京市朝阳区国贸大厦");
  sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification);
  ASSERT_TRUE(settled(2));
  EXPECT_TRUE(row<FlowerAddressCell>(0, 0)->addAddressRemind->isHidden());
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").front().body->value("addressId", ""), "7003");
}

TEST_F(FlowerCheckoutRoad, AnAddressChangeIsSettledBeforeTheOrderGoes) {
  PassingMessages shown;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  addBookAddress("7003", "北京市朝阳区光华路", "39.910000", "116.461000");
  fillOrder();
  const int64_t first = screen->infoModel->addressModel->addressID;
  ASSERT_NE(first, 7003);

  // A refused re-settlement shows its message, as at the first load.
  injectCheckoutFault(peers, "order/getCurrentSettlement", CheckoutFault::CodeOne);
  chooseAddress("7003", "北京市朝阳区光华路");
  sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification);
  driver.advance(0.1);
  EXPECT_EQ(row<FlowerAddressCell>(0, 0)->address->text(), "北京市朝阳区光华路") << "shown at once";
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("addressId", ""), "7003");
  EXPECT_EQ(shown.take(), std::vector<std::string>{"服务繁忙，请稍后再试"});
  ASSERT_TRUE(driver.waitForRest()) << "the message goes";

  // The next tap settles again and waits for it with the loading look.
  peers.productGateway.hold("order/getCurrentSettlement");
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(repliesWaiting("order/getCurrentSettlement", 1));
  driver.advance(0.2);
  EXPECT_TRUE(loadingShown());
  EXPECT_EQ(alertMessage(), "");
  EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("addressId", ""), "7003");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/submitOrder").empty()) << "its settlement is still out";

  // It lands: the order goes with the address shown and that settlement's token.
  peers.productGateway.release("order/getCurrentSettlement");
  ASSERT_TRUE(settled(3));
  driver.advance(1);
  EXPECT_FALSE(loadingShown());
  ASSERT_EQ(screen->infoModel->addressModel->addressID, 7003);
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  const Json sent = *calls("order/submitOrder").front().body;
  EXPECT_EQ(sent.value("addressId", ""), "7003");
  EXPECT_EQ(sent["unique"], screen->infoModel->unique);
}

TEST_F(FlowerCheckoutRoad, NoSubmitTapIsLostWhileAChangedAddressIsUnsettled) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  addBookAddress("7003", "北京市朝阳区光华路", "39.910000", "116.461000");
  addBookAddress("7004", "北京市朝阳区东三环中路", "39.909000", "116.461000");
  fillOrder();

  // Its settlement on the wire: a tap shows the loading look and sends nothing.
  peers.productGateway.hold("order/getCurrentSettlement");
  chooseAddress("7004", "北京市朝阳区东三环中路");
  sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification);
  ASSERT_TRUE(repliesWaiting("order/getCurrentSettlement", 1));
  // The home behind reloads for the new address; its loading look goes first.
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  driver.advance(0.2);
  EXPECT_TRUE(loadingShown());
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("order/getCurrentSettlement").size(), 2u) << "the running settlement is not asked again";
  peers.productGateway.release("order/getCurrentSettlement");
  ASSERT_TRUE(settled(2));
  driver.advance(1);
  EXPECT_FALSE(loadingShown()) << "the new amounts show; the user taps again";
  EXPECT_EQ(screen->infoModel->addressModel->addressID, 7004);

  // A settlement that fails, or comes for another address, is reported as at
  // the first load; the next tap settles again.
  struct Case {
    const char* what;
    std::optional<CheckoutFault> fault;
    const char* addressId;  // 7999 is in no book: its settlement comes for none
  };
  const Case cases[] = {{"no reply", CheckoutFault::Drop, "7003"}, {"for another address", std::nullopt, "7999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t asked = calls("order/getCurrentSettlement").size();
    if (c.fault) injectCheckoutFault(peers, "order/getCurrentSettlement", *c.fault);
    chooseAddress(c.addressId, "北京市朝阳区");
    sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification);
    // The failure look has no words here: it is watched for itself.
    ASSERT_TRUE(driver.waitFor(failureShown));
    ASSERT_TRUE(driver.waitForRest()) << "the look goes";
    EXPECT_EQ(calls("order/getCurrentSettlement").size(), asked + 1);
    ASSERT_TRUE(tapSubmit()) << driver.lastError();
    ASSERT_TRUE(answered("order/getCurrentSettlement", asked + 2)) << "the tap settles again";
    EXPECT_EQ(bodies("order/getCurrentSettlement").back().value("addressId", ""), c.addressId);
    driver.advance(3);
  }
  EXPECT_TRUE(calls("order/submitOrder").empty());
}

TEST_F(FlowerCheckoutRoad, EachPlanComesWholeFromOneReply) {
  scriptPromise(peers, PromiseScript::DuplicateDay);
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  const auto& plan = screen->deliveryPlan();
  ASSERT_EQ(plan.days, (std::vector<std::string>{slotDay(0), slotDay(2)}));
  ASSERT_TRUE(FlowerSettleRules::slotAt(plan, 0, 0));
  EXPECT_EQ(FlowerSettleRules::slotAt(plan, 0, 0)->promiseDate, slotDate(1)) << "the later day's slots";
  chooseSlot(1, 2);
  EXPECT_EQ(row<FlowerSettleInfoCell>(2, 0)->subTitleLabel->text(), slotDay(2) + " 18:00-21:00");

  // A reload whose plan is refused, then one that gets no reply: nothing to pick.
  for (const auto script : {PromiseScript::CodeOne, PromiseScript::NoReply}) {
    const size_t asked = calls("promise/getPromiseTime").size();
    scriptPromise(peers, script);
    sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("fail"));
    sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string("wifi"));
    ASSERT_TRUE(answeredAfter("promise/getPromiseTime", asked));
    EXPECT_TRUE(screen->deliveryPlan().days.empty());
    EXPECT_TRUE(screen->deliveryPlan().slots.empty());
    chooseSlot(-1, -1);
    EXPECT_EQ(row<FlowerSettleInfoCell>(2, 0)->subTitleLabel->text(), slotDay(2) + " 18:00-21:00")
        << "Done with nothing to take keeps the slot";
  }
}

// The shop offers none of today's slots that has begun, and no today once
// all have; the sheet's Done takes the first slot offered.
struct ShopHour {
  const char* what;
  int hour;
  int minute;
  std::vector<int> days;              // the days offered, 0 for today
  std::vector<std::string> firstDay;  // the first day's slots
};

void PrintTo(const ShopHour& c, std::ostream* out) { *out << c.what; }

class FlowerSlotSheet : public FlowerCheckoutRoad, public ::testing::WithParamInterface<ShopHour> {
 protected:
  std::pair<int, int> shopTime() const override { return {GetParam().hour, GetParam().minute}; }
};

TEST_P(FlowerSlotSheet, OffersOnlySlotsNotYetBegun) {
  const auto& c = GetParam();
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  std::vector<std::string> days;
  for (int day : c.days) days.push_back(slotDay(day));
  EXPECT_EQ(screen->deliveryPlan().days, days);
  std::vector<std::string> firstDay;
  for (const auto& slot : FlowerSettleRules::slotsOfDay(screen->deliveryPlan(), 0)) {
    firstDay.push_back(slot->promiseTimeText.value_or(""));
    EXPECT_EQ(slot->promiseDate.value_or(""), slotDate(c.days.front()));
  }
  EXPECT_EQ(firstDay, c.firstDay);
  chooseSlot(-1, -1);
  EXPECT_EQ(row<FlowerSettleInfoCell>(2, 0)->subTitleLabel->text(), slotDay(c.days.front()) + " " + c.firstDay.front());
}

const std::vector<std::string> kAllSlots{"09:00-12:00", "14:00-18:00", "18:00-21:00"};

INSTANTIATE_TEST_SUITE_P(
    ShopHours, FlowerSlotSheet,
    ::testing::Values(ShopHour{"BeforeTheFirstSlot", 8, 0, {0, 1, 2}, kAllSlots},
                      ShopHour{"DuringTheSecondSlot", 15, 0, {0, 1, 2}, {"18:00-21:00"}},
                      ShopHour{"AsTheLastSlotBegins", 18, 0, {1, 2}, kAllSlots},
                      ShopHour{"BeforeMidnight", 23, 48, {1, 2}, kAllSlots}),
    [](const ::testing::TestParamInfo<ShopHour>& info) { return std::string(info.param.what); });

// A slot chosen while it lay ahead and begun by the time of the order is
// refused with the shop's word; the user may choose again.
TEST_F(FlowerCheckoutRoad, AnOrderForASlotBegunMeanwhileIsRefused) {
  PassingMessages shown;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  chooseSlot(0, 0);
  typeInto(3, 1, sample::kPhone);
  shopClock_.emplace(server_clock::todayAt(9, 0));
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").front().body->value("sendTime", ""), slotDate(0) + " 09:00:00");
  EXPECT_EQ(shown.take(), std::vector<std::string>{"送花时间已过，请重新选择送花时间"});
  ASSERT_EQ(top(), screen) << "no cashier without an order";
  EXPECT_TRUE(screen->submitButton()->isEnabled());
  peers.world.locked([](Json& world) { EXPECT_TRUE(world["orders"][kUserPin].empty()) << "no order placed"; });
  ASSERT_TRUE(driver.waitForRest()) << "the message goes";

  chooseSlot(0, 1);
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder", 2));
  EXPECT_EQ(calls("order/submitOrder").back().body->value("sendTime", ""), slotDate(0) + " 14:00:00");
  EXPECT_TRUE(screen->isOrderPlaced());
}

// The cart changed while the checkout waited under other screens: a tap
// settles again and orders nothing at the amounts shown before; the next
// tap orders what the new settlement shows.
TEST_F(FlowerCheckoutRoad, ACartChangedUnderTheCheckoutIsSettledBeforeItIsOrdered) {
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  fillOrder();
  const std::string before = screen->priceView()->shouldPayLabel()->text();

  // A second bunch of roses, as the cart's stepper sends it.
  bool changed = false;
  ShopCarDataManager::sharedShopCarDataManager().changeNumShopCarSkuWithSkuModel(
      SKUModel::make(Json(kRoses), std::string("2")), nullptr, false, "", "", sample::kFlowerStoreId, true,
      [&changed](bool success, const std::string&, const auto&) { changed = success; });
  ASSERT_TRUE(driver.waitFor([&] { return changed; }));
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  driver.advance(1);
  EXPECT_TRUE(calls("order/submitOrder").empty()) << "the screen showed " << before;
  ASSERT_EQ(calls("order/getCurrentSettlement").size(), 2u) << "the tap settles again";
  const std::string after = screen->priceView()->shouldPayLabel()->text();
  EXPECT_NE(after, before);

  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  driver.advance(1);
  peers.world.locked([&after](Json& world) {
    ASSERT_EQ(world["orders"][kUserPin].size(), 1u);
    char due[32];
    std::snprintf(due, sizeof due, "¥ %.2f", world["orders"][kUserPin][0]["shouldpay"].get<double>() / 100);
    EXPECT_EQ(due, after) << "what the screen showed";
  });
}

TEST_F(FlowerCheckoutRoad, TheOrderOutlivesASettlementAndOnlyItsFailureOpensTheButtonAgain) {
  PassingMessages shown;
  auto screen = openCheckout();
  ASSERT_TRUE(screen);
  fillOrder();
  injectCheckoutFault(peers, "order/submitOrder", CheckoutFault::CodeOne);
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"服务繁忙，请稍后再试"});
  EXPECT_TRUE(screen->submitButton()->isEnabled()) << "a refused order may be sent again";
  ASSERT_TRUE(driver.waitForRest()) << "the message goes";

  peers.productGateway.hold("order/submitOrder");
  injectOrderFault(peers, "webpay/pay/sign", OrderFault::CodeOne);
  ASSERT_TRUE(tapSubmit()) << driver.lastError();
  EXPECT_FALSE(screen->submitButton()->isEnabled());
  driver.tap(screen->submitButton());  // a second tap while the order runs sends nothing
  ASSERT_TRUE(repliesWaiting("order/submitOrder", 1));
  // A settlement started meanwhile does not drop the order.
  useCode(sample::kCouponCode);
  ASSERT_TRUE(settled(2));
  run("alert 确定");
  peers.productGateway.release("order/submitOrder");
  ASSERT_TRUE(answered("webpay/pay/sign"));
  EXPECT_EQ(calls("order/submitOrder").size(), 2u) << "the refused one and one more";
  EXPECT_EQ(shown.take(), std::vector<std::string>{"签名失败"});
  EXPECT_EQ(top(), screen) << "no cashier without a signature";
  EXPECT_TRUE(screen->isOrderPlaced());
  EXPECT_FALSE(screen->submitButton()->isEnabled()) << "a placed order ends the checkout";
}

TEST_F(FlowerCheckoutRoad, ThePlacedOrderIsPaidAndCancelledFromItsDetail) {
  placeOrder();
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  ASSERT_EQ(run("tab 1"), "ok");
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(1);
  auto detail = openNewestOrder();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), "订单详情");
  EXPECT_TRUE(detail->hidesBottomBarWhenPushed);

  // Four steps at the first, the delivery time and the remark, paid online.
  auto steps = detail->scheduleView();
  ASSERT_EQ(steps->stepLabels.size(), 4u);
  EXPECT_EQ(steps->stepLabels[1]->text(), "已付款");
  EXPECT_EQ(steps->stepImages[0]->image()->name(), "order_submit");
  EXPECT_EQ(steps->stepImages[1]->image()->name(), "order_un_pay");
  EXPECT_EQ(detail->otherInfoView()->deliveryTimeLabel()->text(), slotDate(1) + " 14:00:00");
  EXPECT_EQ(detail->infoView()->orderTimeLabel()->text(), server_clock::secondText(placedAt_))
      << "stamped when it was placed";
  EXPECT_EQ(detail->otherInfoView()->remarkLabel()->text(), "订花人昵称:小明\n订花人电话:13912345678\n请在门口等");
  EXPECT_GT(detail->otherInfoView()->height(), OrderFlowerOtherInfoView::kHeight) << "three remark lines";
  const std::shared_ptr<ui::View> blocks[] = {steps, detail->addressView(), detail->wareView(),
                                              detail->otherInfoView(), detail->priceView(), detail->infoView(),
                                              detail->cancelView()};
  for (size_t i = 1; i < std::size(blocks); ++i)
    EXPECT_DOUBLE_EQ(blocks[i]->top(), blocks[i - 1]->bottom() + 10) << "block " << i;
  EXPECT_DOUBLE_EQ(detail->scrollView()->contentSize().height, detail->cancelView()->bottom() + 10);
  EXPECT_FALSE(detail->payButton()->isHidden());
  EXPECT_FALSE(detail->cancelView()->isHidden());

  // "去支付" twice while the signature is slow: one request, one cashier page.
  const size_t signs = calls("webpay/pay/sign").size();
  peers.productGateway.hold("webpay/pay/sign");
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  // The second tap once the first request has reached the server.
  ASSERT_TRUE(repliesWaiting("webpay/pay/sign", 1));
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  peers.productGateway.release("webpay/pay/sign");
  ASSERT_TRUE(answeredAfter("webpay/pay/sign", signs));
  EXPECT_EQ(calls("webpay/pay/sign").size(), signs + 1);
  const Json signAsked = *calls("webpay/pay/sign").back().body;
  EXPECT_EQ(signAsked.value("tradeName", ""), "红玫瑰 11枝");
  EXPECT_EQ(signAsked.value("merchantOrderNum", ""), detail->orderId());
  auto cashier = std::dynamic_pointer_cast<WebViewController>(ordersStack()->topViewController());
  ASSERT_TRUE(cashier);
  EXPECT_EQ(cashier->title(), "收银台");
  EXPECT_EQ(ordersStack()->viewControllers().size(), 3u) << "above the detail";
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);

  // Cancelled from the detail; a second tap while it runs asks nothing.
  ASSERT_TRUE(answered("order/listn", 2));
  driver.advance(1);
  detail = openNewestOrder();
  ASSERT_TRUE(detail);
  auto scroll = detail->scrollView();
  scroll->setContentOffset({0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
  driver.settle();
  peers.productGateway.hold("order/orderCancel");
  const size_t fetched = calls("order/infon").size();
  EXPECT_EQ(run("tap 取消订单"), "ok");
  EXPECT_EQ(alertMessage(), "确定取消订单吗");
  EXPECT_EQ(run("alert 确定"), "ok");
  ASSERT_TRUE(repliesWaiting("order/orderCancel", 1));
  EXPECT_EQ(run("tap 取消订单"), "ok");
  EXPECT_EQ(alertMessage(), "") << "no second confirmation while the cancel runs";
  PassingMessages shown;
  peers.productGateway.release("order/orderCancel");
  ASSERT_TRUE(answered("order/orderCancel"));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"取消成功"});
  ASSERT_TRUE(answeredAfter("order/infon", fetched));
  driver.advance(1);
  EXPECT_EQ(calls("order/orderCancel").size(), 1u);
  ASSERT_TRUE(detail->scheduleView()->stateLabel);
  EXPECT_EQ(detail->scheduleView()->stateLabel->text(), "您的订单已取消");
  EXPECT_TRUE(detail->scheduleView()->stepImages.empty());
  EXPECT_TRUE(detail->payButton()->isHidden());
  EXPECT_TRUE(detail->cancelView()->isHidden());
  EXPECT_EQ(ordersStack()->topViewController(), detail) << "the screen stays";
}

TEST_F(FlowerCheckoutRoad, TheDetailOfThePlacedOrderSurvivesEachFailedRequest) {
  PassingMessages shown;
  placeOrder();
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  ASSERT_EQ(run("tab 1"), "ok");
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(1);

  // No order: the no-network page over empty blocks, no message, no actions.
  injectOrderFault(peers, "order/infon", OrderFault::CodeOne);
  shown.take();
  auto detail = openNewestOrder();
  ASSERT_TRUE(detail);
  EXPECT_FALSE(detail->outNetView()->isHidden());
  EXPECT_EQ(shown.take(), std::vector<std::string>{});
  EXPECT_TRUE(detail->scheduleView()->stepImages.empty());
  EXPECT_TRUE(detail->payButton()->isHidden());
  EXPECT_TRUE(detail->cancelView()->isHidden());
  EXPECT_DOUBLE_EQ(detail->otherInfoView()->height(), OrderFlowerOtherInfoView::kHeight);
  // The network comes back: fetched again, the page goes.
  const size_t fetched = calls("order/infon").size();
  sys::NotificationCenter::defaultCenter().post("netStatusChange", std::string("work"));
  ASSERT_TRUE(answeredAfter("order/infon", fetched));
  EXPECT_TRUE(detail->outNetView()->isHidden());
  EXPECT_EQ(detail->scheduleView()->stepImages.size(), 4u);
  EXPECT_FALSE(detail->payButton()->isHidden());

  // A refused signature: its message, no cashier, and the button works again.
  const size_t signs = calls("webpay/pay/sign").size();
  injectOrderFault(peers, "webpay/pay/sign", OrderFault::CodeOne);
  ASSERT_EQ(run("tap 去支付"), "ok") << "the bar's button, as at the prompt";
  ASSERT_TRUE(answeredAfter("webpay/pay/sign", signs));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"签名失败"});
  EXPECT_EQ(ordersStack()->topViewController(), detail);
  ASSERT_TRUE(driver.waitForRest()) << "the message goes";
  ASSERT_TRUE(driver.tap(detail->payButton())) << driver.lastError();
  ASSERT_TRUE(answeredAfter("webpay/pay/sign", signs + 1));
  EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(ordersStack()->topViewController()));
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(answered("order/listn", 2));
  driver.advance(1);

  // A refused cancel: the server's message, the order not fetched again.
  detail = openNewestOrder();
  ASSERT_TRUE(detail);
  auto scroll = detail->scrollView();
  scroll->setContentOffset({0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
  driver.settle();
  EXPECT_EQ(run("tap 取消订单"), "ok");
  EXPECT_EQ(run("alert 先不取消"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/orderCancel").empty()) << "先不取消 sends nothing";
  injectOrderFault(peers, "order/orderCancel", OrderFault::CodeOne);
  const size_t before = calls("order/infon").size();
  EXPECT_EQ(run("tap 取消订单"), "ok");
  EXPECT_EQ(run("alert 确定"), "ok");
  ASSERT_TRUE(answered("order/orderCancel"));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"服务繁忙，请稍后再试"});
  EXPECT_EQ(calls("order/infon").size(), before);
  EXPECT_FALSE(detail->cancelView()->isHidden());
  EXPECT_EQ(detail->scheduleView()->stepImages.size(), 4u);
}

}  // namespace
}  // namespace mirevo::testing
