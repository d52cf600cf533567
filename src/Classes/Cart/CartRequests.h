#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/Cart/SKUModel.h"
#include "Classes/Cart/ShopCarSkuModel.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The server cart's operations.
enum class CartOperation {
  Query, AddItem, RemoveItem, CheckItem, UncheckItem, CheckAllItems, UncheckAllItems,
  RemoveCheckedItem, ChangeItemNum, Sum
};

// How an operation travels: its function id and method, the key its pack
// list goes under, whether it names items and whether it carries the
// position and the device address.
struct CartOperationForm {
  const char* functionId;
  const char* method;
  bool carriesItems;
  const char* packsKey;
  bool carriesPosition;
  bool carriesIp;
};
const CartOperationForm& cartOperationForm(CartOperation operation);

// Where a cart request is made from: the delivery position (empty texts are
// left out), the store (none or empty is left out) and whether the whole
// cart comes back.
struct CartPlace {
  std::string longitude;
  std::string latitude;
  std::optional<std::string> storeId;
  bool isReturnCart = true;
};

// The items a request names: products, or packs when `isPack`.
struct CartItems {
  SKUModelList skus;
  PackModelList packs;
  bool isPack = false;
};

// The JSON body of one cart request, fields in the order the server reads.
Json cartRequestBody(CartOperation operation, const std::string& cartUuid, const CartPlace& place,
                     const CartItems& items, const std::string& ipAddress);
// The body of a product count: the cart, the position, the vendor, the
// store and the product.
Json skuCountRequestBody(const std::string& cartUuid, const std::string& longitude,
                         const std::string& latitude, const std::string& storeId,
                         const std::string& venderId, const std::string& wareId);

Json skuItemsOf(const SKUModelList& skus);
Json packItemsOf(const PackModelList& packs);

// The totals of a cart reply, money with two decimals.
struct CartTotals {
  std::string totalPrice;
  std::string totalDiscount;
  std::string totalPromotionPrice;
  std::string totalRePrice;
  int64_t totalShopCarNumber = 0;
};

// A cart reply read once: accepted with its lines and totals, or refused
// with the server's message (empty when no usable reply came).
struct CartReply {
  bool success = false;
  std::string message;
  ShopCarLines lines;
  CartTotals totals;
};
CartReply readCartReply(const sys::Result<Json>& outcome);

// A "cart/sum" reply: the count as text on success.
struct CartSumReply {
  bool success = false;
  std::optional<std::string> message;
  std::optional<std::string> count;
};
CartSumReply readCartSumReply(const sys::Result<Json>& outcome);

// The count of a product-count reply, only when it says "code" 0 itself:
// a failed request or a reply without a code counts nothing.
std::optional<int32_t> readSkuCountReply(const sys::Result<Json>& outcome);

}  // namespace mirevo
