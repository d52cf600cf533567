/*
 * Runs a test settlement against the checkout services. On load it builds a scroll view and
 * requests the current settlement with the test settings. A reply with code "0" and an object
 * result becomes wareModel, and the blocks are then rebuilt and stacked. Every request goes
 * through start, which sends nothing while the pin setting is empty and passes on only object
 * replies. Address and goods go inside the scroll view, remark and price onto the screen's own
 * view, and layout stacks all five 10 points apart.
 */
#include "Classes/Takeaway/FoodsSettlementViewController.h"

#include "Classes/App/SystemInfoManager.h"
#include "Classes/Takeaway/ChooseEatTimeRules.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/Screen.h"

namespace mirevo {

// All three settings default to empty.
const sys::Setting kTakeawayTestPin{"TAKEAWAY_TEST_PIN", ""};
const sys::Setting kTakeawayTestAddressId{"TAKEAWAY_TEST_ADDRESS_ID", ""};
const sys::Setting kTakeawayTestStoreId{"TAKEAWAY_TEST_STORE_ID", ""};

void FoodsSettlementViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(kTitle);
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  net_ = std::make_shared<BrisaNetWork>();
  scrollView = std::make_shared<ui::ScrollView>(
      ui::Rect{0, 0, ui::Screen::main().bounds().width(), view()->bounds().height()});
  scrollView->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  view()->addSubview(scrollView);
  getCurrentSettlement();
}

Json FoodsSettlementViewController::settlementParams() {
  // The cart is keyed by the device id, and the IP falls back to empty when none is known.
  return Json{{"cartUuid", commonUtilityTable.sharedDeviceId()},
              {"addressId", kTakeawayTestAddressId.value()},
              {"fromSource", "1"},
              {"ip", SystemInfoManager::sharedManager().deviceIPAdress().value_or("")},
              {"aging", 5},
              {"storeId", kTakeawayTestStoreId.value()}};
}

Json FoodsSettlementViewController::submitParams() {
  // The address id setting is parsed to an integer, cut to 32 bits and sent as text, so "42" stays
  // "42".
  return Json{{"addressId", std::to_string(static_cast<int32_t>(integerOfValue(Json(kTakeawayTestAddressId.value()))))},
              {"deliveryType", 1},
              {"orderPayType", 1},
              {"orderBuyerRemark", "测试商品，请勿下单"}};
}

void FoodsSettlementViewController::start(const char* functionId, Json params, Json specialParams,
                                          std::function<void(const Json&)> onReply) {
  // An empty pin makes every request, including submitOrder, a no-op, and no callback runs.
  if (kTakeawayTestPin.value().empty()) return;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->params = std::move(params);
  setup->specialParams = std::move(specialParams);
  net_->startWithSetup(
      setup,
      [onReply](const sys::Result<Json>& outcome) {
        // Failures, non-object replies and a null callback are dropped, and the error handler does
        // nothing.
        if (outcome && outcome->is_object() && onReply) onReply(*outcome);
      },
      [] {});
}

void FoodsSettlementViewController::getCurrentSettlement() {
  start("order/getCurrentSettlement", settlementParams(), Json{{"client", "mrv"}, {"pin", kTakeawayTestPin.value()}},
        [weak = weakSelf<FoodsSettlementViewController>()](const Json& reply) {
          auto screen = weak.lock();
          const Json& result = valueForKey(reply, "result");
          // The code is compared as text against "0", and a result that is not an object also
          // counts as failure.
          const bool settled = eat_time::objectText(valueForKey(reply, "code")) == "0" && result.is_object();
          if (!screen || !settled) return;
          screen->wareModel = QZModel::modelWithDic<FoodsSettlementWareModel>(result);
          screen->initSubViews();
          screen->layoutSubViews();
        });
}

void FoodsSettlementViewController::submitOrder() {
  // The submission's reply is not used.
  start("order/submitOrder", submitParams(), Json(), nullptr);
}

void FoodsSettlementViewController::removeAllSubViews() {
  // Clears only the scroll view's children; views added directly to the screen's view are not
  // touched.
  for (const auto& subview : scrollView->subviews()) subview->removeFromSuperview();
}

void FoodsSettlementViewController::initSubViews() {
  removeAllSubViews();
  addressView = std::make_shared<SettlementAddressView>();
  wareView = std::make_shared<SettlementWareTableView>();
  scrollView->addSubview(addressView);
  scrollView->addSubview(wareView);
  remarkView = std::make_shared<SettlementRemarkView>();
  priceView = std::make_shared<SettlementPriceView>();
  view()->addSubview(remarkView);
  view()->addSubview(priceView);
  // Made but shown nowhere, as the test screen has it.
  submitButton = std::make_shared<ui::Button>();
  submitButton->setTitle("提交订单");
  submitButton->addTarget(self<FoodsSettlementViewController>(), &FoodsSettlementViewController::submitOrder,
                          ui::kControlEventTouchUpInside);
}

void FoodsSettlementViewController::layoutSubViews() {
  const double width = ui::Screen::main().bounds().width();
  // Each frame starts 10 points below the one before it, so these lines set the stacking order.
  // For example, an address 80 high puts the goods at y = 90.
  addressView->setFrame({0, 0, width, static_cast<double>(addressView->getViewHeight())});
  wareView->setFrame({0, addressView->bottom() + 10, width, static_cast<double>(wareView->getTableHeight())});
  wareView->updateTable();
  remarkView->setFrame({0, wareView->bottom() + 10, width, 70});
  priceView->setFrame({0, remarkView->bottom() + 10, width, 140});
  submitButton->setFrame({10, priceView->bottom() + 10, width - 20, 44});
  // The content ends 10 points below the button, so scrolling reaches the whole stack.
  scrollView->setContentSize({width, submitButton->bottom() + 10});
}

}  // namespace mirevo
