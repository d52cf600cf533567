/*
 * Builds cart request bodies and reads cart replies. `cartOperationForm` maps each operation to
 * how it is sent. `cartRequestBody` uses that form to decide which of position, items, store and
 * address go into the JSON. The reader functions accept a reply only when the request succeeded
 * and returned an object. They further require a "code" of 0, then extract totals, lines or a
 * count.
 */
#include "Classes/Cart/CartRequests.h"

#include <limits>

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// Sent in every cart and product-count body.
constexpr const char* kPositionType = "2";

// Empty coordinates are omitted, but the position type is always written.
void putPosition(Json& body, const std::string& longitude, const std::string& latitude) {
  if (!longitude.empty()) body["lng"] = longitude;
  if (!latitude.empty()) body["lat"] = latitude;
  body["positionType"] = kPositionType;
}

bool explicitZero(const Json& code) {
  // Integer or float 0, or the exact string "0", counts as zero. "00", null, false or a missing
  // code do not.
  if (code.is_number_integer() || code.is_number_unsigned()) return code.get<long long>() == 0;
  if (code.is_number_float()) return code.get<double>() == 0;
  return code.is_string() && code.get_ref<const std::string&>() == "0";
}

const Json* replyObject(const sys::Result<Json>& outcome) {
  // Null when the request failed or the reply is not a JSON object.
  return outcome.ok() && outcome.value().is_object() ? &outcome.value() : nullptr;
}

}  // namespace

const CartOperationForm& cartOperationForm(CartOperation operation) {
  // Rows are indexed by the enumerator's value, so they must stay in `CartOperation` order. A new
  // operation needs its row at the matching position.
  static const CartOperationForm kForms[] = {
      {"cart/query", "POST", false, nullptr, true, true},
      {"cart/addItem", "GET", true, "packs", true, false},
      {"cart/removeItem", "GET", true, "packs", true, false},
      {"cart/checkItem", "GET", true, "packs", true, false},
      {"cart/uncheckItem", "GET", true, "packs", true, false},
      {"cart/checkAllItems", "GET", false, nullptr, true, false},
      {"cart/uncheckAllItems", "GET", false, nullptr, true, false},
      {"cart/removeCheckedItem", "GET", false, nullptr, true, false},
      // The server reads a quantity change's packs under a capital P.
      {"cart/changeItemNum", "GET", true, "Packs", true, false},
      {"cart/sum", "GET", false, nullptr, false, false},
  };
  return kForms[static_cast<size_t>(operation)];
}

Json skuItemsOf(const SKUModelList& skus) {
  Json list = Json::array();
  // A null entry becomes an empty object, so the list keeps one entry per input.
  for (const auto& sku : skus) list.push_back(sku ? sku->requestItem() : Json::object());
  return list;
}

Json packItemsOf(const PackModelList& packs) {
  Json list = Json::array();
  for (const auto& pack : packs) list.push_back(pack ? pack->requestItem() : Json::object());
  return list;
}

Json cartRequestBody(CartOperation operation, const std::string& cartUuid, const CartPlace& place,
                     const CartItems& items, const std::string& ipAddress) {
  const auto& form = cartOperationForm(operation);
  Json body = Json::object();
  body["cartUuid"] = cartUuid;
  if (form.carriesPosition) {
    putPosition(body, place.longitude, place.latitude);
  } else {
    // Only "cart/sum" takes this branch: it gets the position type without coordinates.
    body["positionType"] = kPositionType;
  }
  if (form.carriesItems) {
    // A selection over a vendor's single and pack lines names both kinds:
    // with the packs alone its single lines would stay as they were.
    const bool selection = operation == CartOperation::CheckItem || operation == CartOperation::UncheckItem;
    // AddItem with `isPack` sends only the packs. CheckItem with `isPack` and two SKUs sends both
    // lists. Without `isPack`, "skus" is sent even when empty.
    if (!items.isPack || (selection && !items.skus.empty())) body["skus"] = skuItemsOf(items.skus);
    if (items.isPack) body[form.packsKey] = packItemsOf(items.packs);
  }
  if (place.storeId && !place.storeId->empty()) body["storeId"] = *place.storeId;
  // Always sent, unlike the store.
  body["isReturnCart"] = place.isReturnCart;
  // Only "cart/query" carries the address.
  if (form.carriesIp && !ipAddress.empty()) body["ip"] = ipAddress;
  return body;
}

