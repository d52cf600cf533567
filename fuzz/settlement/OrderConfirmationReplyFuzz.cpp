// Any reply body through the readers of the order confirmation's replies:
// the order, the password state, the submission, the goods list, the
// coupon, gift-card and bean replies and the assets rows' sums.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Settlement/CouponGiftView.h"
#include "Classes/Settlement/CouponsModel.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/OrderConfirmRules.h"
#include "Classes/Settlement/OrderListWareModel.h"
#include "Classes/Settlement/QZBeanView.h"
#include "Classes/Settlement/SettlementModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const Json value = Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                                 nullptr, false);
  const auto model = SettlementModel::initWithDic(value);
  // Only an object with an object "result" makes a model.
  if (model && (!value.is_object() || !value["result"].is_object())) std::abort();
  if (model) (void)model->usesAssets();

  const auto reply = OrderConfirmRequests::read(value);
  const Json& result = reply.result;
  (void)OrderConfirmRules::passwordState(value);
  if (const auto id = OrderConfirmRules::placedOrderId(result); id && *id == 0 && !result["orderId"].is_number_float()) {
    std::abort();
  }
  (void)OrderConfirmRules::submitRefusalText(result);
  if (const auto sections = readOrderWareSections(result)) {
    for (const auto& section : *sections) {
      for (const auto& row : section.rows) {
        if (const auto* ware = std::get_if<std::shared_ptr<OrderListWareModel>>(&row)) (void)(*ware)->unitPriceText();
      }
    }
  }
  const auto lists = CouponLists::read(result);
  // Every list holds something: a coupon or the placeholder.
  for (const auto& list : lists.lists) {
    if (list.empty()) std::abort();
  }
  const auto cards = AppliedAssets::fromGiftCards(result);
  const auto coupons = AppliedAssets::fromCoupons(result);
  if (cards.canUseNum < 0 || coupons.canUseNum < 0) std::abort();
  (void)BeanFigures::read(value);
  return 0;
}
