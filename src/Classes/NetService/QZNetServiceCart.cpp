/*
 * Builds the server-cart facade calls. Most start from positioned, which writes the cart id and
 * the delivery position, then add item lists and end in withIpAndPin before sending. One-item
 * changes go through itemChange, whose isPacks flag and SkusWithPacks rule decide which lists go;
 * whole-cart operations go through wholeCart, which adds no list. The listing call puts the ip in
 * the body instead, and the sum call skips the position. The two string helpers serialize lists
 * from the same item builders the calls send.
 */
#include "Classes/NetService/QZNetServiceCart.h"

#include "Classes/Cart/CartRequests.h"
#include "Common/JsonWriter.h"

namespace mirevo {
namespace {

// A cart operation's first fields: the cart and the delivery position.
FacadeCall positioned(const char* functionId, const FacadeText& cartUuid,
                      const FacadeText& longitude, const FacadeText& latitude) {
  FacadeCall call(functionId);
  call.field("cartUuid", cartUuid).field("lng", longitude).field("lat", latitude);
  // The position type is the constant text "2" for every positioned call, whatever the
  // coordinates.
  call.field("positionType", FacadeText("2"));
  return call;
}

// Returns the same call so the caller can chain send(); the ip and the pin go as query pairs,
// never as body fields.
FacadeCall& withIpAndPin(FacadeCall& call, const FacadeText& ip, const FacadeText& pin) {
  return call.queryPair("ip", ip).queryPair("pin", pin);
}

// The packs or the products a one-item change names.
enum class SkusWithPacks { Never, WhenAny };

// Shared by remove, check, uncheck and change-count. With isPacks set, "packs" is always sent and
// "skus" only under WhenAny with a non-empty list; e.g. a check of one pack and one product sends
// both lists, while a removal of the same sends only "packs". Without isPacks, "skus" is sent even
// when empty and the packs are ignored.
Json itemChange(const char* functionId, const FacadeText& ip, const FacadeText& pin,
                const FacadeText& cartUuid, const SKUModelList& skus, const PackModelList& packs,
                const FacadeText& longitude, const FacadeText& latitude, bool isPacks,
                SkusWithPacks skusWithPacks) {
  FacadeCall call = positioned(functionId, cartUuid, longitude, latitude);
  if (isPacks) {
    call.list("packs", packItemsOf(packs));
    if (skusWithPacks == SkusWithPacks::WhenAny && !skus.empty())
      call.list("skus", skuItemsOf(skus));
  } else {
    call.list("skus", skuItemsOf(skus));
  }
  return withIpAndPin(call, ip, pin).send();
}

// Whole-cart operations carry only the cart id and the position, with the ip and the pin in the
// query; no item list names which items.
Json wholeCart(const char* functionId, const FacadeText& ip, const FacadeText& pin,
               const FacadeText& cartUuid, const FacadeText& longitude,
               const FacadeText& latitude) {
  FacadeCall call = positioned(functionId, cartUuid, longitude, latitude);
  return withIpAndPin(call, ip, pin).send();
}

}  // namespace

// Built with skuItemsOf, the same builder whose list the item calls pass to list("skus", …).
std::string QZNetServiceCart::skuModelArrayToString(const SKUModelList& skus) {
  return JsonWriter::write(skuItemsOf(skus));
}

std::string QZNetServiceCart::packModelArrayToString(const PackModelList& packs) {
  return JsonWriter::write(packItemsOf(packs));
}

Json QZNetServiceCart::shopCarListByIp(const FacadeText& ip, const FacadeText& /*pin*/,
                                       const FacadeText& cartUuid, const FacadeText& longitude,
                                       const FacadeText& latitude) {
  // Not wrapped in withIpAndPin: the ip is a body field and no query pair is added. The temporary
  // call lives until send returns, since it is all one expression.
  return positioned("cart/query", cartUuid, longitude, latitude).field("ip", ip).send();
}

Json QZNetServiceCart::shopCarAddSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                         const FacadeText& cartUuid, const SKUModelList& skus,
                                         const PackModelList& packs, const FacadeText& longitude,
                                         const FacadeText& latitude) {
  FacadeCall call = positioned("cart/addItem", cartUuid, longitude, latitude);
  // Both lists go even when empty, unlike in itemChange; the capital "Packs" differs from the
  // "packs" name the one-item changes use.
  call.list("skus", skuItemsOf(skus)).list("Packs", packItemsOf(packs));
  return withIpAndPin(call, ip, pin).send();
}

Json QZNetServiceCart::shopCarDeleteSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                            const FacadeText& cartUuid, const SKUModelList& skus,
                                            const PackModelList& packs, const FacadeText& longitude,
                                            const FacadeText& latitude, bool isPacks) {
  // Never: a pack removal sends only "packs", even if products are given.
  return itemChange("cart/removeItem", ip, pin, cartUuid, skus, packs, longitude, latitude, isPacks,
                    SkusWithPacks::Never);
}

Json QZNetServiceCart::shopCarSelectOneSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                               const FacadeText& cartUuid, const SKUModelList& skus,
                                               const PackModelList& packs,
                                               const FacadeText& longitude,
                                               const FacadeText& latitude, bool isPacks) {
  // WhenAny: a pack check also sends "skus" when the product list is not empty.
  return itemChange("cart/checkItem", ip, pin, cartUuid, skus, packs, longitude, latitude, isPacks,
                    SkusWithPacks::WhenAny);
}

Json QZNetServiceCart::shopCarDeselectOneSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                                 const FacadeText& cartUuid,
                                                 const SKUModelList& skus,
                                                 const PackModelList& packs,
                                                 const FacadeText& longitude,
                                                 const FacadeText& latitude, bool isPacks) {
  return itemChange("cart/uncheckItem", ip, pin, cartUuid, skus, packs, longitude, latitude,
                    isPacks, SkusWithPacks::WhenAny);
}

Json QZNetServiceCart::shopCarSelectAllSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                               const FacadeText& cartUuid,
                                               const FacadeText& longitude,
                                               const FacadeText& latitude) {
  return wholeCart("cart/checkAllItems", ip, pin, cartUuid, longitude, latitude);
}

Json QZNetServiceCart::shopCarDeselectAllSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                                 const FacadeText& cartUuid,
                                                 const FacadeText& longitude,
                                                 const FacadeText& latitude) {
  return wholeCart("cart/uncheckAllItems", ip, pin, cartUuid, longitude, latitude);
}

Json QZNetServiceCart::shopCarDeleteSelectSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                                  const FacadeText& cartUuid,
                                                  const FacadeText& longitude,
                                                  const FacadeText& latitude) {
  return wholeCart("cart/removeCheckedItem", ip, pin, cartUuid, longitude, latitude);
}

Json QZNetServiceCart::shopCarChangeNumSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                               const FacadeText& cartUuid, const SKUModelList& skus,
                                               const PackModelList& packs,
                                               const FacadeText& longitude,
                                               const FacadeText& latitude, bool isPacks) {
  // Like removal, a pack count change ignores the product list.
  return itemChange("cart/changeItemNum", ip, pin, cartUuid, skus, packs, longitude, latitude,
                    isPacks, SkusWithPacks::Never);
}

Json QZNetServiceCart::shopCarGetTotalNumSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                                 const FacadeText& cartUuid) {
  // Built without positioned, so no "lng", "lat" or "positionType" is sent; the ip and the pin
  // still go in the query.
  FacadeCall call("cart/sum");
  call.field("cartUuid", cartUuid);
  return withIpAndPin(call, ip, pin).send();
}

}  // namespace mirevo