Json skuCountRequestBody(const std::string& cartUuid, const std::string& longitude, const std::string& latitude,
                         const std::string& storeId, const std::string& venderId, const std::string& wareId) {
  Json body = Json::object();
  body["cartUuid"] = cartUuid;
  putPosition(body, longitude, latitude);
  body["venderId"] = venderId;
  body["storeId"] = storeId;
  // Sent as one entry holding only the product id.
  body["skus"] = Json::array({Json{{"id", wareId}}});
  return body;
}

CartReply readCartReply(const sys::Result<Json>& outcome) {
  CartReply reply;
  const Json* object = replyObject(outcome);
  if (!object) return reply;
  reply.message = textOfValue(valueForKey(*object, "msg"));
  const Json& code = valueForKey(*object, "code");
  // A refused reply keeps its message but has no lines and zero totals.
  if (code.is_null() || textOfValue(code) != "0") return reply;
  reply.success = true;
  const Json& result = valueForKey(*object, "result");
  static const Json kEmpty = Json::object();
  // A missing or non-object "result" reads as an empty object, so every total comes from an absent
  // value.
  const Json& totals = result.is_object() ? result : kEmpty;
  reply.totals.totalDiscount = moneyText(valueForKey(totals, "totalDiscount"));
  reply.totals.totalPrice = moneyText(valueForKey(totals, "totalPrice"));
  reply.totals.totalPromotionPrice = moneyText(valueForKey(totals, "totalPromotionPrice"));
  reply.totals.totalRePrice = moneyText(valueForKey(totals, "totalRePrice"));
  const Json& products = valueForKey(totals, "products");
  if (products.is_array()) {
    for (const Json& element : products) {
      // Elements that are not objects are skipped.
      if (element.is_object()) reply.lines.push_back(ShopCarSkuModel::initWithJsonDictionary(element));
    }
  }
  // Summed in 64 bits: quantities of many lines must not wrap around.
  int64_t sum = 0;
  for (const auto& line : reply.lines) {
    if (__builtin_add_overflow(sum, static_cast<int64_t>(line->quantity()), &sum)) {
      // On overflow the sum saturates toward the sign of the quantity being added. For example,
      // INT64_MAX minus 1 plus 5 stays at INT64_MAX.
      sum = line->quantity() > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
  }
  reply.totals.totalShopCarNumber = sum;
  return reply;
}

CartSumReply readCartSumReply(const sys::Result<Json>& outcome) {
  CartSumReply reply;
  const Json* object = replyObject(outcome);
  if (!object) return reply;
  reply.message = textOfValue(valueForKey(*object, "msg"));
  const Json& code = valueForKey(*object, "code");
  if (code.is_null() || textOfValue(code) != "0") return reply;
  reply.success = true;
  // The count is returned as text, so a numeric result is converted too.
  reply.count = textOfValue(valueForKey(*object, "result"));
  return reply;
}

std::optional<int32_t> readSkuCountReply(const sys::Result<Json>& outcome) {
  const Json* object = replyObject(outcome);
  // Unlike the cart readers, this one does not compare "code" as text.
  if (!object || !explicitZero(valueForKey(*object, "code"))) return std::nullopt;
  const long long count = integerOfValue(valueForKey(*object, "result"));
  // Out-of-range counts are clamped; for example, 3000000000 becomes 2147483647.
  if (count > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (count < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(count);
}

}  // namespace mirevo
