/*
 * Builds the web cashier address from a signed payment and pushes a script-bridged web page for
 * it. CashierPayment asks the flower data manager for the sign and guards against repeated taps
 * through a shared state. On a signed reply it pushes the page onto the host screen's navigation
 * stack.
 */
#include "Classes/Flower/WebCashier.h"

#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerDataManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NSStringURLEncoding.h"
#include "Common/WaitDialog.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

const sys::Setting kWebCashierUrl{"WEB_CASHIER_URL", "https://pay.mirevo.com"};

std::string webCashierAddress(const Json& signedResult) {
  std::string query;
  if (signedResult.is_object()) {
    // Fields follow the object's own iteration order. A result that is no object gives an empty
    // query, so the address then ends in "?".
    for (const auto& [key, value] : signedResult.items()) {
      if (!query.empty()) query += "&";
      query += key + "=" + NSStringURLEncoding::urlEncodeString(textOfValue(value));
    }
  }
  return kWebCashierUrl.value() + "/fenlo/web/pay?" + query;
}

void pushWebCashier(const std::shared_ptr<ui::NavigationController>& stack, const Json& signedResult) {
  if (!stack) return;
  auto cashier = std::make_shared<WebViewController>();
  cashier->url = webCashierAddress(signedResult);
  cashier->isCheckWeb = true;
  cashier->setTitle("收银台");
  cashier->isJsTransfer = true;
  cashier->hidesBottomBarWhenPushed = true;
  stack->pushViewController(cashier, true);
}

void CashierPayment::pay(const Json& order, const std::weak_ptr<ui::ViewController>& host) {
  if (state_->paying) return;
  state_->paying = true;
  // Each sign gets a fresh number, and a reply whose number is no longer the newest is dropped. So
  // after screenLeft and a new tap, the older reply is ignored.
  const uint64_t number = ++state_->number;
  FlowerDataManager::sharedFlowerDataManager().getPaySignWithDictionary(
      order, [host, weakState = std::weak_ptr<State>(state_), number](bool success, const std::string& msg,
                                                                      const std::optional<Json>& result) {
        auto screen = host.lock();
        // A weak hold, so the callback does not keep the state alive once its owning
        // CashierPayment is gone.
        auto state = weakState.lock();
        // Gone with its screen, or overtaken by a newer sign of the screen.
        if (!screen || !state || number != state->number) return;
        // Only the newest reply releases the guard; a dropped reply leaves it to the newer sign or
        // to screenLeft.
        state->paying = false;
        if (!success) {
          // An empty message is passed as no message at all.
          WaitDialog::sharedWaitDialog().showFailDialogWithMsg(msg.empty() ? std::nullopt : std::optional(msg));
          return;
        }
        // A success without a result pushes the cashier with an empty query.
        pushWebCashier(screen->navigationController(), result.value_or(Json::object()));
      });
}

}  // namespace mirevo
