// Any reply through the cart client's readers, the cart records it makes,
// the cart screen's vendor groups, select-all items and line looks.
#include "Classes/Cart/CarSkuView.h"
#include "Classes/Cart/CartRequests.h"
#include "Classes/Cart/CartRules.h"
#include "fuzz/store/ParseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const auto outcome = fuzzing::replyOf(data, size);
  const CartReply reply = readCartReply(outcome);
  const ShopCarGroups groups = groupShopCarLines(reply.lines);
  static_cast<void>(selectedQuantity(groups));
  for (const auto& group : groups) {
    static_cast<void>(packItemsOf(vendorSelectAllItems(*group).packs));
    for (const auto& line : group->productsArray) {
      static_cast<void>(cartLineLook(*line));
      if (auto items = lineRequestItems(*line, "2")) static_cast<void>(skuItemsOf(items->skus));
    }
  }
  static_cast<void>(readCartSumReply(outcome));
  static_cast<void>(readSkuCountReply(outcome));
  if (outcome.ok() && outcome.value().is_object()) {
    static_cast<void>(ShopCarSkuModel::initWithJsonDictionary(outcome.value()));
    static_cast<void>(PromotionSkuModel::initWithJsonDictionary(outcome.value()));
  }
  return 0;
}
